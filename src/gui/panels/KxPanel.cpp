/*
 * Holds the project and the optional modem settings shared by the settings panels. It finds the
 * current card through the project, sends a shown command under a progress dialog, and keeps Enter
 * from reaching the default button.
 */
#include "KxPanel.h"

#include "KxModemSettings.h"
#include "KxProject.h"
#include "SendProgress.h"

#include <QKeyEvent>

CKxPanel::CKxPanel(CKxProject& project, QWidget* pParent) : QWidget(pParent), m_project(project) {}

CGsmCard* CKxPanel::CurCard() const
{
    return m_project.GetCurCard();
}

QString CKxPanel::NarrowTip(const QString& strText)
{
    // The text is escaped, so any markup in it shows literally.
    return QStringLiteral("<table width=\"160\"><tr><td>%1</td></tr></table>")
        .arg(strText.toHtmlEscaped());
}

int CKxPanel::SendShownCommand(const QString& strShown, char* pReply, int nReplySize)
{
    CGsmCard* pCard = CurCard();
    if (!pCard)
        return 0;
    const QString strCmd = strShown.left(kMaxCommand);
    if (strCmd.isEmpty())
        return 0;
    // Without modem settings, a default-constructed KxModemSettings is passed.
    return KxSendWithProgress(this, m_pModem ? *m_pModem : KxModemSettings(), pCard, strCmd, pReply,
                              nReplySize);
}

void CKxPanel::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter)
    {
        pEvent->accept();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

// The render verb: the sign as it will look, drawn into a PNG file.
#include "cli/CliTool.h"

#include "ObjectData/Global.h"
#include "ObjectData/GsmCard.h"
#include "ObjectData/GsmPage.h"
#include "Preview/LedScale.h"
#include "Preview/SignRenderer.h"

#include <QSaveFile>

int CCliTool::Render()
{
    int nExit = kExitOk;
    if (!LoadProjectOrSay(&nExit))
        return nExit;
    const CGsmCard* pCard = PickCard(&nExit);
    if (!pCard)
        return nExit;

    QDateTime clock = QDateTime::currentDateTime();
    if (!m_args.strClock.isEmpty())
    {
        QString strClock = m_args.strClock;
        clock = QDateTime::fromString(strClock.replace(u' ', u'T'), Qt::ISODate);
        if (!clock.isValid())
            return Usage(QStringLiteral("--clock takes a date and time such as "
                                        "2024-05-01T12:30:00, not %1")
                             .arg(m_args.strClock));
    }

    QList<CSignMessage> messages;
    if (m_args.nMessage >= 0)
    {
        if (m_args.nMessage >= pCard->GetPageCount())
            return Usage(QStringLiteral("--message %1: the card has %2 message(s)")
                             .arg(m_args.nMessage)
                             .arg(pCard->GetPageCount()));
        messages.append(SignMessageOf(*pCard->GetPageList()[m_args.nMessage]));
    }
    else
    {
        messages = SignMessagesOf(*pCard, true);
    }

    CSignRenderer renderer(SignScreenOf(*pCard), messages);
    QImage frame;
    if (m_args.dAt < 0)
        renderer.RenderShown(&frame, clock);
    else
        renderer.Render(&frame, qint64(m_args.dAt * 1000 + 0.5), clock);
    const QImage picture = EnlargeLeds(frame, m_args.nScale);

    QSaveFile file(m_args.strOut);
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit())
    {
        m_err << "kxgsm: cannot write " << m_args.strOut << ": " << file.errorString() << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

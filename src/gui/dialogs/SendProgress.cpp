/*
 * Runs one command send under a wait cursor and a modal progress dialog that keeps painting. While
 * a CSendProgress lives, it puts its own link environment in place. That environment's clock sends
 * every pause through Wait, which passes the time while handling events. Its progress callback
 * feeds OnStep, which moves the bar and rewrites the label. Cancel only sets a flag, which the
 * next Wait returns as false. KxSendWithProgress opens the modem first when an SMS card is
 * involved, sends inside the progress's scope, and keeps the report afterwards.
 */
#include "SendProgress.h"

#include "DialogTexts.h"
#include "DlgSendReport.h"
#include "GsmCard.h"
#include "KxClock.h"
#include "KxModem.h"
#include "KxModemPin.h"
#include "KxModemSettings.h"
#include "KxSendProgress.h"
#include "SendFlow.h"
#include "SendModem.h"
#include "Settings.h"

#include <QApplication>
#include <QProgressDialog>

namespace
{
// Set as the last step of construction; the destructor clears it only while it still points to
// that instance.
CSendProgress* s_pCurrent = nullptr;

// The link's clock while a send runs: ticks come from the clock that was in
// place, pauses go through the progress so the window stays alive.
class CProgressClock : public CKxClock
{
public:
    CProgressClock(CSendProgress* pOwner, CKxClock* pPrev) : m_pOwner(pOwner), m_pPrev(pPrev) {}
    // With no earlier clock, every tick reads 0.
    quint32 GetTickCount() override { return m_pPrev ? m_pPrev->GetTickCount() : 0; }
    bool Sleep(int nMs) override { return m_pOwner->Wait(nMs); }

private:
    CSendProgress* m_pOwner;
    CKxClock* m_pPrev;
};
} // namespace

CSendProgress::CSendProgress(QWidget* pParent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);

    m_pDlg = new QProgressDialog(pParent);
    m_pDlg->setWindowTitle(KxUiText(u"正在发送", "Sending"));
    m_pDlg->setAccessibleName(m_pDlg->windowTitle());
    m_pDlg->setCancelButtonText(KxUiText(u"取消", "Cancel"));
    m_pDlg->setWindowModality(Qt::ApplicationModal);
    m_pDlg->setAutoClose(false);
    m_pDlg->setAutoReset(false);
    m_pDlg->setMinimumDuration(0);
    m_pDlg->setMinimumWidth(360);
    m_pDlg->setRange(0, 0);
    // The dialog stays up while the exchange under way finishes, saying so.
    // (The dialog ties its own signal to its hiding slot by name.)
    QObject::disconnect(m_pDlg, SIGNAL(canceled()), m_pDlg, SLOT(cancel()));
    QObject::connect(m_pDlg, &QProgressDialog::canceled, m_pDlg, [this]() { Cancel(); });
    UpdateLabel();
    m_pDlg->show();
    // Lets the dialog appear and paint before the blocking send begins.
    QCoreApplication::processEvents();

    // The environment in use, with the send's clock and progress in it.
    m_pPrevClock = KxClock();
    // Read before the send's environment replaces the current one, so it is the clock that was in
    // place.
    m_pClock = std::make_unique<CProgressClock>(this, m_pPrevClock);
    CKxLinkEnv env = CKxLinkEnv::Current();
    env.pClock = m_pClock.get();
    env.fnProgress = [this](const KxSendStep& step) { OnStep(step); };
    m_pEnv = std::make_unique<CKxLinkEnv::CUse>(std::move(env));
    s_pCurrent = this;
}

CSendProgress::~CSendProgress()
{
    // The earlier environment comes back first; card 0 of 0 then clears the card, as in SetCard's
    // unknown case.
    m_pEnv.reset();
    KxSetSendCard(0, 0);
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    delete m_pDlg;
    QApplication::restoreOverrideCursor();
}

void CSendProgress::Cancel()
{
    if (m_bCancelled)
        return;
    m_bCancelled = true;
    // The dialog is held by a QPointer, so it is null if it was destroyed elsewhere.
    if (!m_pDlg)
        return;
    m_pDlg->setLabelText(KxUiText(u"正在取消，当前指令结束后停止…",
                                  "Cancelling: stopping after the current command…"));
}

QProgressDialog* CSendProgress::GetDialog() const
{
    return m_pDlg;
}

CSendProgress* CSendProgress::Current()
{
    return s_pCurrent;
}

void CSendProgress::SetCard(int nCard, int nCards)
{
    m_nCard = nCard;
    m_nCards = nCards;
    KxSetSendCard(nCard, nCards);
    UpdateLabel();
}

bool CSendProgress::Wait(int nMs)
{
    // Every pause takes its full time, cancelled or not: the link finishes
    // the exchange under way and only then stops. The window keeps painting
    // and the Cancel button answers meanwhile.
    m_pPrevClock->PassWithEvents(nMs);
    return !m_bCancelled;
}

void CSendProgress::OnStep(const KxSendStep& step)
{
    // A step without a card count keeps the card set earlier through SetCard.
    if (step.nCards > 0)
    {
        m_nCard = step.nCard;
        m_nCards = step.nCards;
    }
    m_nCommand = step.nCommand;
    m_nCommands = step.nCommands;
    m_strTarget = step.strTarget;
    m_strPort = step.strPort;
    if (m_pDlg && m_nCommands > 0)
    {
        m_pDlg->setRange(0, m_nCommands);
        // The bar counts finished commands, so command 3 of 5 shows 2 of 5; command 0 stays at 0.
        m_pDlg->setValue(qBound(0, m_nCommand - 1, m_nCommands));
    }
    UpdateLabel();
    QCoreApplication::processEvents();
}

void CSendProgress::UpdateLabel()
{
    // Once cancelled, the cancelling text stays in place.
    if (!m_pDlg || m_bCancelled)
        return;
    QStringList lines;
    if (m_nCards > 0)
        lines << KxUiText(u"控制卡 %1 / %2", "Card %1 of %2").arg(m_nCard).arg(m_nCards);
    if (m_nCommands > 0)
        lines << KxUiText(u"指令 %1 / %2", "Command %1 of %2").arg(m_nCommand).arg(m_nCommands);
    if (!m_strTarget.isEmpty())
        lines << KxUiText(u"目标号码 %1", "Target number %1").arg(m_strTarget);
    // The port line shows only before the first command, while the device is still being looked
    // for.
    if (m_nCommand == 0 && !m_strPort.isEmpty())
        lines
            << KxUiText(u"正在串口 %1 上查找设备…", "Looking for the device on %1…").arg(m_strPort);
    if (lines.isEmpty())
        lines << KxUiText(u"正在连接通信设备…", "Connecting to the device…");
    m_pDlg->setLabelText(lines.join(u'\n'));
}

int KxSendWithProgress(QWidget* pParent, const KxModemSettings& modem, CGsmCard* pCard,
                       const QString& strCmd, char* pReply, int nReplySize)
{
    // Nothing is shown and no report is kept.
    if (!pCard || strCmd.isEmpty())
        return 0;
    CSendFlow flow;
    CDlgSendReport::COffer offer(&flow.GetReport());
    int nOk = 0;
    CKxModemPin pin;
    CKxModem device;
    {
        // Scoped so the cursor, dialog and environment are gone before the report is kept.
        CSendProgress progress(pParent);
        if (CSendFlow::AnySmsCard({pCard}))
        {
            // Returning here skips Keep; the progress still ends through its destructor.
            if (!KxOpenSendModem(pParent, modem, pin, &device))
                return 0;
            // The timeout is given in seconds; 30 becomes 30000 ms.
            flow.SetModem(&device, modem.nTimeoutSec * 1000);
        }
        nOk = flow.SendCommand(*pCard, strCmd, int(strCmd.length()), pReply, nReplySize);
    }
    CDlgSendReport::Keep(flow.GetReport());
    return nOk;
}

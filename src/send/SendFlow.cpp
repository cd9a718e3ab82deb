#include "SendFlow.h"

#include "CardCommands.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxClock.h"
#include "KxIO.h"
#include "KxLinkText.h"
#include "KxModem.h"
#include "KxMsgBox.h"
#include "KxProject.h"
#include "KxSendProgress.h"
#include "SendModes.h"
#include "Settings.h"
#include "SmsCardSend.h"

#include <algorithm>

namespace
{
const int kSuccessText = 42018;

// The commands of a card's checked messages, numbered from 000, and for
// each the message it comes from with its ID, as the tree shows them.
void BuildCardCommands(const CGsmCard& card, QStringList* pCommands, QStringList* pSources)
{
    for (const CGsmPage* pPage : card.GetPageList())
    {
        if (!pPage || !pPage->IsChecked())
            continue;
        const int nFirst = int(pCommands->size());
        pPage->BuildCommands(pCommands, nFirst);
        for (int nId = nFirst; nId < pCommands->size(); ++nId)
            pSources->append(pPage->GetName() + QString::asprintf(", ID %03d", nId));
    }
}

// A command as the boxes name it: whole up to 5 characters, else its first
// 5 characters and "...". The first characters are the command head, the
// same for every message, so a failure line also names the command's source
// when there is one.
QString ShortCommand(const QString& strCmd)
{
    return strCmd.size() <= 5 ? strCmd : strCmd.left(5) + QStringLiteral("...");
}

QString CommandFailureLine(const QString& strResult, const QString& strCmd,
                           const QString& strSource)
{
    QString strLine = strResult + QStringLiteral(", ") + ShortCommand(strCmd);
    if (!strSource.isEmpty())
        strLine += QStringLiteral(" (") + strSource + u')';
    else if (strCmd.size() <= 5)
        strLine += u' ';
    return strLine + QStringLiteral("\r\n");
}

// A box names its card first: with several cards the boxes would otherwise
// look alike.
QString CardReport(const QString& strCard, const QString& strReport)
{
    return strCard + QStringLiteral(":\r\n") + strReport;
}

// "n commands not sent, from <command>" for a cancelled action.
QString NotSentLine(int nCount, const QString& strFirst)
{
    return KxLinkString(KX_STR_NOT_SENT).arg(nCount).arg(ShortCommand(strFirst));
}

QString FirstText(const QStringList& list)
{
    for (const QString& strText : list)
        if (!strText.isNull())
            return strText;
    return QString();
}

void ReportStep(int nCommand, int nCommands, const QString* pTarget, const QString& strPort)
{
    KxSendStep step;
    step.nCommand = nCommand;
    step.nCommands = nCommands;
    if (pTarget)
        step.strTarget = *pTarget;
    step.strPort = strPort;
    KxReportSendStep(step);
}

// The card's record before anything is sent: every target with every
// command, all not sent yet. Null texts are left out, as the send skips them.
CSendCardRecord CardRecord(const CGsmCard& card, const QStringList& commands,
                           const QStringList& sources)
{
    CSendCardRecord record;
    record.strName = card.GetName();
    record.nId = card.GetId();
    record.nMode = card.GetSendMode();
    QList<CSendCommandRecord> list;
    for (int i = 0; i < commands.size(); ++i)
    {
        if (commands[i].isNull())
            continue;
        CSendCommandRecord command;
        command.strText = commands[i];
        command.strSource = i < sources.size() ? sources[i] : QString();
        list.append(command);
    }
    const QStringList targets =
        KxSendsToNumbers(card.GetSendMode()) ? card.GetDtuPhoneArray() : QStringList{QString()};
    for (const QString& strTarget : targets)
        record.targets.append(CSendTargetRecord{strTarget, list, KxSendOutcome::NotSent});
    return record;
}

CSendAttempt Attempt(const CKxIO& link, bool bAccepted)
{
    CSendAttempt attempt;
    attempt.bAccepted = bAccepted;
    attempt.reply = link.GetLastExchange().reply;
    attempt.nResultId = link.GetResultId();
    attempt.strResult = KxLinkString(link.GetResultId());
    attempt.nElapsedMs = link.GetLastExchange().nElapsedMs;
    return attempt;
}

// A box's text as a report field: one line end, none at either end.
QString ReportText(const QString& strText)
{
    QString s = strText;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s.trimmed();
}

// What one target made of the commands: how many it took, the failure line
// of its last failed command, and whether the user cancelled on the way
// (then the line for what it did not get).
struct TargetRun
{
    int nCount = 0;
    bool bCancelled = false;
    QString strFailure;
    QString strCancel;
};

// One target's pass over the commands, recorded in record's target nTarget.
// A null command stands for a missing text: skipped, and not held against
// the target. bList: the message list's rules (a retry per command, its
// failure lines); otherwise the single command's.
TargetRun SendToTarget(CKxIO& link, const QString* pTarget, int nTarget, int nTargets,
                       const QStringList& commands, const QStringList& sources, bool bList,
                       char* pReply, int nReplySize, int nTexts, CSendCardRecord& record)
{
    TargetRun run;
    CSendTargetRecord& target = record.targets[nTarget];
    const int nCommands = int(commands.size());
    int nTried = 0;
    int nRecord = 0;
    for (int i = 0; i < nCommands; ++i)
    {
        const QString& strText = commands[i];
        if (strText.isNull())
            continue;
        CSendCommandRecord& command = target.commands[nRecord++];
        // A cancel takes effect between two exchanges: the command under
        // way was answered and counts, this one and the rest are not sent.
        if (link.IsCancelled())
        {
            run.bCancelled = true;
            run.strCancel = run.strFailure + NotSentLine(nTexts - nTried, strText);
            break;
        }
        ReportStep(nTarget * nCommands + i + 1, nTargets * nCommands, pTarget, link.GetPort());
        bool bOk = link.SendCmd(pTarget, strText, int(strText.size()), pReply, nReplySize);
        command.attempts.append(Attempt(link, bOk));
        if (bList && !bOk && !link.IsCancelled())
        {
            bOk = link.SendCmd(pTarget, strText, int(strText.size()));
            command.attempts.append(Attempt(link, bOk));
        }
        ++nTried;
        command.outcome = bOk ? KxSendOutcome::Sent : KxSendOutcome::Failed;
        if (!bOk && record.strFailedCommand.isEmpty())
        {
            // The card's result is the first failure's: later ones are
            // often its consequence.
            record.strResult = KxLinkString(link.GetResultId());
            record.strFailedTarget = target.strTarget;
            record.strFailedCommand = strText;
        }
        if (bOk)
            ++run.nCount;
        else if (bList)
            run.strFailure = CommandFailureLine(KxLinkString(link.GetResultId()), strText,
                                                i < sources.size() ? sources[i] : QString());
        else if (pTarget)
            run.strFailure = *pTarget + QStringLiteral(", ") + KxLinkString(link.GetResultId());
        else
            run.strFailure = KxLinkString(link.GetResultId()) + u' ' + link.GetExchangeReply();
    }
    return run;
}

// The box text of a send the user cancelled at target nTarget: what failed
// so far (strReport), then every target still without what it was to get,
// starting with the cancelled one's line (strCancel).
QString CancelledText(const CGsmCard& card, bool bList, const QStringList& commands,
                      const QString& strReport, QString strCancel, int nTarget, int nTargets,
                      int nTexts)
{
    const bool bDtu = card.IsDtu();
    QString strText = KxLinkString(KX_STR_SEND_CANCELLED);
    if (bList)
    {
        strText += QStringLiteral("\r\n") + strReport;
        for (; nTarget < nTargets; ++nTarget)
        {
            if (bDtu)
                strText += card.GetDtuPhoneArray()[nTarget] + QStringLiteral(", ");
            strText += strCancel + QStringLiteral("\r\n");
            // Later targets got none of the list.
            strCancel = NotSentLine(nTexts, FirstText(commands));
        }
        return strText;
    }
    if (!strReport.isEmpty())
        strText += QStringLiteral("\r\n") + strReport;
    const QString strNotSent = NotSentLine(1, commands.first());
    for (; nTarget < nTargets; ++nTarget)
    {
        strText += QStringLiteral("\r\n");
        if (bDtu)
            strText += card.GetDtuPhoneArray()[nTarget] + QStringLiteral(", ");
        strText += strNotSent;
    }
    return strText;
}
} // namespace

CSendFlow::CSendFlow() = default;

void CSendFlow::RequestCancel()
{
    m_bCancelRequested.store(true);
    if (CKxIO* pLink = m_pLink.load())
        pLink->RequestCancel();
}

void CSendFlow::Begin(CSendReport::Kind kind, const CGsmCard& card)
{
    m_report = CSendReport();
    m_report.m_kind = kind;
    m_report.m_started = QDateTime::currentDateTime();
    // The cards sent are of one project, whose file the report names.
    const CKxProject* pProject = card.GetProject();
    m_report.m_strProject = pProject ? pProject->GetPath() : QString();
}

void CSendFlow::Finish(KxSendOutcome outcome)
{
    m_report.m_outcome = outcome;
    m_report.m_finished = QDateTime::currentDateTime();
}

void CSendFlow::Show(const Box& box)
{
    KxMessageBox(box.strText, box.bError ? KxMsgIcon::Error : KxMsgIcon::Information);
}

bool CSendFlow::SendToCard(CGsmCard& card, const QStringList& commands, const QStringList& sources,
                           bool bList, char* pReply, int nReplySize, CSendCardRecord* pRecord,
                           Box* pBox)
{
    *pRecord = CardRecord(card, commands, sources);
    CSendCardRecord& record = *pRecord;
    // The link of this send, searching first where the card was last found.
    CKxIO link(KxVersionQuery());
    link.SetPort(card.GetPort());
    const int nMode = card.GetSendMode();
    // SMS cards go to their target numbers too, so they need one as well.
    const bool bDtu = KxSendsToNumbers(nMode);
    const QString& strName = card.GetName();
    auto fail = [&](KxSendOutcome outcome, const Box& box, const QString& strResult)
    {
        record.outcome = outcome;
        record.strResult = ReportText(strResult);
        *pBox = box;
        return false;
    };

    // A card in a DTU mode without a DTU number would send to nobody and
    // report success: nothing is sent, and the user learns where the number
    // goes.
    if (bDtu && !card.HasDtuTarget())
    {
        const QString strText = KxLinkString(KX_STR_NO_DTU_NUMBER).arg(strName);
        return fail(KxSendOutcome::Failed, {strText, true}, strText);
    }
    if (nMode == kSmsSendMode)
        return SendToCardBySms(card, commands, sources, bList, pRecord, pBox);

    m_pLink.store(&link);
    const bool bOpen = link.OpenPort(nMode);
    // Found or not, the card remembers where the search ended, as a link
    // of its own would have.
    card.SetPort(link.GetPort());
    // Opening forgets an earlier request; one made before this card still
    // holds for it.
    if (m_bCancelRequested.load())
        link.RequestCancel();
    if (!bOpen)
    {
        m_pLink.store(nullptr);
        if (link.IsCancelled())
        {
            const QString strText = KxLinkString(KX_STR_SEND_CANCELLED) + QStringLiteral("\r\n") +
                                    KxLinkString(KX_STR_NOTHING_SENT);
            return fail(KxSendOutcome::Cancelled, {strText, false}, strText);
        }
        return fail(KxSendOutcome::Failed, {link.GetResultText(), true}, link.GetResultText());
    }
    record.strPort = link.GetPort();

    // In the serial modes there is one target without a number. A null
    // command stands for a missing text: skipped, and not held against the
    // target.
    const int nTargets = bDtu ? int(card.GetDtuPhoneArray().size()) : 1;
    int nTexts = 0;
    for (const QString& strText : commands)
        if (!strText.isNull())
            ++nTexts;

    QString strReport;
    int nAccepted = 0;
    int nTarget = 0;
    TargetRun run;
    for (; nTarget < nTargets; ++nTarget)
    {
        const QString* pTarget = bDtu ? &card.GetDtuPhoneArray()[nTarget] : nullptr;
        run = SendToTarget(link, pTarget, nTarget, nTargets, commands, sources, bList, pReply,
                           nReplySize, nTexts, record);
        CSendTargetRecord& target = record.targets[nTarget];
        if (run.bCancelled)
        {
            target.outcome = KxSendOutcome::Cancelled;
            break;
        }
        target.outcome = run.nCount == nTexts ? KxSendOutcome::Sent : KxSendOutcome::Failed;
        if (run.nCount == nTexts)
            ++nAccepted;
        else if (!bList)
            strReport += run.strFailure;
        else if (pTarget)
            strReport += *pTarget + QStringLiteral(", ") + run.strFailure + QStringLiteral(" \r\n");
        else
            strReport += run.strFailure + QStringLiteral(" \r\n");
    }
    link.Close();
    m_pLink.store(nullptr);

    if (run.bCancelled)
    {
        // What failed before the cancel stays the card's failing command.
        const QString strText = CancelledText(card, bList, commands, strReport, run.strCancel,
                                              nTarget, nTargets, nTexts);
        return fail(KxSendOutcome::Cancelled, {CardReport(strName, strText), false},
                    KxLinkString(KX_STR_SEND_CANCELLED));
    }
    const bool bAll = nAccepted == nTargets;
    record.outcome = bAll ? KxSendOutcome::Sent : KxSendOutcome::Failed;
    pBox->strText = bAll ? KxLinkString(kSuccessText) : CardReport(strName, strReport);
    pBox->bError = false;
    if (bAll)
        record.strResult = KxLinkString(kSuccessText);
    return bAll;
}

void CSendFlow::SetModem(CKxModem* pModem, int nTimeoutMs)
{
    m_pModem = pModem;
    m_nModemTimeoutMs = nTimeoutMs;
}

bool CSendFlow::AnySmsCard(const QList<CGsmCard*>& cards)
{
    return std::any_of(cards.begin(), cards.end(),
                       [](const CGsmCard* c)
                       { return c && c->IsChecked() && c->GetSendMode() == kSmsSendMode; });
}

bool CSendFlow::SendToCardBySms(const CGsmCard& card, const QStringList& commands,
                                const QStringList& sources, bool bList, CSendCardRecord* pRecord,
                                Box* pBox)
{
    if (!m_pModem || !m_pModem->IsOpen())
    {
        const QString strText = KxLinkString(KX_STR_SMS_NO_MODEM).arg(card.GetName());
        pRecord->outcome = KxSendOutcome::Failed;
        pRecord->strResult = strText;
        *pBox = {strText, true};
        return false;
    }
    // A cancel comes by RequestCancel, or (the GUI's progress window) by the
    // clock's pause refusing to pass.
    CSmsCardSend send(*m_pModem, m_nModemTimeoutMs,
                      [this] { return m_bCancelRequested.load() || !KxClock()->Sleep(0); });
    const bool bOk =
        send.Send(card, commands, sources, bList, pRecord, &pBox->strText, &pBox->bError);
    pRecord->strResult = ReportText(pRecord->strResult);
    return bOk;
}

bool CSendFlow::ConfirmSms(const QList<const CGsmCard*>& cards, const QList<QStringList>& commands)
{
    // Without a modem each SMS card fails with its own box.
    if (cards.isEmpty() || !m_pModem || !m_pModem->IsOpen())
        return true;
    CKxModem::Identity identity;
    m_pModem->Identify(&identity);
    if (identity.nInboxSize > 0 && identity.nInboxUsed >= identity.nInboxSize)
    {
        KxMessageBox(
            KxLinkString(KX_STR_SMS_INBOX_FULL).arg(identity.nInboxUsed).arg(identity.nInboxSize),
            KxMsgIcon::Error);
        return false;
    }
    int nSms = 0;
    int nCommands = 0;
    int nNumbers = 0;
    for (int i = 0; i < cards.size(); ++i)
    {
        const CGsmCard& card = *cards[i];
        nSms += CSmsCardSend::CountSms(card, commands[i]);
        for (const QString& strText : commands[i])
            if (!strText.isNull())
                ++nCommands;
        nNumbers += CSmsCardSend::Numbers(card);
        // A card may pass over SMS from a number it was not bound to.
        if (identity.strOwnNumber.isEmpty())
            continue;
        const QStringList bound = card.GetBindPhones().split(u'|', Qt::SkipEmptyParts);
        const bool bBound =
            std::any_of(bound.begin(), bound.end(),
                        [&](const QString& strBound) {
                            return CKxModem::SameNumber(identity.strOwnNumber, strBound,
                                                        m_pModem->CountryCode());
                        });
        if (!bBound)
            KxMessageBox(
                KxLinkString(KX_STR_SMS_OWN_NUMBER).arg(identity.strOwnNumber, card.GetName()),
                KxMsgIcon::Warning);
    }
    return KxAskYesNo(KxLinkString(KX_STR_SMS_COUNT)
                          .arg(nSms)
                          .arg(nCommands)
                          .arg(nNumbers)
                          .arg(m_pModem->Device()));
}

int CSendFlow::SendCommand(CGsmCard& card, const QString& strCmd, int nLength, char* pReply,
                           int nReplySize)
{
    m_report = CSendReport();
    m_bDeclined = false;
    if (strCmd.isEmpty() || nLength < 1)
        return 0;
    if (card.GetSendMode() == kSmsSendMode && !ConfirmSms({&card}, {{strCmd.left(nLength)}}))
    {
        m_bDeclined = true;
        return 0;
    }
    Begin(CSendReport::Kind::Command, card);
    m_report.m_cards.append(CSendCardRecord());
    Box box;
    const bool bOk = SendToCard(card, {strCmd.left(nLength)}, {}, false, pReply, nReplySize,
                                &m_report.m_cards.last(), &box);
    Finish(m_report.m_cards.last().outcome);
    Show(box);
    return bOk ? 1 : 0;
}

int CSendFlow::SendCommandList(CGsmCard& card, const QStringList* pList,
                               const QStringList* pSources)
{
    m_report = CSendReport();
    m_bDeclined = false;
    if (!pList)
        return 0;
    if (card.GetSendMode() == kSmsSendMode && !ConfirmSms({&card}, {*pList}))
    {
        m_bDeclined = true;
        return 0;
    }
    Begin(CSendReport::Kind::List, card);
    m_report.m_cards.append(CSendCardRecord());
    Box box;
    const bool bOk = SendToCard(card, *pList, pSources ? *pSources : QStringList(), true, nullptr,
                                0, &m_report.m_cards.last(), &box);
    Finish(m_report.m_cards.last().outcome);
    Show(box);
    return bOk ? 1 : 0;
}

KxProjectSend CSendFlow::SendCheckedCards(const QList<CGsmCard*>& cards)
{
    m_report = CSendReport();
    m_bDeclined = false;
    QList<CGsmCard*> checked;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(checked),
                 [](const CGsmCard* c) { return c && c->IsChecked(); });
    // Nothing ticked sends nothing, and says so rather than "done".
    const bool bAnything = std::any_of(checked.begin(), checked.end(),
                                       [](const CGsmCard* c)
                                       {
                                           QStringList commands, sources;
                                           BuildCardCommands(*c, &commands, &sources);
                                           return !commands.isEmpty();
                                       });
    if (!bAnything)
    {
        KxMessageBox(QString::fromUtf16(kNothingSelectedText), KxMsgIcon::Warning);
        return KxProjectSend::NothingToSend;
    }

    QList<const CGsmCard*> smsCards;
    QList<QStringList> smsCommands;
    for (const CGsmCard* pCard : std::as_const(checked))
    {
        if (pCard->GetSendMode() != kSmsSendMode)
            continue;
        QStringList commands, sources;
        BuildCardCommands(*pCard, &commands, &sources);
        smsCards.append(pCard);
        smsCommands.append(commands);
    }
    if (!ConfirmSms(smsCards, smsCommands))
    {
        m_bDeclined = true;
        return KxProjectSend::Failed;
    }

    Begin(CSendReport::Kind::Project, *checked.first());
    KxProjectSend result = KxProjectSend::Sent;
    for (int nCard = 0; nCard < checked.size(); ++nCard)
    {
        CGsmCard* pCard = checked[nCard];
        KxSetSendCard(nCard + 1, int(checked.size()));
        QStringList cmdList, sources;
        BuildCardCommands(*pCard, &cmdList, &sources);
        m_report.m_cards.append(CSendCardRecord());
        Box box;
        if (SendToCard(*pCard, cmdList, sources, true, nullptr, 0, &m_report.m_cards.last(), &box))
        {
            Show(box);
            continue;
        }
        // The send stops at the first card that fails; the cards after it
        // are listed as not sent, and the report is complete before the
        // box that ends the action.
        const KxSendOutcome outcome = m_report.m_cards.last().outcome;
        for (int nRest = nCard + 1; nRest < checked.size(); ++nRest)
        {
            QStringList commands, restSources;
            BuildCardCommands(*checked[nRest], &commands, &restSources);
            m_report.m_cards.append(CardRecord(*checked[nRest], commands, restSources));
        }
        Finish(outcome == KxSendOutcome::Cancelled ? outcome : KxSendOutcome::Failed);
        Show(box);
        result = KxProjectSend::Failed;
        break;
    }
    KxSetSendCard(0, 0);
    if (result == KxProjectSend::Sent)
        Finish(KxSendOutcome::Sent);
    return result;
}

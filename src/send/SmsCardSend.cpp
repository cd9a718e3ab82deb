#include "SmsCardSend.h"

#include "GsmCard.h"
#include "KxCodePage.h"
#include "KxIO.h"
#include "KxLinkText.h"
#include "KxModem.h"
#include "KxSendProgress.h"
#include "SendReport.h"

#include <algorithm>

namespace
{
const int kSuccessText = 42018;

// "number, result, command (source)": the command whole, since an SMS
// command is what the user may have to send again by hand.
QString FailureLine(const QString& strNumber, const QString& strResult, const QString& strCmd,
                    const QString& strSource)
{
    QString strLine = strNumber + QStringLiteral(", ") + strResult + QStringLiteral(", ") + strCmd;
    if (!strSource.isEmpty())
        strLine += QStringLiteral(" (") + strSource + u')';
    return strLine;
}

QString Lines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

void ReportStep(int nStep, int nSteps, const QString& strNumber, const QString& strPort)
{
    KxSendStep step;
    step.nCommand = nStep;
    step.nCommands = nSteps;
    step.strTarget = strNumber;
    step.strPort = strPort;
    KxReportSendStep(step);
}

// The card's reply read with the serial link's reply table, from the text as
// the card's own 8-bit form.
void ReadReply(const CKxModem::Reply& reply, const CKxModem::Sent& sent, CKxIO& decoder,
               CSendAttempt* pAttempt)
{
    pAttempt->reply = KxToAnsi(reply.strText);
    pAttempt->bAccepted = decoder.DecodeReply(pAttempt->reply.constData());
    pAttempt->nResultId = decoder.GetResultId();
    pAttempt->strResult = KxLinkString(pAttempt->nResultId);
    // When the program read it: the service centre's stamp may come from a
    // clock set elsewhere.
    pAttempt->smsReplied = QDateTime::currentDateTime();
    if (sent.time.isValid())
        pAttempt->nElapsedMs = int(sent.time.msecsTo(pAttempt->smsReplied));
}

// What one command's SMS to one number came to: its last attempt, whether
// the card answered (bOk) and whether anything went out at all (bTried).
struct Exchange
{
    bool bOk = false;
    bool bTried = false;
    CSendAttempt attempt;
};

Exchange SendOneCommand(CKxModem& modem, int nTimeoutMs, const CSmsCardSend::CancelCheck& fnCancel,
                        const QString& strNumber, const QString& strText, bool bList,
                        CKxIO& decoder, CSendCommandRecord* pCommand)
{
    Exchange ex;
    for (int nTry = 0;; ++nTry)
    {
        CKxModem::Sent sent;
        CKxModem::Reply reply;
        ex.bOk = modem.SendAndWait(strNumber, strText, nTimeoutMs, fnCancel, &sent, &reply);
        // Refused by the network: nothing went out, so one more try cannot
        // make the card take the command twice.
        if (!ex.bOk && modem.LastError() == CKxModem::Error::Refused)
            ex.bOk = modem.SendAndWait(strNumber, strText, nTimeoutMs, fnCancel, &sent, &reply);
        ex.attempt = CSendAttempt();
        ex.attempt.smsReferences = sent.references;
        ex.attempt.smsSent = sent.time;
        ex.bTried = sent.time.isValid();
        if (!ex.bOk)
            return ex;
        ReadReply(reply, sent, decoder, &ex.attempt);
        // A command the card refused was not carried out, so the message list
        // sends it once more, as the serial link does. Without a reply
        // nothing is resent: the card may have taken it.
        if (ex.attempt.bAccepted || !bList || nTry > 0 || (fnCancel && fnCancel()))
            return ex;
        pCommand->attempts.append(ex.attempt);
    }
}
// The card's outcome and the box's text once every number had every
// command: the card's result is its first refusal's, as on the serial link.
bool Finish(const QString& strCard, QStringList failures, const QString& strFirstResult,
            CSendCardRecord* pRecord, QString* pstrBox, bool* pbError)
{
    *pbError = false;
    if (failures.isEmpty())
    {
        pRecord->outcome = KxSendOutcome::Sent;
        pRecord->strResult = KxLinkString(kSuccessText);
        *pstrBox = pRecord->strResult;
        return true;
    }
    pRecord->outcome = KxSendOutcome::Failed;
    pRecord->strResult = strFirstResult;
    failures.prepend(strCard + u':');
    *pstrBox = Lines(failures);
    return false;
}
} // namespace

CSmsCardSend::CSmsCardSend(CKxModem& modem, int nTimeoutMs, CancelCheck fnCancel)
    : m_modem(modem), m_nTimeoutMs(nTimeoutMs), m_fnCancel(std::move(fnCancel))
{
}

int CSmsCardSend::Numbers(const CGsmCard& card)
{
    const QStringList& numbers = card.GetDtuPhoneArray();
    return int(std::count_if(numbers.begin(), numbers.end(),
                             [](const QString& s) { return !s.trimmed().isEmpty(); }));
}

int CSmsCardSend::CountSms(const CGsmCard& card, const QStringList& commands)
{
    int nParts = 0;
    for (const QString& strText : commands)
        if (!strText.isNull())
            nParts += CKxModem::CountParts(strText);
    return nParts * Numbers(card);
}

bool CSmsCardSend::Send(const CGsmCard& card, const QStringList& commands,
                        const QStringList& sources, bool bList, CSendCardRecord* pRecord,
                        QString* pstrBox, bool* pbError)
{
    CSendCardRecord& record = *pRecord;
    record.strPort = m_modem.Device();
    const QStringList& numbers = card.GetDtuPhoneArray();
    int nTexts = 0;
    for (const QString& strText : commands)
        if (!strText.isNull())
            ++nTexts;
    const int nSteps = Numbers(card) * nTexts;

    CKxIO decoder{QString()};
    QStringList failures; // the commands the card refused or did not answer
    QString strFirstResult;
    int nStep = 0;
    auto stop = [&](KxSendOutcome outcome, const QString& strWhy, bool bError)
    {
        record.outcome = outcome;
        record.strResult = strWhy;
        failures.prepend(card.GetName() + u':');
        failures.append(strWhy);
        *pstrBox = Lines(failures);
        *pbError = bError;
        return false;
    };

    for (int nTarget = 0; nTarget < numbers.size(); ++nTarget)
    {
        const QString& strNumber = numbers[nTarget];
        CSendTargetRecord& target = record.targets[nTarget];
        // An empty entry of the number list ("138||139") reaches nobody.
        if (strNumber.trimmed().isEmpty())
            continue;
        int nRecord = 0;
        int nTaken = 0;
        for (int nIndex = 0; nIndex < commands.size(); ++nIndex)
        {
            const QString& strText = commands[nIndex];
            if (strText.isNull())
                continue;
            CSendCommandRecord& command = target.commands[nRecord++];
            if (m_fnCancel && m_fnCancel())
            {
                target.outcome = KxSendOutcome::Cancelled;
                return stop(KxSendOutcome::Cancelled, KxLinkString(KX_STR_SEND_CANCELLED), false);
            }
            ReportStep(++nStep, nSteps, strNumber, m_modem.Device());
            const Exchange ex = SendOneCommand(m_modem, m_nTimeoutMs, m_fnCancel, strNumber,
                                               strText, bList, decoder, &command);
            const CSendAttempt& attempt = ex.attempt;
            const CKxModem::Error eError = m_modem.LastError();
            if (ex.bOk)
            {
                command.attempts.append(attempt);
                command.outcome = attempt.bAccepted ? KxSendOutcome::Sent : KxSendOutcome::Failed;
                if (attempt.bAccepted)
                {
                    ++nTaken;
                    continue;
                }
                // The card answered: the next command can go.
                if (record.strFailedCommand.isEmpty())
                {
                    strFirstResult = attempt.strResult;
                    record.strFailedTarget = strNumber;
                    record.strFailedCommand = strText;
                }
                failures.append(
                    FailureLine(strNumber, attempt.strResult, strText, sources.value(nIndex)));
                continue;
            }

            // Tried: refused by the network, or sent and then no reply or a
            // cancel while waiting. A modem that could not start the send
            // (no network, too long) tried nothing.
            if (ex.bTried)
                command.attempts.append(attempt);
            record.strFailedTarget = strNumber;
            record.strFailedCommand = strText;
            if (eError == CKxModem::Error::Cancelled)
            {
                command.outcome = KxSendOutcome::NoReply;
                target.outcome = KxSendOutcome::Cancelled;
                return stop(KxSendOutcome::Cancelled, KxLinkString(KX_STR_SEND_CANCELLED), false);
            }
            target.outcome = KxSendOutcome::Failed;
            if (eError == CKxModem::Error::NoReply)
            {
                command.outcome = KxSendOutcome::NoReply;
                failures.append(FailureLine(strNumber, KxLinkString(KX_STR_SMS_NO_REPLY), strText,
                                            sources.value(nIndex)));
                return stop(KxSendOutcome::Failed, KxLinkString(KX_STR_SMS_STOPPED).arg(strText),
                            true);
            }
            // Anything else from the modem ends the send: the next SMS
            // would meet the same.
            command.outcome = ex.bTried ? KxSendOutcome::Failed : KxSendOutcome::NotSent;
            return stop(KxSendOutcome::Failed, m_modem.ErrorText(), true);
        }
        target.outcome = nTaken == nTexts ? KxSendOutcome::Sent : KxSendOutcome::Failed;
    }
    return Finish(card.GetName(), failures, strFirstResult, &record, pstrBox, pbError);
}

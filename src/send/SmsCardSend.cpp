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

    // The card's replies are read with the serial link's reply table, from
    // the text as the card's own 8-bit form.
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
            KxSendStep step;
            step.nCommand = ++nStep;
            step.nCommands = nSteps;
            step.strTarget = strNumber;
            step.strPort = m_modem.Device();
            KxReportSendStep(step);

            CKxModem::Sent sent;
            CKxModem::Reply reply;
            CSendAttempt attempt;
            bool bOk = false;
            for (int nTry = 0;; ++nTry)
            {
                sent = CKxModem::Sent();
                bOk = m_modem.SendAndWait(strNumber, strText, m_nTimeoutMs, m_fnCancel, &sent,
                                          &reply);
                // Refused by the network: nothing went out, so one more try
                // cannot make the card take the command twice.
                if (!bOk && m_modem.LastError() == CKxModem::Error::Refused)
                    bOk = m_modem.SendAndWait(strNumber, strText, m_nTimeoutMs, m_fnCancel, &sent,
                                              &reply);
                attempt = CSendAttempt();
                attempt.smsReferences = sent.references;
                attempt.smsSent = sent.time;
                if (!bOk)
                    break;
                attempt.reply = KxToAnsi(reply.strText);
                attempt.bAccepted = decoder.DecodeReply(attempt.reply.constData());
                attempt.nResultId = decoder.GetResultId();
                attempt.strResult = KxLinkString(attempt.nResultId);
                // When the program read it: the service centre's stamp may
                // come from a clock set elsewhere.
                attempt.smsReplied = QDateTime::currentDateTime();
                if (sent.time.isValid())
                    attempt.nElapsedMs = int(sent.time.msecsTo(attempt.smsReplied));
                // A command the card refused was not carried out, so the
                // message list sends it once more, as the serial link does.
                // Without a reply nothing is resent: the card may have taken it.
                if (attempt.bAccepted || !bList || nTry > 0 || (m_fnCancel && m_fnCancel()))
                    break;
                command.attempts.append(attempt);
            }
            const CKxModem::Error eError = m_modem.LastError();
            if (bOk)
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
            const bool bTried = sent.time.isValid();
            if (bTried)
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
            command.outcome = bTried ? KxSendOutcome::Failed : KxSendOutcome::NotSent;
            return stop(KxSendOutcome::Failed, m_modem.ErrorText(), true);
        }
        target.outcome = nTaken == nTexts ? KxSendOutcome::Sent : KxSendOutcome::Failed;
    }
    if (failures.isEmpty())
    {
        record.outcome = KxSendOutcome::Sent;
        record.strResult = KxLinkString(kSuccessText);
        *pstrBox = record.strResult;
        *pbError = false;
        return true;
    }
    // The card's result is its first refusal's, as on the serial link.
    record.outcome = KxSendOutcome::Failed;
    record.strResult = strFirstResult;
    failures.prepend(card.GetName() + u':');
    *pstrBox = Lines(failures);
    *pbError = false;
    return false;
}

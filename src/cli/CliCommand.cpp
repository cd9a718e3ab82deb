/*
 * Sends one command text from the line to the chosen card and reports the outcome. Run checks
 * --card, --time, the single non-empty operand and the report file before it loads the project,
 * then picks the card, sets up the link and sends through a CSendFlow while an interrupt guard is
 * alive. With --reply, the reply shown for the SMS send mode is the one the flow's report
 * recorded, and for any other mode it is what the flow wrote into a fixed buffer. The report is
 * watched only while the send and its reply are handled, and CCliReport::Finish chooses the final
 * exit.
 */
#include "CliCommand.h"

#include "CliReport.h"
#include "GsmCard.h"
#include "KxCodePage.h"
#include "KxModem.h"
#include "SendFlow.h"
#include "SendModes.h"

#include <climits>

QString CCliCommand::Description() const
{
    return QStringLiteral("Sends one command text to a card (put -- before a text that begins "
                          "with -).");
}

QList<QCommandLineOption> CCliCommand::Options() const
{
    return {ProjectOption(),
            CardOption(),
            PortOption(),
            TimeOption(),
            {QStringLiteral("reply"), QStringLiteral("Print the card's reply.")},
            CCliReport::ReportOption(),
            ModemOption(),
            PinFileOption(),
            YesOption()};
}

QList<CCliVerb::Operand> CCliCommand::Operands() const
{
    return {{QStringLiteral("TEXT"), QStringLiteral("The command text."), QStringLiteral("TEXT")}};
}

int CCliCommand::Run(const QCommandLineParser& parser)
{
    int nExit = CCliContext::kExitOk;
    int nCard = 0;
    int nTime = -1;
    // nTime stays -1 when --time is absent, and SetUpLink then keeps the settings' reply time.
    if (!IntOption(parser, QStringLiteral("card"), 0, INT_MAX,
                   QStringLiteral("takes a card position from 0"), &nCard, &nExit) ||
        !IntOption(parser, QStringLiteral("time"), 1, INT_MAX,
                   QStringLiteral("takes milliseconds above 0"), &nTime, &nExit))
        return nExit;
    if (parser.positionalArguments().size() != 1)
        return m_context.Usage(QStringLiteral("command takes exactly one command text"));
    // An empty text would send nothing and fail without a word.
    if (parser.positionalArguments().first().isEmpty())
        return m_context.Usage(QStringLiteral("command: the command text is empty, so there is "
                                              "nothing to send"));
    QString strReport;
    QString strWhy;
    // The report file is checked before the project is touched, so a bad report option fails
    // before any loading.
    if (!CCliReport::ReportFile(parser, &strReport, &strWhy))
        return m_context.Usage(strWhy);
    TakeProject(parser);
    if (!m_context.LoadProjectOrSay(&nExit))
        return nExit;
    CGsmCard* pCard = m_context.PickCard(nCard, &nExit);
    if (!pCard)
        return nExit;
    m_context.SetUpLink(parser.values(QStringLiteral("port")), nTime);

    const bool bReply = parser.isSet(QStringLiteral("reply"));
    const QString strCmd = parser.positionalArguments().first();
    // The buffer starts zeroed, and the reply length is later found with qstrnlen bounded to its
    // 64 bytes, so it stops even if the buffer is filled to the end.
    char reply[64] = {};
    CSendFlow flow;
    CKxModem modem;
    if (!UseModem(parser, {pCard}, &modem, &flow, &nExit))
        return nExit;
    // While the report is watched, Record turns an information box into "error: " once the send
    // has finished without being sent.
    m_context.WatchSend(&flow.GetReport());
    int bOk = 0;
    {
        CCliInterrupt interrupt(flow);
        // Without --reply the flow gets no buffer and a size of 0.
        bOk = flow.SendCommand(*pCard, strCmd, int(strCmd.size()), bReply ? reply : nullptr,
                               bReply ? int(sizeof(reply)) : 0);
    }
    if (flow.WasDeclined())
    {
        // Watching stops before Declined runs, so the decline path leaves no pointer to the flow's
        // report behind.
        m_context.WatchSend(nullptr);
        return Declined(parser);
    }
    if (bReply && pCard->GetSendMode() == kSmsSendMode)
    {
        // The reply SMS, as the report keeps it.
        QString strReply;
        // Each command that has attempts overwrites strReply, so the last attempt of the last such
        // command wins; the text stays empty if there were none.
        for (const CSendCardRecord& card : flow.GetReport().m_cards)
            for (const CSendTargetRecord& target : card.targets)
                for (const CSendCommandRecord& command : target.commands)
                    if (!command.attempts.isEmpty())
                        strReply = command.attempts.last().ReplyText();
        m_context.Out() << "reply: " << strReply << "\n";
    }
    else if (bReply)
    {
        const qsizetype n = qstrnlen(reply, sizeof(reply));
        m_context.Out() << "reply: " << KxFromAnsi(QByteArrayView(reply, n)) << "\n";
    }
    m_context.WatchSend(nullptr);
    return CCliReport::Finish(flow, strReport,
                              bOk ? CCliContext::kExitOk : CCliContext::kExitFailed, m_context);
}

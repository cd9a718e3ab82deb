/*
 * Runs the toolbar's send from the command line. Every option is checked before the project is
 * loaded; then the link and the modem are set up for the checked cards. The send runs under a
 * CCliInterrupt, so Ctrl+C cancels it rather than ending the tool. The send's result becomes an
 * exit status, which CCliReport::Finish may still change while it keeps and writes the report.
 */
#include "CliSend.h"

#include "CliReport.h"
#include "GsmCard.h"
#include "KxModem.h"
#include "KxMsgBox.h"
#include "KxProject.h"
#include "ProjectSend.h"
#include "SendFlow.h"
#include "Vocabulary.h"

#include <climits>

QString CCliSend::Description() const
{
    return QStringLiteral("Sends the checked messages of the checked cards, as the toolbar's send "
                          "does.");
}

QList<QCommandLineOption> CCliSend::Options() const
{
    return {ProjectOption(), PortOption(),  TimeOption(),    CCliReport::ReportOption(),
            LossyOption(),   ModemOption(), PinFileOption(), YesOption()};
}

int CCliSend::Run(const QCommandLineParser& parser)
{
    int nExit = CCliContext::kExitOk;
    int nTime = -1;
    // A given --time must lie in 1..INT_MAX; nTime starts at -1.
    if (!IntOption(parser, QStringLiteral("time"), 1, INT_MAX,
                   QStringLiteral("takes milliseconds above 0"), &nTime, &nExit))
        return nExit;
    QString strReport;
    QString strWhy;
    // The report file is checked before the project is loaded, so a bad --report is a usage error
    // that never touches the project.
    if (!CCliReport::ReportFile(parser, &strReport, &strWhy))
        return m_context.Usage(strWhy);
    TakeProject(parser);
    if (!m_context.LoadProjectOrSay(&nExit))
        return nExit;
    // The false is passed to RefuseUncarried as it stands.
    if (!RefuseUncarried(parser, false, &nExit))
        return nExit;
    m_context.SetUpLink(parser.values(QStringLiteral("port")), nTime);
    CSendFlow flow;
    CKxModem modem;
    QList<CGsmCard*> checked;
    for (CGsmCard* pCard : m_context.Project().GetCardList())
        if (pCard->IsChecked())
            checked.append(pCard);
    if (!UseModem(parser, checked, &modem, &flow, &nExit))
        return nExit;
    m_context.WatchSend(&flow.GetReport());
    KxProjectSend result = KxProjectSend::Failed;
    {
        // The inner scope ends the Ctrl+C handling right after the send, so during the report
        // writing Ctrl+C acts as it did before.
        CCliInterrupt interrupt(flow);
        result = flow.SendCheckedCards(m_context.Project().GetCardList());
    }
    // A declined send is not passed to Finish. The watch is cleared before Declined decides the
    // status.
    if (flow.WasDeclined())
    {
        m_context.WatchSend(nullptr);
        return Declined(parser);
    }
    switch (result)
    {
    case KxProjectSend::Failed:
        nExit = CCliContext::kExitFailed;
        break;
    case KxProjectSend::NothingToSend:
        nExit = CCliContext::kExitNothingSelected;
        break;
    case KxProjectSend::Sent:
        // Only a complete send shows the done message; like any message box, it becomes a record
        // on stdout.
        KxMessageBox(QString::fromUtf16(kSendDoneText), KxMsgIcon::Information);
        break;
    }
    // WatchSend(nullptr) follows Finish, so the watch stays on the report while it is kept and
    // written.
    const int nFinal = CCliReport::Finish(flow, strReport, nExit, m_context);
    m_context.WatchSend(nullptr);
    return nFinal;
}

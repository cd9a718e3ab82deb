/*
 * Runs the reports verb, which takes no options or operands and prints, through
 * CCliReport::ListReports, the reports kept in the context's report folder.
 */
#include "CliReports.h"

#include "CliReport.h"

QString CCliReports::Description() const
{
    return QStringLiteral("Lists the kept send reports, newest first: start time, kind, outcome, "
                          "cards and file.");
}

QList<QCommandLineOption> CCliReports::Options() const
{
    return {};
}

int CCliReports::Run(const QCommandLineParser& parser)
{
    Q_UNUSED(parser);
    return CCliReport::ListReports(m_context.ReportDir(), m_context.Out());
}

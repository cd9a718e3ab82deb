/*
 * Implements the ports verb: the --port values go to the link setup, then each port KxListPorts
 * returns is printed, one a line.
 */
#include "CliPorts.h"

#include "KxPortList.h"

QString CCliPorts::Description() const
{
    return QStringLiteral("Lists the serial ports a send searches, in order.");
}

QList<QCommandLineOption> CCliPorts::Options() const
{
    return {PortOption()};
}

int CCliPorts::Run(const QCommandLineParser& parser)
{
    m_context.SetUpLink(parser.values(QStringLiteral("port")), -1);
    for (const QString& port : KxListPorts())
        m_context.Out() << port << "\n";
    return CCliContext::kExitOk;
}

#include "CliSave.h"

#include "ProjectFile.h"
#include "ProjectLock.h"

QString CCliSave::Description() const
{
    return QStringLiteral("Loads a project and saves it again, as the GUI writes it.");
}

QList<QCommandLineOption> CCliSave::Options() const
{
    return {ProjectOption(), OutOption(QStringLiteral("The file to write (needed)."))};
}

int CCliSave::Run(const QCommandLineParser& parser)
{
    const QString strOut = parser.value(QStringLiteral("out"));
    if (strOut.isEmpty())
        return m_context.Usage(QStringLiteral("save needs --out FILE"));
    TakeProject(parser);
    int nExit = CCliContext::kExitOk;
    if (!m_context.LoadProjectOrSay(&nExit))
        return nExit;
    // FILE is a project like any other: held by the GUI, it is not ours to
    // write; held by us while it is written.
    CProjectLock lock;
    if (!m_context.LockForWriting(lock, strOut, &nExit))
        return nExit;
    QString strError;
    if (!SaveProject(m_context.Project(), strOut, &strError))
        return m_context.CannotSave(strOut, strError);
    return CCliContext::kExitOk;
}

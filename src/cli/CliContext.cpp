#include "CliContext.h"

#include "KxFileWriter.h"
#include "KxLinkSettings.h"
#include "KxPortList.h"
#include "KxProject.h"
#include "KxSendProgress.h"
#include "ProjectFile.h"
#include "ProjectFileKind.h"
#include "ProjectLock.h"
#include "SendReport.h"
#include "Settings.h"

#include <QFileInfo>

// The project object exists from construction and is empty until LoadProjectOrSay fills it.
CCliContext::CCliContext(QTextStream& out, QTextStream& err, const QString& strTool)
    : m_pProject(std::make_unique<CKxProject>()), m_out(out), m_err(err), m_strTool(strTool)
{
}

CCliContext::~CCliContext() = default;

int CCliContext::Usage(const QString& strWhy)
{
    // Usage builds on Failed, so each line of the reason gets the same prefix; the two differ only
    // in the "try --help" line and the exit code 2.
    Failed(strWhy);
    m_err << "try --help\n";
    m_err.flush();
    return kExitUsage;
}

int CCliContext::Failed(const QString& strWhy)
{
    // Every line its own prefix, so a grep for the tool finds all of them.
    const QStringList lines = strWhy.split(u'\n');
    for (const QString& strLine : lines)
        m_err << m_strTool << ": " << strLine << "\n";
    m_err.flush();
    return kExitFailed;
}

int CCliContext::CannotSave(const QString& strPath, const QString& strWhy)
{
    Failed(QStringLiteral("cannot save %1: %2").arg(strPath, strWhy));
    // An empty reason from WhyNotWritable means the path itself can be written, so the save failed
    // for another cause (kExitFailed); any reason makes it a usage error.
    return CKxFileWriter::WhyNotWritable(strPath).isEmpty() ? kExitFailed : kExitUsage;
}

void CCliContext::Warn(const QString& strWhat)
{
    m_err << m_strTool << ": warning: " << OneLine(strWhat) << "\n";
    m_err.flush();
}

void CCliContext::Record(const QString& strText, KxMsgIcon icon)
{
    // The icon decides first. Only an information box consults the watched report, and only when
    // that report has finished with an outcome other than Sent.
    const char* pszKind = "information";
    if (icon == KxMsgIcon::Warning)
        pszKind = "warning";
    else if (icon == KxMsgIcon::Error)
        pszKind = "error";
    else if (m_pSendReport && m_pSendReport->IsFinished() &&
             m_pSendReport->m_outcome != KxSendOutcome::Sent)
        pszKind = "error";
    m_out << pszKind << ": " << OneLine(strText) << "\n";
    m_out.flush();
}

QString CCliContext::OneLine(const QString& strText)
{
    QString s = strText;
    // All three line-end forms become "\n", and blank or space-only lines are dropped: " a\r\n\r\n
    // b " gives "a; b".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    QStringList lines;
    for (const QString& strLine : s.split(u'\n'))
    {
        const QString strTrimmed = strLine.trimmed();
        if (!strTrimmed.isEmpty())
            lines.append(strTrimmed);
    }
    return lines.join(QStringLiteral("; "));
}

QString CCliContext::ProjectPath() const
{
    // A non-empty --project always wins over the default path.
    return m_strProjectOption.isEmpty() ? m_strDefaultProject : m_strProjectOption;
}

bool CCliContext::LoadProjectOrSay(int* pExit)
{
    const QString strPath = ProjectPath();
    // A missing file is a usage error reported before the kind check, so the kind check and the
    // loader only see paths that exist.
    if (!QFileInfo::exists(strPath))
    {
        *pExit = Usage(QStringLiteral("no project file %1").arg(strPath));
        return false;
    }
    if (!CheckProjectKind(pExit))
        return false;
    const KxProjectLoad load = LoadProject(*m_pProject, strPath, false);
    if (load.eStatus != KxProjectLoad::Loaded)
    {
        *pExit = Usage(
            QStringLiteral("cannot read the project file %1: %2").arg(strPath, load.strError));
        return false;
    }
    return true;
}

bool CCliContext::CheckProjectKind(int* pExit)
{
    const QString strPath = ProjectPath();
    const KxProjectFileKind kind = ExamineProjectFile(strPath);
    // Only NotAFile and NotAProject are refused; every other kind goes on to be loaded or locked.
    if (kind != KxProjectFileKind::NotAFile && kind != KxProjectFileKind::NotAProject)
        return true;
    *pExit = Usage(QStringLiteral("%1 is no project file (%2); it was left as it is")
                       .arg(strPath, NotAProjectReason(strPath, kind)));
    return false;
}

int CCliContext::HeldByOther(const QString& strPath, const QString& strHolder)
{
    return Failed(QStringLiteral("the project %1 is open in %2; close it there and try again")
                      .arg(strPath, strHolder));
}

bool CCliContext::LockForWriting(CProjectLock& lock, const QString& strPath, int* pExit)
{
    switch (lock.Lock(strPath))
    {
    case CProjectLock::HeldByOther:
        *pExit = HeldByOther(strPath, lock.Holder());
        return false;
    case CProjectLock::NotPossible:
        // The lock is the first thing written beside the project: a folder
        // the user may not write is a project-file error, as for the save.
        *pExit = CannotSave(strPath, lock.Reason());
        return false;
    case CProjectLock::Locked:
        break;
    }
    return true;
}

bool CCliContext::CheckOutputFile(const QString& strOut, int* pExit)
{
    QString strHolder;
    if (CProjectLock::IsHeldByOther(strOut, &strHolder))
    {
        *pExit = HeldByOther(strOut, strHolder);
        return false;
    }
    // Absolute paths are compared so that "./x" and "x" both match the call's project; any other
    // project is caught by ExamineProjectFile.
    const QString strAbsolute = QFileInfo(strOut).absoluteFilePath();
    if (strAbsolute == QFileInfo(ProjectPath()).absoluteFilePath() ||
        ExamineProjectFile(strOut) == KxProjectFileKind::Project)
    {
        *pExit = Usage(QStringLiteral("--out %1 is a project file; a listing or a picture is "
                                      "never written over a project")
                           .arg(strOut));
        return false;
    }
    return true;
}

CGsmCard* CCliContext::PickCard(int nCard, int* pExit)
{
    const QList<CGsmCard*>& cards = m_pProject->GetCardList();
    // With two cards, --card 2 gives "--card 2: the project P has 2 card(s)".
    if (nCard < 0 || nCard >= cards.size())
    {
        *pExit = Usage(QStringLiteral("--card %1: the project %2 has %3 card(s)")
                           .arg(nCard)
                           .arg(ProjectPath())
                           .arg(cards.size()));
        return nullptr;
    }
    return cards[nCard];
}

void CCliContext::SetUpLink(const QStringList& lstPorts, int nTime)
{
    // The settings' reply time and ports, unless the call gives its own.
    KxLinkSettings(m_settings, &m_env);
    if (!lstPorts.isEmpty())
        m_env.fnListPorts = [lstPorts] { return lstPorts; };
    // Any time of 0 or less, including the -1 for "not given", keeps the settings' time.
    if (nTime > 0)
        m_env.nReplyTimeMs = nTime;
    m_env.fnProgress = [this](const KxSendStep& step)
    {
        // A step with command 0 is the port search; the rest print, for example, "card 1 of 2,
        // command 3 of 5, target T".
        if (step.nCommand == 0)
        {
            m_err << "looking for the device on " << step.strPort << "\n";
        }
        else
        {
            if (step.nCards > 0)
                m_err << "card " << step.nCard << " of " << step.nCards << ", ";
            m_err << "command " << step.nCommand << " of " << step.nCommands;
            if (!step.strTarget.isEmpty())
                m_err << ", target " << step.strTarget;
            m_err << "\n";
        }
        m_err.flush();
    };
    // The progress sink captures this, so the context must outlive any send that uses the
    // environment.
    UseLinkEnv();
}

void CCliContext::SetAnswers(KxAskSink fnAsk)
{
    m_env.fnAsk = std::move(fnAsk);
    UseLinkEnv();
}

void CCliContext::SetMessages(KxMsgSink fnMessage)
{
    m_env.fnMessage = std::move(fnMessage);
    UseLinkEnv();
}

void CCliContext::UseLinkEnv()
{
    // The old CUse is destroyed before the new one is built, so two uses of the environment are
    // never alive at once.
    m_pEnvUse.reset();
    m_pEnvUse = std::make_unique<CKxLinkEnv::CUse>(m_env);
}

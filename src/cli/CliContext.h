#pragma once

#include "KxLinkEnv.h"
#include "KxMsgBox.h"
#include "Settings.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>

class CGsmCard;
class CKxProject;
class CProjectLock;
class CSendReport;

// What every verb of the command-line tool shares: the output streams, the
// project file of the call, and the usual ways to fail.
class CCliContext
{
public:
    // Exit codes of the tool.
    enum
    {
        kExitOk = 0,
        kExitFailed = 1,
        kExitUsage = 2,
        kExitNothingSelected = 3
    };

    // strTool: the program's name, which starts every line it says on
    // stderr ("kxgsm-cn"), so a script or a log tells which tool spoke.
    CCliContext(QTextStream& out, QTextStream& err, const QString& strTool);
    ~CCliContext();

    QTextStream& Out() { return m_out; }
    QTextStream& Err() { return m_err; }

    // "TOOL: why" (each line of it) and "try --help" on stderr; returns
    // kExitUsage.
    int Usage(const QString& strWhy);
    // "TOOL: why" on stderr; returns kExitFailed.
    int Failed(const QString& strWhy);
    // "cannot save FILE: why" on stderr. A project file the user may not
    // write (the file or its folder) is a project-file error, kExitUsage;
    // anything else (a full disk) is kExitFailed.
    int CannotSave(const QString& strPath, const QString& strWhy);
    // "TOOL: warning: what" on stderr: the call goes on.
    void Warn(const QString& strWhat);

    // A message box as a record on stdout, one line a script can match:
    // "information: ", "warning: " or "error: " (English in every language),
    // then the text with its line ends as "; ". While a send's report is
    // watched, a box of an outcome that failed is "error: " even where the
    // GUI's box shows the information icon.
    void Record(const QString& strText, KxMsgIcon icon);
    void WatchSend(const CSendReport* pReport) { m_pSendReport = pReport; }
    // A box's text on one line: its lines, without blank ones, joined by
    // "; ".
    static QString OneLine(const QString& strText);

    // The project of the call: --project, or the default one.
    void SetDefaultProjectPath(const QString& strPath) { m_strDefaultProject = strPath; }
    void SetProjectOption(const QString& strPath) { m_strProjectOption = strPath; }
    QString ProjectPath() const;

    // Where every send's report is kept.
    void SetReportDir(const QString& strDir) { m_strReportDir = strDir; }
    const QString& ReportDir() const { return m_strReportDir; }

    // The tool's settings, read from its file at set-up and never written.
    CKxSettings& Settings() { return m_settings; }

    // The project of the call, owned by the context: empty until loaded.
    CKxProject& Project() { return *m_pProject; }

    // Loads the project without ever falling back to a default project or
    // moving the file.
    bool LoadProjectOrSay(int* pExit);
    // False with a usage error when the project of the call names a folder,
    // a device or a file that is no project: such a path is left exactly as
    // it is, without even a lock file beside it.
    bool CheckProjectKind(int* pExit);

    // "the project P is open in HOLDER; ..." and kExitFailed.
    int HeldByOther(const QString& strPath, const QString& strHolder);
    // Takes the lock of the project at strPath before it is written: false
    // with the exit code said when another program holds it, or when no lock
    // file can be made (as a save there would fail).
    bool LockForWriting(CProjectLock& lock, const QString& strPath, int* pExit);
    // Whether FILE of --out may take a listing or a picture: false with
    // kExitFailed when another program holds it, with a usage error when it
    // is a project file (the call's own or any other). A listing or a
    // picture never replaces a project.
    bool CheckOutputFile(const QString& strOut, int* pExit);
    // Card nCard of the loaded project.
    CGsmCard* PickCard(int nCard, int* pExit);

    // The link environment of the call, put in use again on every change:
    // message boxes go to fnMessage; for the verbs that talk to a card,
    // SetUpLink adds the ports to search (empty: the settings' list) and
    // progress on stderr, and sets the reply wait.
    void SetMessages(KxMsgSink fnMessage);
    // Who answers the questions a send asks (the tool asks nobody: the
    // answer is given beforehand on the command line).
    void SetAnswers(KxAskSink fnAsk);
    void SetUpLink(const QStringList& lstPorts, int nTime);

private:
    void UseLinkEnv();

    std::unique_ptr<CKxProject> m_pProject;
    CKxSettings m_settings;
    CKxLinkEnv m_env;
    std::unique_ptr<CKxLinkEnv::CUse> m_pEnvUse;
    QTextStream& m_out;
    QTextStream& m_err;
    QString m_strTool;
    const CSendReport* m_pSendReport = nullptr;
    QString m_strDefaultProject;
    QString m_strProjectOption;
    QString m_strReportDir;
};

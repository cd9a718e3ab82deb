#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

class CGsmCard;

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

    CCliContext(QTextStream& out, QTextStream& err);

    QTextStream& Out() { return m_out; }
    QTextStream& Err() { return m_err; }

    // "kxgsm: why" and a hint on stderr; returns kExitUsage.
    int Usage(const QString& strWhy);
    // "kxgsm: why" on stderr; returns kExitFailed.
    int Failed(const QString& strWhy);

    // The project of the call: --project, or the default one.
    void SetDefaultProjectPath(const QString& strPath) { m_strDefaultProject = strPath; }
    void SetProjectOption(const QString& strPath) { m_strProjectOption = strPath; }
    QString ProjectPath() const;

    // Loads the project without ever falling back to a default project or
    // moving the file.
    bool LoadProjectOrSay(int* pExit);
    // Card nCard of the loaded project.
    CGsmCard* PickCard(int nCard, int* pExit);

    // The ports to search (empty: the settings' list), the reply wait, and
    // progress on stderr.
    void SetUpLink(const QStringList& lstPorts, int nTime);

private:
    QTextStream& m_out;
    QTextStream& m_err;
    QString m_strDefaultProject;
    QString m_strProjectOption;
};

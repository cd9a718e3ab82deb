/*
 * Decides whether the program runs portable from its executable's path, then derives every
 * location from that one flag. ForProgram probes the program's folder and hands the answer to
 * Decide, which also treats an installed tree as not portable; the getters then pick the program's
 * folder when portable, and otherwise the KX_GSM folders under the user's configuration and data
 * locations or the installed data folder.
 */
#include "KxLocations.h"

#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

const char CKxLocations::kDataFolderName[] = "kxgsm";
const char CKxLocations::kUserFolderName[] = "KX_GSM";

namespace
{
QString UserFolder(QStandardPaths::StandardLocation location)
{
    // Named explicitly rather than through the application name, so the
    // command-line tools find the same project as the GUI.
    return QDir(QStandardPaths::writableLocation(location))
        .filePath(QLatin1String(CKxLocations::kUserFolderName));
}

QString UserConfigDir()
{
    return UserFolder(QStandardPaths::GenericConfigLocation);
}

QString UserDataDir()
{
    return UserFolder(QStandardPaths::GenericDataLocation);
}

QString InstalledDataDir(const QString& strProgramDir)
{
    // For "/usr/bin" the path becomes "/usr/bin/../share/" plus "kxgsm", which cleanPath turns
    // into "/usr/share/kxgsm".
    return QDir::cleanPath(QDir(strProgramDir).filePath(QStringLiteral("../share/")) +
                           QLatin1String(CKxLocations::kDataFolderName));
}
} // namespace

CKxLocations CKxLocations::ForProgram(const QString& strExecutablePath)
{
    const QString strDir = QFileInfo(strExecutablePath).absolutePath();
    return Decide(strExecutablePath, CanWriteFolder(strDir));
}

CKxLocations CKxLocations::Decide(const QString& strExecutablePath, bool bFolderWritable)
{
    CKxLocations places;
    const QFileInfo exe(strExecutablePath);
    places.m_strExecutablePath = exe.absoluteFilePath();
    places.m_strProgramDir = exe.absolutePath();
    // A writable folder still counts as installed when it is the bin of an installed tree, as for
    // root running from /usr/bin.
    places.m_bPortable = bFolderWritable && !IsInstalledTree(places.m_strProgramDir);
    return places;
}

bool CKxLocations::CanWriteFolder(const QString& strDir)
{
    if (!QFileInfo(strDir).isDir())
        return false;
    // Creating a real file is the test; the probe is removed again when it goes out of scope.
    QTemporaryFile probe(QDir(strDir).filePath(QStringLiteral(".kxgsm-write-test-XXXXXX")));
    return probe.open();
}

bool CKxLocations::IsInstalledTree(const QString& strProgramDir)
{
    // A folder named bin without the data folder beside it, such as a build's bin, is no installed
    // tree.
    return QDir(strProgramDir).dirName() == QLatin1String("bin") &&
           QFileInfo(InstalledDataDir(strProgramDir)).isDir();
}

QString CKxLocations::GetSettingsPath() const
{
    if (m_bPortable)
        return CKxSettings::PathFor(m_strExecutablePath);
    return CKxSettings::PathFor(
        QDir(UserConfigDir()).filePath(QFileInfo(m_strExecutablePath).fileName()));
}

QString CKxLocations::DefaultProjectPathIn(const QString& strDir)
{
    return QDir(strDir).filePath(QStringLiteral("default.gsmprj"));
}

QString CKxLocations::GetDefaultProjectPath() const
{
    return DefaultProjectPathIn(m_bPortable ? m_strProgramDir : UserDataDir());
}

QStringList CKxLocations::GetLanguageDirs() const
{
    const QString strBeside = QDir(m_strProgramDir).filePath(QStringLiteral("Language"));
    if (m_bPortable)
        return {strBeside};
    // The user's own files first, so a newer copy replaces the installed one;
    // a read-only portable copy keeps the files beside it.
    QStringList dirs{QDir(UserDataDir()).filePath(QStringLiteral("Language")),
                     QDir(InstalledDataDir(m_strProgramDir)).filePath(QStringLiteral("Language"))};
    // The folder beside the program comes last, and only when it differs from both earlier ones,
    // so no folder is searched twice.
    if (!dirs.contains(strBeside))
        dirs.append(strBeside);
    return dirs;
}

QString CKxLocations::GetExportDir(const QString& strProjectPath) const
{
    if (m_bPortable)
        return m_strProgramDir;
    return QFileInfo(strProjectPath).absolutePath();
}

QString CKxLocations::GetReportDir() const
{
    return QDir(UserDataDir()).filePath(QStringLiteral("reports"));
}

bool CKxLocations::MakeUserFolders() const
{
    if (m_bPortable)
        return true;
    // mkpath also succeeds for a folder that exists already; the data folder is not tried when the
    // configuration folder fails.
    return QDir().mkpath(UserConfigDir()) && QDir().mkpath(UserDataDir());
}

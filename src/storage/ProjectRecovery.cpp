/*
 * Keeps recovery copies of projects in a "recovery" folder under the application's data location.
 * RecoveryPathFor turns a project path into a copy's path there, SaveRecovery writes the project
 * to it, and PendingRecovery reports a copy newer than its project. KeptCopies lists the copies in
 * that folder and KeptCopyProjectName turns a copy's file name back into the project name.
 */
#include "ProjectRecovery.h"

#include "ProjectFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

// An unsaved project (empty path) always gets untitled.gsmprj; a saved one gets its complete base
// name, a dash and eight hex digits of a hash of its absolute path, so "Plan.v2.gsmprj" gives
// "Plan.v2-" followed by those digits and ".gsmprj".
QString RecoveryPathFor(const QString& strProjectPath)
{
    const QString strDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                           QStringLiteral("/recovery");
    if (strProjectPath.isEmpty())
        return QDir(strDir).filePath(QStringLiteral("untitled.gsmprj"));
    const QFileInfo project(strProjectPath);
    // Two projects of the same name in different folders must not share one
    // recovery file.
    const QByteArray hash =
        QCryptographicHash::hash(project.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(8);
    return QDir(strDir).filePath(project.completeBaseName() + u'-' + QString::fromLatin1(hash) +
                                 QStringLiteral(".gsmprj"));
}

QString SaveRecovery(CKxProject& project, const QString& strProjectPath, QString* pError)
{
    const QString strPath = RecoveryPathFor(strProjectPath);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(strPath).absolutePath()))
    {
        if (pError)
            *pError = QStringLiteral("cannot create the folder %1")
                          .arg(QDir::toNativeSeparators(QFileInfo(strPath).absolutePath()));
        return QString();
    }
    // An empty result means no copy was written; the reason is in *pError when given.
    return SaveProject(project, strPath, pError) ? strPath : QString();
}

QString PendingRecovery(const QString& strProjectPath)
{
    const QString strPath = RecoveryPathFor(strProjectPath);
    const QFileInfo recovery(strPath);
    if (!recovery.isFile())
        return QString();
    const QFileInfo project(strProjectPath);
    // A project file as new as its copy, or newer, means the copy is already out of date; a
    // project with no file on disk counts any copy as pending.
    if (project.isFile() && project.lastModified() >= recovery.lastModified())
        return QString();
    return strPath;
}

QStringList KeptCopies()
{
    // The empty path is used only to find the recovery folder.
    const QDir dir(QFileInfo(RecoveryPathFor(QString())).absolutePath());
    // Sorted by modification time, newest first; names with a ".kept-" suffix after ".gsmprj" are
    // listed too.
    const QFileInfoList files = dir.entryInfoList(
        {QStringLiteral("*.gsmprj"), QStringLiteral("*.gsmprj.kept-*")}, QDir::Files, QDir::Time);
    QStringList paths;
    for (const QFileInfo& info : files)
        paths << info.absoluteFilePath();
    return paths;
}

QString KeptCopyProjectName(const QString& strCopy)
{
    QString strName = QFileInfo(strCopy).fileName();
    // Cuts at the first ".gsmprj", so "Plan-1a2b3c4d.gsmprj.kept-1" becomes "Plan-1a2b3c4d", and
    // the hash suffix removed below leaves "Plan".
    strName.truncate(strName.indexOf(QStringLiteral(".gsmprj")));
    if (strName == QLatin1String("untitled"))
        return QString();
    // "<name>-<8 hex digits of the path's hash>"
    static const QRegularExpression s_hash(QStringLiteral("-[0-9a-f]{8}$"));
    strName.remove(s_hash);
    return strName;
}

#pragma once

#include <QString>
#include <QStringList>

class CKxProject;

// Recovery files: when a project cannot be written at exit (a read-only
// folder, a full disk, a session ended from outside), the program writes it
// to a recovery file in the user's data folder instead of losing the work,
// and tells the user where it is at the next start. One file per project
// path, never the project itself.

// "<data folder>/recovery/<project name>-<hash of its full path>.gsmprj";
// for a new project without a file (an empty path) "untitled.gsmprj" there,
// the same in every language.
QString RecoveryPathFor(const QString& strProjectPath);

// Writes the project's cards to the recovery file of the project file
// strProjectPath. On success returns its path; on failure an empty text and
// *pError (when given) says why.
QString SaveRecovery(CKxProject& project, const QString& strProjectPath, QString* pError);

// Every copy in the recovery folder the user may want back: the recovery
// files, and those declined at a start and kept aside as "….kept-<date>",
// newest first. Copies set aside as unreadable are left out.
QStringList KeptCopies();

// The name of the project a kept copy is of ("shop" for
// "shop-1a2b3c4d.gsmprj.kept-…"); empty for a new project's copy
// ("untitled.gsmprj…").
QString KeptCopyProjectName(const QString& strCopy);

// The recovery file of the project when it holds work the project lacks:
// it exists and is newer than the project file (or the project file is
// gone). Empty otherwise.
QString PendingRecovery(const QString& strProjectPath);

#pragma once

#include <QString>
#include <QStringList>

// Where a program's files live, decided once at start.
//
// Portable: the program's own folder can be written (build/bin, a copy on a
// stick or in the user's home). The project, the settings file and the
// exported listing stay beside the program, and the language files come
// from the "Language" folder there.
//
// Installed: the folder cannot be written, or the program sits in an
// installed tree (a "bin" folder with "share/kxgsm" beside it; root can write
// /usr/bin, but files left there belong to no package). The settings go to
// the user's configuration folder and the default project to the user's data
// folder, the language files come from the installed data folder and from a
// "Language" folder in the user's data folder, and the listing is written
// beside the open project.
class CKxLocations
{
public:
    // The name of the installed data folder, share/<this>.
    static const char kDataFolderName[];
    // The folder name under the user's configuration and data folders; the
    // GUI's application name, so its recovery files land beside the project.
    static const char kUserFolderName[];

    // The decision for the program at strExecutablePath.
    static CKxLocations ForProgram(const QString& strExecutablePath);
    // The decision with the answer about the folder given.
    static CKxLocations Decide(const QString& strExecutablePath, bool bFolderWritable);

    // Whether a file can be created in the folder: tried, not guessed from
    // the mode bits, so a read-only mount or a missing folder says no.
    static bool CanWriteFolder(const QString& strDir);
    // Whether the folder is the "bin" of an installed tree.
    static bool IsInstalledTree(const QString& strProgramDir);

    bool IsPortable() const { return m_bPortable; }
    QString GetProgramDir() const { return m_strProgramDir; }

    // The settings file: the program's file name with ".ini" appended.
    QString GetSettingsPath() const;
    // "default.gsmprj".
    QString GetDefaultProjectPath() const;
    // "default.gsmprj" in the given folder.
    static QString DefaultProjectPathIn(const QString& strDir);
    // The folders searched for "*.dll" language files, in order of
    // precedence: a file of the same name in an earlier folder wins.
    QStringList GetLanguageDirs() const;
    // Where the exported listing of the given project goes.
    QString GetExportDir(const QString& strProjectPath) const;

    // Where the reports of the last sends are kept: the user's data folder,
    // for a portable program too, as the recovery files are; a report is
    // the user's record, not part of the copy of the program.
    QString GetReportDir() const;

    // Creates the user's folders the installed program writes into; true
    // when they exist afterwards (always for a portable program).
    bool MakeUserFolders() const;

private:
    QString m_strExecutablePath;
    QString m_strProgramDir;
    bool m_bPortable = true;
};

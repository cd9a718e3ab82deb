#pragma once

#include "KxModemSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's settings file, section "App", as one object. The program
// owns one for its run (the GUI's application, the command-line tool's
// context) and hands it, or the value wanted, to whoever needs it; a test
// makes its own. A new object holds what a missing file reads as.
class CKxSettings
{
public:
    static constexpr int kMaxRecentProjects = 8;

    int m_nLang = 2;    // active user-interface language id ("LANG")
    int m_nPkg = 256;   // carried along unchanged ("PKG")
    int m_nTime = 1500; // base reply time-out in ms ("TIME")

    // Optional "PORTS": the serial device paths to search, separated by "|".
    // When the file has the key, the link searches exactly that list instead
    // of the system's ports; the text is written back as it was read.
    bool m_bPortsSet = false;
    QString m_strPorts;

    // The program's own keys beside the three above, written only when they
    // hold something: the projects opened last, newest first
    // ("RecentProjects", at most kMaxRecentProjects), and the main window's
    // size and place ("WindowGeometry").
    QStringList m_lstRecentProjects;
    QByteArray m_windowGeometry;

    KxModemSettings m_modem;

    // Not a key of the file: the access code of the protected panels was
    // entered in this run, which they then open without asking again. It
    // lasts as long as the run's settings do and is never saved.
    bool m_bUnlocked = false;

    // The settings file of a program: its full path with ".ini" appended.
    static QString PathFor(const QString& strExecutablePath);

    // Reads section "App" of the INI file; a missing file or key gives the
    // default, a key whose text is no number reads as 0.
    void Load(const QString& strPath);

    // Writes LANG, PKG and TIME (and PORTS when it was read) into section
    // "App", creating the file when needed; other keys of the file are kept
    // as they are. The file is replaced whole or left as it was; false when
    // it could not be written, with the reason in *pstrReason (when given).
    bool Save(const QString& strPath, QString* pstrReason = nullptr) const;
};

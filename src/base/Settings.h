#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Program-wide settings values; all 0 until LoadSettings runs.
extern int g_nLang; // active user-interface language id ("LANG", default 2)
extern int g_nPkg;  // carried along unchanged ("PKG", default 256)
extern int g_nTime; // base reply time-out in ms ("TIME", default 1500)

// Optional "PORTS": the serial device paths to search, separated by "|".
// When the file has the key, the link searches exactly that list instead of
// the system's ports; the text is written back as it was read.
extern bool g_bPortsSet;
extern QString g_strPorts;

// The program's own keys beside the three above, written only when they
// hold something: the projects opened last, newest first ("RecentProjects",
// at most 8), and the main window's size and place ("WindowGeometry").
extern QStringList g_lstRecentProjects;
extern QByteArray g_windowGeometry;
inline constexpr int kMaxRecentProjects = 8;

// The GSM modem that sends by SMS: its device ("ModemDevice", empty until
// the user names one), libgammu's connection ("ModemConnection"), how long a
// card's reply SMS is awaited ("ModemTimeout", seconds) and the country code
// that makes a national number international ("CountryCode"). Each key is
// written only when it differs from its default. The SIM's PIN is a secret
// and never one of them.
struct KxModemSettings
{
    static constexpr int kMinTimeout = 10;
    static constexpr int kMaxTimeout = 3600;
    QString strDevice;
    QString strConnection = QStringLiteral("at");
    int nTimeoutSec = 120;
    QString strCountryCode = QStringLiteral("+86");

    // "+86" for "86", "+86" or "0086"; empty for anything that is no
    // country code (one to four digits).
    static QString CountryCodeOf(const QString& strText);
    // A connection name as libgammu spells them ("at", "at115200"); false
    // for anything else, so a hand-edited file cannot smuggle in more.
    static bool IsConnectionName(const QString& strText);
};
extern KxModemSettings g_modemSettings;

// The settings file of a program: its full path with ".ini" appended.
QString SettingsPathFor(const QString& strExecutablePath);

// Reads section "App" of the INI file; a missing file or key gives the
// default, a key whose text is no number reads as 0.
void LoadSettings(const QString& strPath);

// Writes LANG, PKG and TIME (and PORTS when it was read) into section
// "App", creating the file when needed; other keys of the file are kept as
// they are. The file is replaced whole or left as it was; false when it
// could not be written, with the reason in *pstrReason (when given).
bool SaveSettings(const QString& strPath, QString* pstrReason = nullptr);

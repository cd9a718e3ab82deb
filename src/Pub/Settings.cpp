/*
 * Keeps the program-wide settings as globals, loaded from section App of an INI file and written
 * back. Loading gives each missing key its default, caps the recent list and checks the modem
 * values. Saving runs QSettings over a scratch copy of the existing file, so keys this code does
 * not know survive. The finished text then goes through CKxFileWriter, so the real file is
 * replaced whole.
 */
#include "Pub/Settings.h"

#include "Pub/KxFileWriter.h"
#include "Pub/KxLinkEnv.h"
#include "Pub/KxNumber.h"
#include "Pub/KxPortList.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

int g_nLang = 0;
int g_nPkg = 0;
int g_nTime = 0;
bool g_bPortsSet = false;
QString g_strPorts;
QStringList g_lstRecentProjects;
QByteArray g_windowGeometry;
KxModemSettings g_modemSettings;

namespace
{
const int kDefaultLang = 2;
const int kDefaultPkg = 256;
const int kDefaultTime = 1500;

// A text as written, commas and all (QSettings reads "a,b" as a list).
QString ReadText(const QSettings& ini, const QString& strKey)
{
    const QVariant value = ini.value(strKey);
    // Example: QSettings reads "a,b" as the list a and b, and joining them gives "a,b" back.
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',')
                                                    : value.toString();
}

int ReadInt(const QSettings& ini, const char* pszKey, int nDefault)
{
    const QString strKey = QLatin1String(pszKey);
    // A key that is present is always parsed, so even an empty value does not fall back to the
    // default.
    return ini.contains(strKey) ? KxStrToInt(ReadText(ini, strKey)) : nDefault;
}

void LoadModemSettings(const QSettings& ini)
{
    // A value that cannot be used falls back to its default: a modem that
    // waits no time at all, or sends to a malformed country, helps nobody.
    const KxModemSettings defaults;
    // Starting from the defaults means a value from an earlier load does not linger when its key
    // is now missing.
    g_modemSettings = defaults;
    g_modemSettings.strDevice = ReadText(ini, QStringLiteral("ModemDevice")).trimmed();
    const QString strConnection = ReadText(ini, QStringLiteral("ModemConnection"));
    if (KxModemSettings::IsConnectionName(strConnection))
        g_modemSettings.strConnection = strConnection;
    const int nTimeout = ReadInt(ini, "ModemTimeout", defaults.nTimeoutSec);
    // Zero or a negative number keeps the default; any other number is clamped between kMinTimeout
    // and kMaxTimeout.
    if (nTimeout > 0)
        g_modemSettings.nTimeoutSec =
            qBound(KxModemSettings::kMinTimeout, nTimeout, KxModemSettings::kMaxTimeout);
    const QString strCountry =
        KxModemSettings::CountryCodeOf(ReadText(ini, QStringLiteral("CountryCode")));
    // An empty result from CountryCodeOf means the text was unusable, so the default stays.
    if (!strCountry.isEmpty())
        g_modemSettings.strCountryCode = strCountry;
}

void SaveModemSettings(QSettings& ini)
{
    const KxModemSettings defaults;
    auto put = [&ini](const char* pszKey, const QString& strValue, const QString& strDefault)
    {
        // A value equal to its default is removed from the file, so only changed modem values are
        // stored.
        if (strValue != strDefault)
            ini.setValue(QLatin1String(pszKey), strValue);
        else
            ini.remove(QLatin1String(pszKey));
    };
    put("ModemDevice", g_modemSettings.strDevice, defaults.strDevice);
    put("ModemConnection", g_modemSettings.strConnection, defaults.strConnection);
    put("ModemTimeout", QString::number(g_modemSettings.nTimeoutSec),
        QString::number(defaults.nTimeoutSec));
    put("CountryCode", g_modemSettings.strCountryCode, defaults.strCountryCode);
}
} // namespace

void KxLinkSettings(CKxLinkEnv* pEnv)
{
    // TIME is always passed on, even when it is 0 because LoadSettings has not run.
    pEnv->nReplyTimeMs = g_nTime;
    if (g_bPortsSet)
    {
        const QStringList ports = KxSplitPortList(g_strPorts);
        // The list is split once and captured by value. Without PORTS, fnListPorts is left as it
        // was.
        pEnv->fnListPorts = [ports] { return ports; };
    }
}

QString SettingsPathFor(const QString& strExecutablePath)
{
    // Example: "/usr/bin/app" gives "/usr/bin/app.ini".
    return strExecutablePath + QStringLiteral(".ini");
}

void LoadSettings(const QString& strPath)
{
    QSettings ini(strPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("App"));
    g_nLang = ReadInt(ini, "LANG", kDefaultLang);
    g_nPkg = ReadInt(ini, "PKG", kDefaultPkg);
    g_nTime = ReadInt(ini, "TIME", kDefaultTime);
    // Stored apart from the text, so a PORTS key that is present but empty still counts as set.
    g_bPortsSet = ini.contains(QStringLiteral("PORTS"));
    g_strPorts = ReadText(ini, QStringLiteral("PORTS"));
    g_lstRecentProjects = ini.value(QStringLiteral("RecentProjects")).toStringList();
    // Empty entries go first, then the oldest entries at the end until at most kMaxRecentProjects
    // remain.
    g_lstRecentProjects.removeAll(QString());
    while (g_lstRecentProjects.size() > kMaxRecentProjects)
        g_lstRecentProjects.removeLast();
    g_windowGeometry =
        QByteArray::fromBase64(ini.value(QStringLiteral("WindowGeometry")).toByteArray());
    LoadModemSettings(ini);
    ini.endGroup();
}

bool SaveSettings(const QString& strPath, QString* pstrReason)
{
    QString strReason;
    // With a local fallback, every later step can write a reason whether or not the caller asked
    // for one.
    QString* pReason = pstrReason ? pstrReason : &strReason;
    pReason->clear();
    // The INI text is made by QSettings in a scratch copy of the file (so the
    // file's other keys stay), and only the finished text goes to the real
    // file, through the writer every file of the program takes: written
    // whole or not at all, and a failure says why.
    QTemporaryDir scratch;
    // The scratch folder and its file are removed when scratch goes out of scope.
    if (!scratch.isValid())
    {
        *pReason = scratch.errorString();
        return false;
    }
    const QString strScratch = scratch.filePath(QStringLiteral("settings.ini"));
    // Only an existing regular file is copied; otherwise QSettings starts from an empty scratch
    // file.
    if (QFileInfo(strPath).isFile())
    {
        QFile old(strPath);
        QFile copy(strScratch);
        if (!old.open(QIODevice::ReadOnly))
        {
            *pReason = old.errorString();
            return false;
        }
        if (!copy.open(QIODevice::WriteOnly) || copy.write(old.readAll()) < 0 || !copy.flush())
        {
            *pReason = copy.errorString();
            return false;
        }
    }
    {
        // The block ends the QSettings before the scratch text is read back.
        QSettings ini(strScratch, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("App"));
        ini.setValue(QStringLiteral("LANG"), QString::number(g_nLang));
        ini.setValue(QStringLiteral("PKG"), QString::number(g_nPkg));
        ini.setValue(QStringLiteral("TIME"), QString::number(g_nTime));
        // PORTS is written only when it was read, so a file that had no PORTS still has none.
        if (g_bPortsSet)
            ini.setValue(QStringLiteral("PORTS"), g_strPorts);
        // An empty list or empty geometry leaves the key as the copied file had it.
        if (!g_lstRecentProjects.isEmpty())
            ini.setValue(QStringLiteral("RecentProjects"), g_lstRecentProjects);
        if (!g_windowGeometry.isEmpty())
            ini.setValue(QStringLiteral("WindowGeometry"),
                         QString::fromLatin1(g_windowGeometry.toBase64()));
        SaveModemSettings(ini);
        ini.endGroup();
        ini.sync();
        // sync() writes the scratch file, and status() reports whether that worked.
        if (ini.status() != QSettings::NoError)
        {
            *pReason = QStringLiteral("The settings could not be put together.");
            return false;
        }
    }
    QFile text(strScratch);
    if (!text.open(QIODevice::ReadOnly))
    {
        *pReason = text.errorString();
        return false;
    }
    // The finished text replaces the real file, and the writer's reason goes to the caller.
    return CKxFileWriter::WriteFile(strPath, text.readAll(), pReason);
}

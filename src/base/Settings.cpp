#include "Settings.h"

#include "KxFileWriter.h"
#include "KxNumber.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace
{
// A text as written, commas and all (QSettings reads "a,b" as a list).
QString ReadText(const QSettings& ini, const QString& strKey)
{
    const QVariant value = ini.value(strKey);
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',')
                                                    : value.toString();
}

int ReadInt(const QSettings& ini, const char* pszKey, int nDefault)
{
    const QString strKey = QLatin1String(pszKey);
    return ini.contains(strKey) ? KxStrToInt(ReadText(ini, strKey)) : nDefault;
}

KxModemSettings LoadModemSettings(const QSettings& ini)
{
    // A value that cannot be used falls back to its default: a modem that
    // waits no time at all, or sends to a malformed country, helps nobody.
    const KxModemSettings defaults;
    KxModemSettings modem = defaults;
    modem.strDevice = ReadText(ini, QStringLiteral("ModemDevice")).trimmed();
    const QString strConnection = ReadText(ini, QStringLiteral("ModemConnection"));
    if (KxModemSettings::IsConnectionName(strConnection))
        modem.strConnection = strConnection;
    const int nTimeout = ReadInt(ini, "ModemTimeout", defaults.nTimeoutSec);
    if (nTimeout > 0)
        modem.nTimeoutSec =
            qBound(KxModemSettings::kMinTimeout, nTimeout, KxModemSettings::kMaxTimeout);
    const QString strCountry =
        KxModemSettings::CountryCodeOf(ReadText(ini, QStringLiteral("CountryCode")));
    if (!strCountry.isEmpty())
        modem.strCountryCode = strCountry;
    return modem;
}

void SaveModemSettings(const KxModemSettings& modem, QSettings& ini)
{
    const KxModemSettings defaults;
    auto put = [&ini](const char* pszKey, const QString& strValue, const QString& strDefault)
    {
        if (strValue != strDefault)
            ini.setValue(QLatin1String(pszKey), strValue);
        else
            ini.remove(QLatin1String(pszKey));
    };
    put("ModemDevice", modem.strDevice, defaults.strDevice);
    put("ModemConnection", modem.strConnection, defaults.strConnection);
    put("ModemTimeout", QString::number(modem.nTimeoutSec), QString::number(defaults.nTimeoutSec));
    put("CountryCode", modem.strCountryCode, defaults.strCountryCode);
}
} // namespace

QString CKxSettings::PathFor(const QString& strExecutablePath)
{
    return strExecutablePath + QStringLiteral(".ini");
}

void CKxSettings::Load(const QString& strPath)
{
    // A missing key reads as the value of a new settings object.
    const CKxSettings defaults;
    QSettings ini(strPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("App"));
    m_nLang = ReadInt(ini, "LANG", defaults.m_nLang);
    m_nPkg = ReadInt(ini, "PKG", defaults.m_nPkg);
    m_nTime = ReadInt(ini, "TIME", defaults.m_nTime);
    m_bPortsSet = ini.contains(QStringLiteral("PORTS"));
    m_strPorts = ReadText(ini, QStringLiteral("PORTS"));
    m_lstRecentProjects = ini.value(QStringLiteral("RecentProjects")).toStringList();
    m_lstRecentProjects.removeAll(QString());
    while (m_lstRecentProjects.size() > kMaxRecentProjects)
        m_lstRecentProjects.removeLast();
    m_windowGeometry =
        QByteArray::fromBase64(ini.value(QStringLiteral("WindowGeometry")).toByteArray());
    m_modem = LoadModemSettings(ini);
    ini.endGroup();
}

bool CKxSettings::Save(const QString& strPath, QString* pstrReason) const
{
    QString strReason;
    QString* pReason = pstrReason ? pstrReason : &strReason;
    pReason->clear();
    // The INI text is made by QSettings in a scratch copy of the file (so the
    // file's other keys stay), and only the finished text goes to the real
    // file, through the writer every file of the program takes: written
    // whole or not at all, and a failure says why.
    QTemporaryDir scratch;
    if (!scratch.isValid())
    {
        *pReason = scratch.errorString();
        return false;
    }
    const QString strScratch = scratch.filePath(QStringLiteral("settings.ini"));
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
        QSettings ini(strScratch, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("App"));
        ini.setValue(QStringLiteral("LANG"), QString::number(m_nLang));
        ini.setValue(QStringLiteral("PKG"), QString::number(m_nPkg));
        ini.setValue(QStringLiteral("TIME"), QString::number(m_nTime));
        if (m_bPortsSet)
            ini.setValue(QStringLiteral("PORTS"), m_strPorts);
        if (!m_lstRecentProjects.isEmpty())
            ini.setValue(QStringLiteral("RecentProjects"), m_lstRecentProjects);
        if (!m_windowGeometry.isEmpty())
            ini.setValue(QStringLiteral("WindowGeometry"),
                         QString::fromLatin1(m_windowGeometry.toBase64()));
        SaveModemSettings(m_modem, ini);
        ini.endGroup();
        ini.sync();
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
    return CKxFileWriter::WriteFile(strPath, text.readAll(), pReason);
}

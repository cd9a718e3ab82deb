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

namespace
{
const int kDefaultLang = 2;
const int kDefaultPkg = 256;
const int kDefaultTime = 1500;

int ReadInt(const QSettings& ini, const char* pszKey, int nDefault)
{
    const QVariant value = ini.value(QLatin1String(pszKey));
    if (!value.isValid())
        return nDefault;
    // A value with commas comes back as a list; read it as the raw text would be.
    if (value.typeId() == QMetaType::QStringList)
        return KxStrToInt(value.toStringList().join(u','));
    return KxStrToInt(value.toString());
}
} // namespace

void KxLinkSettings(CKxLinkEnv* pEnv)
{
    pEnv->nReplyTimeMs = g_nTime;
    if (g_bPortsSet)
    {
        const QStringList ports = KxSplitPortList(g_strPorts);
        pEnv->fnListPorts = [ports] { return ports; };
    }
}

QString SettingsPathFor(const QString& strExecutablePath)
{
    return strExecutablePath + QStringLiteral(".ini");
}

void LoadSettings(const QString& strPath)
{
    QSettings ini(strPath, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("App"));
    g_nLang = ReadInt(ini, "LANG", kDefaultLang);
    g_nPkg = ReadInt(ini, "PKG", kDefaultPkg);
    g_nTime = ReadInt(ini, "TIME", kDefaultTime);
    const QVariant ports = ini.value(QStringLiteral("PORTS"));
    g_bPortsSet = ports.isValid();
    g_strPorts = ports.typeId() == QMetaType::QStringList ? ports.toStringList().join(u',')
                                                          : ports.toString();
    g_lstRecentProjects = ini.value(QStringLiteral("RecentProjects")).toStringList();
    g_lstRecentProjects.removeAll(QString());
    while (g_lstRecentProjects.size() > kMaxRecentProjects)
        g_lstRecentProjects.removeLast();
    g_windowGeometry =
        QByteArray::fromBase64(ini.value(QStringLiteral("WindowGeometry")).toByteArray());
    ini.endGroup();
}

bool SaveSettings(const QString& strPath, QString* pstrReason)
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
        ini.setValue(QStringLiteral("LANG"), QString::number(g_nLang));
        ini.setValue(QStringLiteral("PKG"), QString::number(g_nPkg));
        ini.setValue(QStringLiteral("TIME"), QString::number(g_nTime));
        if (g_bPortsSet)
            ini.setValue(QStringLiteral("PORTS"), g_strPorts);
        if (!g_lstRecentProjects.isEmpty())
            ini.setValue(QStringLiteral("RecentProjects"), g_lstRecentProjects);
        if (!g_windowGeometry.isEmpty())
            ini.setValue(QStringLiteral("WindowGeometry"),
                         QString::fromLatin1(g_windowGeometry.toBase64()));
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

#include "SendReportStore.h"

#include "KxFileWriter.h"
#include "SendReport.h"
#include "SendReportCsv.h"
#include "SendReportJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace
{
const char kPrefix[] = "send-";

// Far more than a report of the largest project needs; a bigger file in
// the folder is not one of ours and is not read whole.
const qint64 kMaxReportBytes = 64 * 1024 * 1024;
} // namespace

CSendReportStore::CSendReportStore(const QString& strDir) : m_strDir(strDir) {}

QStringList CSendReportStore::List() const
{
    // The names carry the start time, so their order is the age order.
    QStringList names = QDir(m_strDir).entryList(
        {QLatin1String(kPrefix) + QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    std::reverse(names.begin(), names.end());
    QStringList paths;
    for (const QString& strName : names)
        paths << QDir(m_strDir).filePath(strName);
    return paths;
}

QString CSendReportStore::Keep(const CSendReport& report, QString* pError) const
{
    if (!QDir().mkpath(m_strDir))
    {
        if (pError)
            *pError = QStringLiteral("cannot create the folder %1").arg(m_strDir);
        return QString();
    }
    const QDateTime started =
        report.m_started.isValid() ? report.m_started : QDateTime::currentDateTime();
    const QString strBase =
        QLatin1String(kPrefix) + started.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString strPath = QDir(m_strDir).filePath(strBase + QStringLiteral(".json"));
    // Two sends in the same millisecond (tests, a script) keep both.
    for (int n = 2; QFileInfo::exists(strPath); ++n)
        strPath = QDir(m_strDir).filePath(strBase + QStringLiteral("-%1.json").arg(n));
    if (!CKxFileWriter::WriteFile(strPath, SendReportToJson(report), pError))
        return QString();

    const QStringList kept = List();
    for (int i = kMaxKept; i < kept.size(); ++i)
        QFile::remove(kept[i]);
    return strPath;
}

bool CSendReportStore::Read(const QString& strPath, CSendReport* pReport, QString* pError)
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly))
    {
        if (pError)
            *pError = file.errorString();
        return false;
    }
    if (file.size() > kMaxReportBytes)
    {
        if (pError)
            *pError = QStringLiteral("too large for a send report");
        return false;
    }
    return SendReportFromJson(file.readAll(), pReport, pError);
}

bool CSendReportStore::Write(const CSendReport& report, const QString& strPath, QString* pError)
{
    const bool bCsv = strPath.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    return CKxFileWriter::WriteFile(
        strPath, bCsv ? SendReportToCsv(report) : SendReportToJson(report), pError);
}

#pragma once

#include <QString>
#include <QStringList>

class CSendReport;

// The reports of the last sends, kept as JSON files in one folder (see
// CKxLocations::GetReportDir) so that "what did we send to that shop last
// Tuesday" has an answer after the boxes are gone. Only the newest
// kMaxKept are kept; keeping one more removes the oldest.
class CSendReportStore
{
public:
    static constexpr int kMaxKept = 50;

    explicit CSendReportStore(const QString& strDir);

    // Writes the report as a new file named after its start time
    // ("send-20261212-093005-120.json") and removes the oldest beyond
    // kMaxKept. The path written, or empty with the reason in *pError.
    QString Keep(const CSendReport& report, QString* pError = nullptr) const;

    // The kept report files, newest first.
    QStringList List() const;

    // Reads one kept report (or any report file written as JSON).
    static bool Read(const QString& strPath, CSendReport* pReport, QString* pError = nullptr);

    // Writes a report to a file the user named: CSV when its name ends in
    // ".csv" (any case), JSON otherwise. Written whole or not at all.
    static bool Write(const CSendReport& report, const QString& strPath, QString* pError = nullptr);

private:
    QString m_strDir;
};

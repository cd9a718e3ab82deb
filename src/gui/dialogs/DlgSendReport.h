#pragma once

#include "SendReport.h"

#include <QDialog>

#include <functional>

class QMessageBox;
class QPushButton;
class QTableWidget;

// The report of a send: one table per card and target, those that failed,
// were cancelled or were not sent first and marked in words (not by colour
// alone), each row one attempt of a command with the card's reply. The
// report can be saved as CSV or JSON and copied.
class CDlgSendReport : public QDialog
{
    Q_OBJECT

public:
    CDlgSendReport(const CSendReport& report, QWidget* pParent = nullptr);

    // Asks where to save (a file dialog offering strSuggested); tests
    // answer in its place.
    using PathAsker = std::function<QString(const QString& strFilter, const QString& strSuggested)>;
    void SetPathAsker(PathAsker fn) { m_fnAskPath = std::move(fn); }

    const QList<QTableWidget*>& GetTables() const { return m_tables; }
    // The file name the save dialogs offer for the suffix ("csv", "json"):
    // the project, the card when the send had one, the send's start.
    QString SuggestedPath(const QString& strSuffix) const;
    QPushButton* GetSaveCsvButton() const { return m_pSaveCsv; }
    QPushButton* GetSaveJsonButton() const { return m_pSaveJson; }
    QPushButton* GetCopyButton() const { return m_pCopy; }

    // Keeps a finished report among the last ones. When that fails (a full
    // disk, a folder without rights) the user is told why; the report can
    // still be opened from the send's last box and saved elsewhere.
    static void Keep(const CSendReport& report);
    // The folder of the kept reports.
    static QString ReportDir();
    // Opens the newest kept report, or says there is none.
    static void ShowLast(QWidget* pParent);

    // While an offer lives, a box of the program shown after the report is
    // finished (the last box of the send) carries a button that opens it.
    class COffer
    {
    public:
        explicit COffer(const CSendReport* pReport);
        ~COffer();
        COffer(const COffer&) = delete;
        COffer& operator=(const COffer&) = delete;
    };
    // Adds that button to a box about to be shown, when a finished report is
    // on offer; the program's message box calls this for every box.
    static void AddReportButton(QMessageBox& box);

private:
    void Save(const QString& strFilter);
    void Copy();

    CSendReport m_report;
    QList<QTableWidget*> m_tables;
    QPushButton* m_pSaveCsv = nullptr;
    QPushButton* m_pSaveJson = nullptr;
    QPushButton* m_pCopy = nullptr;
    PathAsker m_fnAskPath;
};

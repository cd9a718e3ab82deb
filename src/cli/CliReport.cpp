/*
 * Connects a send to the command line in three ways. A SIGINT handler turns Ctrl+C into a cancel
 * request on the CSendFlow being run. The --report option is read and checked. After the send,
 * Finish keeps the report in the report folder, writes it to the asked-for file and adjusts the
 * exit status. CCliInterrupt's constructor and destructor bracket the send, and the file-scope
 * s_pFlow and s_bInterrupted are the state shared by that bracket, the handler and Finish, which
 * reads the flag after the bracket has closed. ListReports reads every kept report back and prints
 * one line for each.
 */
#include "CliReport.h"

#include "CliContext.h"

#include "SendFlow.h"
#include "SendReport.h"
#include "SendReportStore.h"

#include <QDir>

#include <atomic>
#include <csignal>

namespace
{
// The flow the handler cancels. It is stored by the constructor and cleared by the destructor, and
// it is atomic so the handler loads a whole pointer.
std::atomic<CSendFlow*> s_pFlow{nullptr};
// Stays set after the destructor runs, so Finish can still tell that the send was cut short. Only
// the next CCliInterrupt resets it.
volatile std::sig_atomic_t s_bInterrupted = 0;
// The SIGINT action that was in force before the constructor ran; the destructor puts it back.
struct sigaction s_oldAction;

void OnInterrupt(int)
{
    s_bInterrupted = 1;
    // Only atomics and async-signal-safe calls here. The next Ctrl+C is
    // the system's again: a user who presses it twice wants out.
    std::signal(SIGINT, SIG_DFL);
    // The pointer is loaded once into a local. When it is null, only the flag records the
    // interrupt.
    if (CSendFlow* pFlow = s_pFlow.load())
        pFlow->RequestCancel();
}
} // namespace

CCliInterrupt::CCliInterrupt(CSendFlow& flow)
{
    // Cleared for each send, so a Ctrl+C from an earlier send in the same process does not mark
    // this one.
    s_bInterrupted = 0;
    // Stored before the handler is installed, so the handler cannot see the pointer unset during
    // this send.
    s_pFlow.store(&flow);
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    // No extra signals are blocked while OnInterrupt runs, and sa_flags stays zero.
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &s_oldAction);
}

CCliInterrupt::~CCliInterrupt()
{
    // Puts back the previous SIGINT action before clearing the pointer, so a Ctrl+C after the send
    // goes to the earlier handler.
    sigaction(SIGINT, &s_oldAction, nullptr);
    s_pFlow.store(nullptr);
}

bool CCliInterrupt::WasInterrupted()
{
    return s_bInterrupted != 0;
}

QCommandLineOption CCliReport::ReportOption()
{
    return {QStringLiteral("report"),
            QStringLiteral("Also write the send report to FILE: CSV when it ends in .csv, JSON "
                           "otherwise; written also when the send fails or is interrupted."),
            QStringLiteral("FILE")};
}

bool CCliReport::ReportFile(const QCommandLineParser& parser, QString* pFile, QString* pError)
{
    // values() returns every occurrence of the option, so a repeated --report can be refused;
    // value() would return only the last one.
    const QStringList files = parser.values(QStringLiteral("report"));
    if (files.size() > 1)
    {
        *pError = QStringLiteral("--report is given twice");
        return false;
    }
    // Catches "--report=" given with nothing after it.
    if (!files.isEmpty() && files.first().isEmpty())
    {
        *pError = QStringLiteral("--report needs a file (.json or .csv)");
        return false;
    }
    *pFile = files.value(0);
    return true;
}

int CCliReport::Finish(const CSendFlow& flow, const QString& strFile, int nExit,
                       CCliContext& context)
{
    const CSendReport& report = flow.GetReport();
    // Ctrl+C overrides the status the caller passed. For example, a failed send that was
    // interrupted exits with 130, not 1.
    if (CCliInterrupt::WasInterrupted())
        nExit = kExitInterrupted;
    if (report.IsEmpty())
        return nExit; // nothing was tried: no report to keep or write
    QString strError;
    // Keep returns the path it stored; an empty path means keeping failed. That failure is only
    // reported and does not change the exit status.
    if (CSendReportStore(context.ReportDir()).Keep(report, &strError).isEmpty())
        context.Failed(QStringLiteral("the report could not be kept in %1: %2")
                           .arg(context.ReportDir(), strError));
    if (!strFile.isEmpty() && !CSendReportStore::Write(report, strFile, &strError))
    {
        context.Failed(QStringLiteral("cannot write the report %1: %2").arg(strFile, strError));
        // A report file that cannot be written turns success into 1 but keeps an earlier non-zero
        // status, such as 130.
        if (nExit == 0)
            nExit = 1;
    }
    return nExit;
}

int CCliReport::ListReports(const QString& strStoreDir, QTextStream& out)
{
    for (const QString& strPath : CSendReportStore(strStoreDir).List())
    {
        CSendReport report;
        QString strError;
        if (!CSendReportStore::Read(strPath, &report, &strError))
        {
            out << "(unreadable: " << strError << ")\t" << QDir::toNativeSeparators(strPath)
                << "\n";
            continue;
        }
        // The start time is printed at its own UTC offset, in ISO 8601 form.
        out << report.m_started.toOffsetFromUtc(report.m_started.offsetFromUtc())
                   .toString(Qt::ISODate)
            << "\t" << CSendReport::KindWord(report.m_kind) << "\t"
            << KxSendOutcomeWord(report.m_outcome) << "\t" << report.m_cards.size() << " card(s)\t"
            << QDir::toNativeSeparators(strPath) << "\n";
    }
    out.flush();
    // Returns 0 even when some files were listed as unreadable.
    return 0;
}

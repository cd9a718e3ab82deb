#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QTextStream>

class CCliContext;
class CSendFlow;

// The send report on the command line: "send --report FILE" and "command
// --report FILE" write the report of their send to FILE (CSV when it ends
// in .csv, JSON otherwise), also when the send failed or was interrupted;
// every send's report is kept in the report folder; "reports" lists the
// kept ones.
class CCliReport
{
public:
    // The exit status of a send ended by Ctrl+C (128 + SIGINT, as shells
    // report it).
    static constexpr int kExitInterrupted = 130;

    // "--report FILE" of the verbs that send.
    static QCommandLineOption ReportOption();
    // The FILE of that option (empty when not given). False with the reason
    // when it is empty or given twice.
    static bool ReportFile(const QCommandLineParser& parser, QString* pFile, QString* pError);

    // After a send: keeps the report in strStoreDir and writes it to
    // strFile when one was asked for. Returns the exit status: nExit, or
    // kExitInterrupted when Ctrl+C ended the send, or 1 when the asked-for
    // file could not be written (said on the context's stderr).
    static int Finish(const CSendFlow& flow, const QString& strFile, int nExit,
                      CCliContext& context);

    // The "reports" verb: one line per kept report, newest first: start
    // time, kind, outcome, card count and path. Unreadable files are listed
    // with the reason.
    static int ListReports(const QString& strStoreDir, QTextStream& out);
};

// While it lives, Ctrl+C asks the flow to stop after the exchange under way
// instead of ending the program, so the report is still written. A second
// Ctrl+C ends the program at once.
class CCliInterrupt
{
public:
    explicit CCliInterrupt(CSendFlow& flow);
    ~CCliInterrupt();
    CCliInterrupt(const CCliInterrupt&) = delete;
    CCliInterrupt& operator=(const CCliInterrupt&) = delete;

    // Whether Ctrl+C came during this process's last send.
    static bool WasInterrupted();
};

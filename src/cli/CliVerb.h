#pragma once

#include "CliContext.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

class CGsmCard;
class CKxModem;
class CSendFlow;

// One verb of the command-line tool. A verb declares its options and
// operands; the tool parses the words after the verb with them (so
// "VERB --help" lists exactly these), then runs the verb on the result.
// An option is one line in Options() and is read in Run().
class CCliVerb
{
public:
    // An operand as --help shows it.
    struct Operand
    {
        QString strName;
        QString strDescription;
        QString strSyntax;
    };

    explicit CCliVerb(CCliContext& context) : m_context(context) {}
    virtual ~CCliVerb();
    CCliVerb(const CCliVerb&) = delete;
    CCliVerb& operator=(const CCliVerb&) = delete;

    virtual QString Name() const = 0;
    // One paragraph for "VERB --help".
    virtual QString Description() const = 0;
    virtual QList<QCommandLineOption> Options() const = 0;
    // None: the verb takes no operand.
    virtual QList<Operand> Operands() const { return {}; }

    // Runs the verb on the parsed line; returns the exit code.
    virtual int Run(const QCommandLineParser& parser) = 0;

protected:
    // Options that several verbs share, worded the same everywhere.
    static QCommandLineOption ProjectOption();
    static QCommandLineOption CardOption();
    static QCommandLineOption MessageOption(const QString& strDescription);
    static QCommandLineOption OutOption(const QString& strDescription);
    static QCommandLineOption PortOption();
    static QCommandLineOption TimeOption();
    static QCommandLineOption LossyOption();
    static QCommandLineOption ModemOption();
    static QCommandLineOption PinFileOption();
    static QCommandLineOption YesOption();

    // The value of an integer option when it is given: a whole number from
    // nMin to nMax; otherwise a usage error saying strTakes ("--card takes
    // ... , not x") and false. *pValue keeps its default when not given.
    bool IntOption(const QCommandLineParser& parser, const QString& strName, int nMin, int nMax,
                   const QString& strTakes, int* pValue, int* pExit);
    // Unless --lossy is given: false with a usage error naming every card,
    // message and character that the card's send mode cannot carry, among
    // the messages a send (bAll false) or an export takes.
    bool RefuseUncarried(const QCommandLineParser& parser, bool bAll, int* pExit);
    // Opens the modem of --modem (or the settings' ModemDevice) with the
    // settings' connection and country code; the SIM's PIN, when it wants
    // one, comes from --pin-file or the desktop's keyring, and is entered at
    // most once. False with the exit code said: a usage error without a
    // device or with a PIN file that is refused, kExitFailed with the
    // modem's own words when it cannot be used.
    bool OpenModem(const QCommandLineParser& parser, CKxModem* pModem, int* pExit);
    // For a send to these cards: when one of them goes by SMS, checks that
    // each such card has a target number, opens the modem (OpenModem) and
    // gives it to the flow with the settings' reply time-out. The flow's
    // questions (how many SMS will go) are printed and answered by --yes.
    // --modem without an SMS card among them is a usage error. False with
    // the exit code said; nothing is sent then.
    bool UseModem(const QCommandLineParser& parser, const QList<CGsmCard*>& cards, CKxModem* pModem,
                  CSendFlow* pFlow, int* pExit);
    // The exit code of a send that its flow declined: without --yes a usage
    // error saying how to confirm, else a failure (the SIM could not take
    // the replies, which was said).
    int Declined(const QCommandLineParser& parser);
    // --project, when given, becomes the project of the call.
    void TakeProject(const QCommandLineParser& parser);

    CCliContext& m_context;
};

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// How one part of a send ended: the whole action, a card, a target or a
// command. NotSent is what a cancel or an earlier failure left untouched.
enum class KxSendOutcome
{
    Sent,
    Failed,
    Cancelled,
    NotSent,
    NoReply // sent by SMS, and no reply came within the time-out
};

// The word a report file uses for an outcome ("sent", "failed", ...), and
// back; false for a word that is none of them.
QString KxSendOutcomeWord(KxSendOutcome outcome);
bool KxSendOutcomeFromWord(const QString& strWord, KxSendOutcome* pOutcome);

// One exchange of a command with the card: what came back and how the link
// read it.
struct CSendAttempt
{
    QByteArray reply;       // the reply bytes as read (empty: no answer)
    int nResultId = 0;      // the link's result id
    QString strResult;      // its text, in the language of the send
    int nElapsedMs = 0;     // from the write to the end of the reply
    bool bAccepted = false; // the link took the reply for a success
    // Sent by SMS: the network's reference of every part, when the SMS went
    // and when the reply came (invalid: none came). Empty on the serial link.
    QList<int> smsReferences;
    QDateTime smsSent;
    QDateTime smsReplied;

    // The reply as the card's 8-bit text, and as hex bytes ("45 3a 30").
    QString ReplyText() const;
    QString ReplyHex() const;
};

// One command for one target: its text, where it comes from (a message's
// name and ID, empty for a settings command) and every attempt; a command
// that fails is tried once more in a message send.
struct CSendCommandRecord
{
    QString strText;
    QString strSource;
    QList<CSendAttempt> attempts;
    KxSendOutcome outcome = KxSendOutcome::NotSent;
};

// One target of a card: a DTU number in the DTU modes, empty (the card on
// the line itself) otherwise.
struct CSendTargetRecord
{
    QString strTarget;
    QList<CSendCommandRecord> commands;
    KxSendOutcome outcome = KxSendOutcome::NotSent;
};

// One card of the action: how it was reached and what it was sent. When the
// card could not be reached, strResult says why and no target was tried.
struct CSendCardRecord
{
    QString strName;
    int nId = 0;
    int nMode = 0;   // the card's send mode, 0..3
    QString strPort; // the port the card (or its DTU) answered on; empty when none
    // The card's outcome in words, in the language of the send: the
    // success text, the card's reply to the failing command, why the port
    // did not open, or the cancel; empty for a card the send never reached.
    QString strResult;
    // The first command the card (at that target) did not take, whole;
    // empty when none failed.
    QString strFailedTarget;
    QString strFailedCommand;
    QList<CSendTargetRecord> targets;
    KxSendOutcome outcome = KxSendOutcome::NotSent;
};

// The record of one send action: the toolbar's send of the whole project,
// a card's message list, or one command of a settings panel. Plain data, so
// that the writers, the store and the window can share it.
class CSendReport
{
public:
    enum class Kind
    {
        Project, // the checked cards and their checked messages
        List,    // one card's message commands
        Command  // one command to one card
    };

    QDateTime m_started;  // local time with its offset
    QDateTime m_finished; // invalid while the action runs
    QString m_strProject; // the project file sent from; empty for an untitled one
    Kind m_kind = Kind::Command;
    KxSendOutcome m_outcome = KxSendOutcome::NotSent;
    QList<CSendCardRecord> m_cards;

    bool IsFinished() const { return m_finished.isValid(); }
    bool IsEmpty() const { return m_cards.isEmpty(); }

    static QString KindWord(Kind kind);
    static bool KindFromWord(const QString& strWord, Kind* pKind);

    // The cards that failed, were cancelled or not sent first (in send
    // order among themselves), then the others: what the user looks for
    // after a send is what did not arrive.
    QList<const CSendCardRecord*> CardsFailuresFirst() const;
};

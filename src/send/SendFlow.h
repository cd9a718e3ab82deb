#pragma once

#include "ProjectSend.h"
#include "SendReport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

class CGsmCard;
class CKxIO;
class CKxModem;

// A send action from its start to its last box: makes the link for each
// card (starting from the port the card was last found on), sends every
// command to every target of the card's send mode through one loop, tells
// the user the outcome in the boxes the program has always shown, and
// records what happened in a report. The toolbar's project send, a card's
// message list and a settings panel's single command are its operations on
// a card.
//
// A flow runs one action. Its report is finished (outcome and end time set)
// before the last box of the action is shown, so a box can offer it.
class CSendFlow
{
public:
    CSendFlow();
    CSendFlow(const CSendFlow&) = delete;
    CSendFlow& operator=(const CSendFlow&) = delete;

    // One command to every target of the card; pReply as CKxIO::SendCmd
    // fills it. 1 when every target accepted it, else 0; 0 without a box
    // for an empty command.
    int SendCommand(CGsmCard& card, const QString& strCmd, int nLength, char* pReply = nullptr,
                    int nReplySize = 0);
    // A list of commands to every target of the card, each failed command
    // tried once more; a null entry is skipped. pSources names each
    // command's message for the failure lines. 1 when every target took
    // every command, else 0.
    int SendCommandList(CGsmCard& card, const QStringList* pList,
                        const QStringList* pSources = nullptr);
    // The project send (see ProjectSend.h); the caller says kSendDoneText
    // on Sent.
    KxProjectSend SendCheckedCards(const QList<CGsmCard*>& cards);

    // The modem that sends the commands of SMS cards, and how long a card's
    // reply SMS is awaited. Not owned; without one an SMS card fails and its
    // box says a modem is needed.
    void SetModem(CKxModem* pModem, int nTimeoutMs);
    // Whether any checked card of the list is sent by SMS.
    static bool AnySmsCard(const QList<CGsmCard*>& cards);
    // The last action sent nothing because the SMS it would send were not
    // confirmed, or the modem's SIM could not take the replies.
    bool WasDeclined() const { return m_bDeclined; }

    // Stops the action after the exchange under way, as the progress
    // display's Cancel does. Only touches atomics, so a signal handler may
    // call it.
    void RequestCancel();

    // The record of the action; empty when nothing was tried (an empty
    // command, no list, nothing checked).
    const CSendReport& GetReport() const { return m_report; }

private:
    struct Box
    {
        QString strText;
        bool bError = false;
    };

    // Opens the card's link, runs the loop over its targets and commands,
    // closes the link. Fills pRecord and the box the user is to see, and
    // returns whether every target took everything. bList: the message
    // list's rules (a retry per command, its failure lines); otherwise the
    // single command's.
    bool SendToCard(CGsmCard& card, const QStringList& commands, const QStringList& sources,
                    bool bList, char* pReply, int nReplySize, CSendCardRecord* pRecord, Box* pBox);
    // The SMS path of SendToCard.
    bool SendToCardBySms(const CGsmCard& card, const QStringList& commands,
                         const QStringList& sources, bool bList, CSendCardRecord* pRecord,
                         Box* pBox);
    // Before SMS go out: a full SIM inbox is told (and nothing sent), a SIM
    // number the cards are not bound to is said, then the user confirms
    // how many SMS will go. False when nothing is to be sent.
    bool ConfirmSms(const QList<const CGsmCard*>& cards, const QList<QStringList>& commands);
    void Begin(CSendReport::Kind kind, const CGsmCard& card);
    void Finish(KxSendOutcome outcome);
    static void Show(const Box& box);

    CSendReport m_report;
    std::atomic<bool> m_bCancelRequested{false};
    std::atomic<CKxIO*> m_pLink{nullptr}; // the link of the card under way
    CKxModem* m_pModem = nullptr;
    int m_nModemTimeoutMs = 0;
    bool m_bDeclined = false;
};

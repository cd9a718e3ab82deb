#pragma once

#include "ObjectData/ProjectSend.h"
#include "ObjectData/SendReport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

class CGsmCard;
class CKxIO;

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
    void Begin(CSendReport::Kind kind, const CGsmCard& card);
    void Finish(KxSendOutcome outcome);
    static void Show(const Box& box);

    CSendReport m_report;
    std::atomic<bool> m_bCancelRequested{false};
    std::atomic<CKxIO*> m_pLink{nullptr}; // the link of the card under way
};

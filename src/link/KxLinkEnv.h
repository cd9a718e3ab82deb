#pragma once

#include "KxMsgBox.h"
#include "KxPort.h"
#include "KxPortList.h"
#include "KxSendProgress.h"

class CKxClock;

// What the link and the message boxes take from the world around them: the
// clock its pauses and time-outs run on, how long it waits for a reply, the
// serial ports it opens, the list of ports it searches, where its progress
// goes, and who shows a message or answers a question. The program builds one at start (the GUI
// with real boxes, the command-line tool with printed records), each test builds its own, and a
// send in the GUI wraps the one in use for its duration. A member left empty means the real thing.
class CKxLinkEnv
{
public:
    CKxClock* pClock = nullptr; // null: the real clock; not owned
    KxPortFactory fnMakePort;   // empty: real serial ports
    KxPortLister fnListPorts;   // empty: the system's ports
    // The base reply time-out in ms (the TIME setting); a DTU is given ten
    // times as long.
    int nReplyTimeMs = 0;
    KxSendProgressFn fnProgress; // empty: nobody watches
    KxMsgSink fnMessage;         // empty: the debug output
    KxAskSink fnAsk;             // empty: nobody answers, so no

    // The environment in use: that of the innermost CUse alive, or the
    // real things when none is.
    static const CKxLinkEnv& Current();

    class CUse;
};

// Puts an environment in use for its own lifetime and then the one before it
// again. Uses nest and must end in reverse order, as scopes do.
class CKxLinkEnv::CUse
{
public:
    explicit CUse(CKxLinkEnv env);
    ~CUse();
    CUse(const CUse&) = delete;
    CUse& operator=(const CUse&) = delete;

private:
    CKxLinkEnv m_env;
    const CKxLinkEnv* m_pPrev;
};

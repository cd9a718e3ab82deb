#pragma once

#include <QtGlobal>

class CKxClockTimer;

// The clock and the waits of the device link, and the time of the GUI's
// settling delays. Every fixed pause and every reply time-out of an exchange
// and every CKxClockTimer goes through the clock of the link environment, so
// that tests can run on virtual time and the GUI can keep its window painting
// (and offer Cancel) while a send action waits.
class CKxClock
{
public:
    CKxClock();
    virtual ~CKxClock();

    // Milliseconds since a fixed moment; wraps around like a 32-bit tick
    // count, so compare two readings by their unsigned difference.
    virtual quint32 GetTickCount();

    // Waits nMs milliseconds. Returns false when the user has cancelled the
    // action in progress (the wait may then end early). Sleep(0) waits for
    // nothing: it only lets pending events be handled and reports whether the
    // action was cancelled.
    virtual bool Sleep(int nMs);
    // Lets nMs milliseconds pass while the event loop keeps running, so a
    // window paints and its Cancel button answers; 0 handles the pending
    // events once. The real clock runs a nested event loop for that long.
    virtual void PassWithEvents(int nMs);

    // Runs a timer: it fires once, nMs from now. The real clock uses a
    // QTimer; a test clock fires it when the test moves its time on.
    virtual void StartTimer(CKxClockTimer& timer, int nMs);
    virtual void StopTimer(CKxClockTimer& timer);
};

// The clock of the link environment in use (CKxLinkEnv); never null.
CKxClock* KxClock();

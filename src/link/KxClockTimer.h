#pragma once

#include <functional>
#include <memory>

class CKxClock;
class QTimer;

// A restartable single-shot timer on the clock of the link environment in
// use: the GUI's settling delays (a zone window snapping to its grid, a typed
// screen size taking effect). On the real clock it is a QTimer on the event
// loop; on a test clock it fires when the test moves the time on, so tests
// need not wait in real time.
class CKxClockTimer
{
public:
    explicit CKxClockTimer(std::function<void()> fnFire);
    ~CKxClockTimer();
    CKxClockTimer(const CKxClockTimer&) = delete;
    CKxClockTimer& operator=(const CKxClockTimer&) = delete;

    // Fires once nMs from now; a running timer starts over.
    void Start(int nMs);
    void Stop();
    bool IsActive() const { return m_pClock != nullptr; }

    // What the clock calls when the time has come: stops the timer, then
    // runs its action.
    void Fire();
    // The clock the timer runs on is going away: the timer stops without
    // firing.
    void Forget();

    // The QTimer the real clock runs it on, made on first use.
    QTimer& RealTimer();

private:
    std::function<void()> m_fnFire;
    CKxClock* m_pClock = nullptr; // the clock it runs on while active
    std::unique_ptr<QTimer> m_pRealTimer;
};

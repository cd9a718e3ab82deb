/*
 * Provides the real clock of the link. It keeps a process-wide tick count, blocks the thread for a
 * sleep, waits while pumping the event loop, and runs each CKxClockTimer on that timer's own
 * QTimer. KxClock returns the clock set in the current CKxLinkEnv and falls back to a static real
 * clock made on first use.
 */
#include "KxClock.h"

#include "KxClockTimer.h"
#include "KxLinkEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace
{
CKxClock& RealClock()
{
    static CKxClock s_clock;
    return s_clock;
}

} // namespace

CKxClock::CKxClock() = default;
CKxClock::~CKxClock() = default;

quint32 CKxClock::GetTickCount()
{
    // Started on the first call, so readings count from then; the quint32 cast wraps after 2^32
    // ms, about 49.7 days.
    static QElapsedTimer s_timer;
    if (!s_timer.isValid())
        s_timer.start();
    return quint32(s_timer.elapsed());
}

bool CKxClock::Sleep(int nMs)
{
    if (nMs > 0)
        QThread::msleep(ulong(nMs));
    // Blocks the thread and never reports a cancel.
    return true;
}

void CKxClock::PassWithEvents(int nMs)
{
    if (nMs <= 0)
    {
        QCoreApplication::processEvents();
        return;
    }
    // A nested loop rather than a blocking sleep: the window repaints and
    // its buttons answer while the time passes.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(nMs);
    // Returns once the single-shot timer quits the loop.
    loop.exec();
}

void CKxClock::StartTimer(CKxClockTimer& timer, int nMs)
{
    timer.RealTimer().start(nMs);
}

void CKxClock::StopTimer(CKxClockTimer& timer)
{
    timer.RealTimer().stop();
}

CKxClock* KxClock()
{
    CKxClock* pClock = CKxLinkEnv::Current().pClock;
    return pClock ? pClock : &RealClock();
}

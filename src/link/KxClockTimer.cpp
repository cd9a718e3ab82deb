#include "KxClockTimer.h"

#include "KxClock.h"

#include <QTimer>

CKxClockTimer::CKxClockTimer(std::function<void()> fnFire) : m_fnFire(std::move(fnFire)) {}

CKxClockTimer::~CKxClockTimer()
{
    Stop();
}

void CKxClockTimer::Start(int nMs)
{
    Stop();
    // The clock is taken when the timer starts: the environment in use then
    // is the one it belongs to, even if another is put in use meanwhile.
    m_pClock = KxClock();
    m_pClock->StartTimer(*this, nMs);
}

void CKxClockTimer::Stop()
{
    if (!m_pClock)
        return;
    CKxClock* pClock = m_pClock;
    m_pClock = nullptr;
    pClock->StopTimer(*this);
}

void CKxClockTimer::Fire()
{
    Stop();
    if (m_fnFire)
        m_fnFire();
}

void CKxClockTimer::Forget()
{
    m_pClock = nullptr;
}

QTimer& CKxClockTimer::RealTimer()
{
    if (!m_pRealTimer)
    {
        m_pRealTimer = std::make_unique<QTimer>();
        m_pRealTimer->setSingleShot(true);
        QObject::connect(m_pRealTimer.get(), &QTimer::timeout, [this] { Fire(); });
    }
    return *m_pRealTimer;
}

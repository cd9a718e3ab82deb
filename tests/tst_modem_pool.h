#pragma once

// Simulated modems opened ahead, all at once. Opening a modem costs
// libgammu's driver about four seconds, nearly all of them spent sleeping
// between its start-up commands, so a test that needs several modems set up
// differently has them opened side by side, each in a thread of its own,
// and each case takes the one made for it, waiting only for what is not
// ready yet. A case that takes a modem nobody prepared gets it opened there
// and then, so a forgotten Prepare costs time, never a result.

#include "KxModem.h"
#include "tst_sim_process.h"

#include <QThread>

#include <map>
#include <memory>

// One simulator, the modem opened on it and what the open gave.
struct COpenedModem
{
    CSimProcess sim;
    CKxModem modem; // after sim: closed before the simulator stops
    bool bStarted = false;
    bool bOpen = false;
    int nPinAsked = 0; // how often the open asked for the PIN
};

class CModemPool
{
public:
    CModemPool() = default;
    ~CModemPool() { Clear(); }
    CModemPool(const CModemPool&) = delete;
    CModemPool& operator=(const CModemPool&) = delete;

    // Starts kxgsm-sim --modem with these options and opens the modem on it
    // in the background. bPin: the open is given strPin when it asks for one
    // (empty: none at hand); otherwise it has no PIN source at all.
    void Prepare(const QStringList& options, bool bPin = false, const QString& strPin = QString())
    {
        const QString strKey = Key(options, bPin, strPin);
        if (m_pending.count(strKey))
            return;
        auto pOpened = std::make_shared<COpenedModem>();
        // The simulator's process belongs to this thread; only the open moves.
        pOpened->bStarted = pOpened->sim.Start(
            QStringList{QStringLiteral("--modem"), pOpened->sim.LinkPath()} + options);
        // A QThread, not a bare thread: the serial port's probe wants Qt's
        // event dispatcher in the thread it runs in.
        std::unique_ptr<QThread> pThread(
            QThread::create([pOpened, bPin, strPin] { Open(pOpened.get(), bPin, strPin); }));
        pThread->start();
        m_pending.emplace(strKey, Pending{pOpened, std::move(pThread)});
    }

    // The modem prepared with these options, once its open is over; opened
    // here when it was not prepared. Each is taken once.
    std::shared_ptr<COpenedModem> Take(const QStringList& options, bool bPin = false,
                                       const QString& strPin = QString())
    {
        const QString strKey = Key(options, bPin, strPin);
        if (!m_pending.count(strKey))
            Prepare(options, bPin, strPin);
        const auto it = m_pending.find(strKey);
        it->second.pThread->wait();
        const std::shared_ptr<COpenedModem> pOpened = it->second.pOpened;
        m_pending.erase(it);
        return pOpened;
    }

    // Waits for the opens nobody took and lets them go.
    void Clear()
    {
        for (auto& pending : m_pending)
            pending.second.pThread->wait();
        m_pending.clear();
    }

private:
    static QString Key(const QStringList& options, bool bPin, const QString& strPin)
    {
        return options.join(u'\x1f') + (bPin ? QStringLiteral("\x1epin:") + strPin : QString());
    }

    static void Open(COpenedModem* pOpened, bool bPin, const QString& strPin)
    {
        if (!pOpened->bStarted)
            return;
        CKxModem::PinSource fnPin;
        if (bPin)
            fnPin = [pOpened, strPin]
            {
                ++pOpened->nPinAsked;
                return strPin;
            };
        pOpened->bOpen = pOpened->modem.Open(pOpened->sim.LinkPath(), QStringLiteral("at"), fnPin);
    }

    struct Pending
    {
        std::shared_ptr<COpenedModem> pOpened;
        std::unique_ptr<QThread> pThread;
    };
    std::map<QString, Pending> m_pending;
};

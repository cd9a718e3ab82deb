#pragma once

// A second program that holds a project, for the tests of what the other
// one may then do: the test program itself, started again with
// KX_TEST_HOLD_LOCK naming the project, takes the project's lock as the GUI
// does, says "locked", and keeps it until it is stopped. Its main() calls
// KxTestHoldLockIfAsked() first.

#include "ProjectLock.h"

#include <QCoreApplication>
#include <QProcess>
#include <QString>

#include <cstdio>

inline const char kKxTestHoldLock[] = "KX_TEST_HOLD_LOCK";

// In the started copy: holds the lock until stdin closes, and returns the
// exit code; -1 in the test itself (nothing asked).
inline int KxTestHoldLockIfAsked()
{
    const QString strProject = qEnvironmentVariable(kKxTestHoldLock);
    if (strProject.isEmpty())
        return -1;
    CProjectLock lock;
    if (lock.Lock(strProject) != CProjectLock::Locked)
        return 1;
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    // Until the test closes the line (or dies, which closes it too).
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, stdin))
    {
    }
    return 0;
}

// The holder seen from the test: Start() returns once the lock is held.
class CKxLockHolder
{
public:
    ~CKxLockHolder() { Stop(); }

    bool Start(const QString& strProject)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kKxTestHoldLock), strProject);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), {});
        return m_process.waitForReadyRead(30000) &&
               m_process.readLine().trimmed() == QByteArray("locked");
    }
    qint64 Pid() const { return m_process.processId(); }
    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
};

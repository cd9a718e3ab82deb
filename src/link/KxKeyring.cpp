#include "KxKeyring.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <memory>

namespace
{
// A keyring that asks the user to unlock it waits for the user; one that
// never answers is given up on after this long.
const int kAnswerMs = 120000;

// Runs the job to its end (or the time above) and says how it went.
CKxKeyring::Result RunJob(std::unique_ptr<QKeychain::Job> pJob, QString* pstrError,
                          QString* pstrValue = nullptr)
{
    if (!QCoreApplication::instance())
    {
        *pstrError = QStringLiteral("no application object");
        return CKxKeyring::Result::NoKeyring;
    }
    QEventLoop loop;
    bool bDone = false;
    QObject::connect(pJob.get(), &QKeychain::Job::finished, &loop,
                     [&]()
                     {
                         bDone = true;
                         loop.quit();
                     });
    QTimer::singleShot(kAnswerMs, &loop, &QEventLoop::quit);
    pJob->setAutoDelete(false);
    pJob->start();
    if (!bDone)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!bDone)
    {
        // It may still answer; it then frees itself.
        pJob->setAutoDelete(true);
        pJob.release();
        *pstrError = QStringLiteral("the keyring did not answer");
        return CKxKeyring::Result::Failed;
    }
    *pstrError = pJob->errorString();
    switch (pJob->error())
    {
    case QKeychain::NoError:
        pstrError->clear();
        if (pstrValue)
            if (auto* pRead = qobject_cast<QKeychain::ReadPasswordJob*>(pJob.get()))
                *pstrValue = pRead->textData();
        return CKxKeyring::Result::Ok;
    case QKeychain::EntryNotFound:
        return CKxKeyring::Result::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return CKxKeyring::Result::NoKeyring;
    default:
        return CKxKeyring::Result::Failed;
    }
}
} // namespace

CKxKeyring::CKxKeyring(const QString& strService) : m_strService(strService) {}

bool CKxKeyring::Reachable()
{
    // Without an address, or the user's bus socket, the bus library would
    // start a bus of its own just to find no keyring on it.
    const QString strRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        (strRuntime.isEmpty() || !QFileInfo::exists(QDir(strRuntime).filePath("bus"))))
        return false;
    return QDBusConnection::sessionBus().isConnected();
}

CKxKeyring::Result CKxKeyring::Read(const QString& strKey, QString* pstrValue)
{
    pstrValue->clear();
    if (!Reachable())
        return Result::NoKeyring;
    auto pJob = std::make_unique<QKeychain::ReadPasswordJob>(m_strService);
    pJob->setKey(strKey);
    return RunJob(std::move(pJob), &m_strError, pstrValue);
}

CKxKeyring::Result CKxKeyring::Write(const QString& strKey, const QString& strValue)
{
    if (!Reachable())
        return Result::NoKeyring;
    auto pJob = std::make_unique<QKeychain::WritePasswordJob>(m_strService);
    pJob->setKey(strKey);
    pJob->setTextData(strValue);
    return RunJob(std::move(pJob), &m_strError);
}

CKxKeyring::Result CKxKeyring::Remove(const QString& strKey)
{
    if (!Reachable())
        return Result::NoKeyring;
    auto pJob = std::make_unique<QKeychain::DeletePasswordJob>(m_strService);
    pJob->setKey(strKey);
    return RunJob(std::move(pJob), &m_strError);
}

#include "ProjectLock.h"

#include "KxLinkText.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>

namespace
{
QString AbsolutePath(const QString& strPath)
{
    return QFileInfo(strPath).absoluteFilePath();
}
} // namespace

CProjectLock::CProjectLock() = default;

CProjectLock::~CProjectLock() = default;

CProjectLock::CProjectLock(CProjectLock&&) noexcept = default;

CProjectLock& CProjectLock::operator=(CProjectLock&&) noexcept = default;

QString CProjectLock::LockPathFor(const QString& strProjectPath)
{
    const QFileInfo project(strProjectPath);
    return QDir(project.absolutePath())
        .filePath(u'.' + project.fileName() + QStringLiteral(".lock"));
}

CProjectLock::Result CProjectLock::Lock(const QString& strProjectPath)
{
    Unlock();
    m_strHolder.clear();
    m_strReason.clear();
    const QString strLockPath = LockPathFor(strProjectPath);
    auto pLock = std::make_unique<QLockFile>(strLockPath);
    // A project stays open for hours: only a dead holder makes a lock stale.
    pLock->setStaleLockTime(0);
    errno = 0;
    const bool bLocked = pLock->tryLock(0);
    // The system's own reason (a full disk) is all QLockFile leaves of why
    // its file could not be written.
    const int nErrno = errno;
    if (bLocked)
    {
        m_pLock = std::move(pLock);
        m_strPath = AbsolutePath(strProjectPath);
        return Locked;
    }
    if (pLock->error() != QLockFile::LockFailedError)
    {
        // Said in words the user can act on: QLockFile keeps no reason.
        const QString strDir = QDir::toNativeSeparators(QFileInfo(strLockPath).absolutePath());
        if (!QFileInfo(strDir).isDir())
            m_strReason = QStringLiteral("the folder %1 does not exist").arg(strDir);
        else if (pLock->error() == QLockFile::PermissionError)
            m_strReason = QStringLiteral("the folder %1 cannot be written").arg(strDir);
        else
            m_strReason = QStringLiteral("the lock file %1 cannot be made")
                              .arg(QDir::toNativeSeparators(strLockPath));
        if (nErrno != 0 && QFileInfo(strDir).isDir())
            m_strReason += QStringLiteral(" (") + qt_error_string(nErrno) + u')';
        return NotPossible;
    }
    qint64 nPid = 0;
    QString strHost, strApp;
    if (pLock->getLockInfo(&nPid, &strHost, &strApp))
        m_strHolder = KxLinkString(KX_STR_LOCK_HOLDER)
                          .arg(QFileInfo(strApp).fileName())
                          .arg(nPid)
                          .arg(strHost);
    else
        m_strHolder = QStringLiteral("another program");
    return HeldByOther;
}

void CProjectLock::Unlock()
{
    m_pLock.reset(); // unlocks
    m_strPath.clear();
}

bool CProjectLock::IsLocked() const
{
    return m_pLock && m_pLock->isLocked();
}

bool CProjectLock::Holds(const QString& strProjectPath) const
{
    return IsLocked() && m_strPath == AbsolutePath(strProjectPath);
}

bool CProjectLock::IsHeldByOther(const QString& strProjectPath, QString* pHolder)
{
    // No lock file, no holder; one left by a program that died is cleared
    // away by the attempt.
    if (!QFileInfo::exists(LockPathFor(strProjectPath)))
        return false;
    CProjectLock probe;
    if (probe.Lock(strProjectPath) != HeldByOther)
        return false;
    if (pHolder)
        *pHolder = probe.Holder();
    return true;
}

/*
 * Guards a project with a QLockFile placed beside it. Lock first drops any lock this object holds,
 * then tries the project's lock once without waiting and keeps it on success. When another program
 * holds it, Lock records who that is for Holder(). Unlock and the destructor release the lock by
 * destroying the QLockFile.
 */
#include "ObjectData/ProjectLock.h"

#include "Pub/KxLinkText.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

CProjectLock::CProjectLock() = default;

CProjectLock::~CProjectLock() = default;

QString CProjectLock::LockPathFor(const QString& strProjectPath)
{
    const QFileInfo project(strProjectPath);
    // Example: "/home/a/shop.gsmprj" gives "/home/a/.shop.gsmprj.lock". A relative path is first
    // resolved against the current directory.
    return QDir(project.absolutePath())
        .filePath(u'.' + project.fileName() + QStringLiteral(".lock"));
}

CProjectLock::Result CProjectLock::Lock(const QString& strProjectPath)
{
    // Releasing first means that locking the project already held does not find this object's own
    // lock file in the way.
    Unlock();
    // Cleared so that a holder text from an earlier attempt is not shown after a later result.
    m_strHolder.clear();
    auto pLock = std::make_unique<QLockFile>(LockPathFor(strProjectPath));
    // A project stays open for hours: only a dead holder makes a lock stale.
    pLock->setStaleLockTime(0);
    if (pLock->tryLock(0))
    {
        m_pLock = std::move(pLock);
        return Locked;
    }
    // Any error other than a lock held by someone else, such as one about permissions, means no
    // lock file can be made there.
    if (pLock->error() != QLockFile::LockFailedError)
        return NotPossible;
    qint64 nPid = 0;
    QString strHost, strApp;
    // If the lock info cannot be read, the result is still HeldByOther but Holder() stays empty.
    if (pLock->getLockInfo(&nPid, &strHost, &strApp))
        m_strHolder = KxLinkString(KX_STR_LOCK_HOLDER)
                          .arg(QFileInfo(strApp).fileName())
                          .arg(nPid)
                          .arg(strHost);
    return HeldByOther;
}

void CProjectLock::Unlock()
{
    m_pLock.reset(); // unlocks
}

bool CProjectLock::IsLocked() const
{
    // True only while a QLockFile is held and it still reports the lock as taken.
    return m_pLock && m_pLock->isLocked();
}

#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Keeps two running programs (either command set, the GUI or the tool) from
// writing the same project: a lock file beside the project, held while it is
// open. The lock of a program that died is taken over. Nothing writes a
// project without holding its lock.
class CProjectLock
{
public:
    enum Result
    {
        Locked,      // this program holds the project
        HeldByOther, // another running program has it open; see Holder()
        NotPossible  // no lock file can be made there (yet); see Reason()
    };

    CProjectLock();
    ~CProjectLock();
    CProjectLock(CProjectLock&&) noexcept;
    // Releases the lock held, then holds the other's.
    CProjectLock& operator=(CProjectLock&&) noexcept;
    CProjectLock(const CProjectLock&) = delete;
    CProjectLock& operator=(const CProjectLock&) = delete;

    // Releases any lock held, then tries the project's.
    Result Lock(const QString& strProjectPath);
    void Unlock();
    bool IsLocked() const;
    // Whether this object holds the lock of that project.
    bool Holds(const QString& strProjectPath) const;

    // Who holds the project after HeldByOther: "program (pid N) on host",
    // or "another program" when the lock file does not say.
    const QString& Holder() const { return m_strHolder; }
    // Why no lock could be made after NotPossible.
    const QString& Reason() const { return m_strReason; }

    // Whether another running program holds the project, without leaving a
    // lock file behind (for a file that is only checked, never written);
    // *pHolder names it.
    static bool IsHeldByOther(const QString& strProjectPath, QString* pHolder);

    // ".<name>.lock" beside the project.
    static QString LockPathFor(const QString& strProjectPath);

private:
    std::unique_ptr<QLockFile> m_pLock;
    QString m_strPath; // the project whose lock is held
    QString m_strHolder;
    QString m_strReason;
};

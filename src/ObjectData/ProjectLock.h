#pragma once

#include <QString>

#include <memory>

class QLockFile;

// Keeps two running programs (either command set) from writing the same
// project: a lock file beside the project, held while it is open. The lock
// of a program that died is taken over.
class CProjectLock
{
public:
    enum Result
    {
        Locked,      // this program holds the project
        HeldByOther, // another running program has it open; see Holder()
        NotPossible  // the folder takes no lock file (the project cannot be saved there either)
    };

    CProjectLock();
    ~CProjectLock();
    CProjectLock(const CProjectLock&) = delete;
    CProjectLock& operator=(const CProjectLock&) = delete;

    // Releases any lock held, then tries the project's.
    Result Lock(const QString& strProjectPath);
    void Unlock();
    bool IsLocked() const;

    // Who holds the project after HeldByOther: "program (pid N) on host".
    const QString& Holder() const { return m_strHolder; }

    // ".<name>.lock" beside the project.
    static QString LockPathFor(const QString& strProjectPath);

private:
    std::unique_ptr<QLockFile> m_pLock;
    QString m_strHolder;
};

/*
 * Helpers that every fuzz harness includes. CFuzzScratch owns a temporary folder that deletes
 * itself with the object, and Path() names files inside it. FuzzWrite and FUZZ_REQUIRE stop the
 * process with abort() when something fails, so that libFuzzer records the input as a crash.
 * FuzzRead instead hands back an empty array when the file cannot be opened.
 */
#pragma once

// What every harness shares: a private folder for the files the program's
// readers take by path, and a loud stop for a broken promise (libFuzzer
// keeps the input that made the harness abort).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

class CFuzzScratch
{
public:
    CFuzzScratch() { m_dir.setAutoRemove(true); }
    QString Path(const QString& strName) const { return m_dir.filePath(strName); }
    const QTemporaryDir& Dir() const { return m_dir; }

private:
    QTemporaryDir m_dir;
};

inline void FuzzWrite(const QString& strPath, const QByteArray& bytes)
{
    QFile file(strPath);
    // A short write counts as a failure as well: anything other than all of the bytes aborts.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(strPath));
        std::abort();
    }
}

inline QByteArray FuzzRead(const QString& strPath)
{
    QFile file(strPath);
    // A file that cannot be opened reads as empty, so callers that compare reads see a mismatch
    // rather than a stop.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The do/while wrapper lets the macro stand as one statement after an unbraced if. #cond prints
// the failed expression beside the message.
#define FUZZ_REQUIRE(cond, what)                                                                   \
    do                                                                                             \
    {                                                                                              \
        if (!(cond))                                                                               \
        {                                                                                          \
            std::fprintf(stderr, "fuzz: %s (%s)\n", what, #cond);                                  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

#pragma once

// A real small file system for the tests of a full disk: a tmpfs mounted on
// a temporary folder for the life of the object, which a test fills before
// it writes. A failing device stands in for a disk only as far as we
// thought of it; this one fails as the system does.
//
// Mounting needs root. Where it is refused, IsMounted() is false and Why()
// says why, for the test to skip with (KX_TEST_NEED_TMPFS).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class CKxTestTmpfs
{
public:
    explicit CKxTestTmpfs(int nKiB = 64)
    {
        if (!m_dir.isValid())
        {
            m_strWhy = QStringLiteral("no temporary folder for the tmpfs");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(nKiB) + 'k';
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                    options.constData()) != 0)
        {
            m_strWhy = QStringLiteral("cannot mount a tmpfs on %1: %2 (the full-disk tests need "
                                      "root)")
                           .arg(m_dir.path(), QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_bMounted = true;
    }
    ~CKxTestTmpfs()
    {
        if (m_bMounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    CKxTestTmpfs(const CKxTestTmpfs&) = delete;
    CKxTestTmpfs& operator=(const CKxTestTmpfs&) = delete;

    bool IsMounted() const { return m_bMounted; }
    const QString& Why() const { return m_strWhy; }
    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString& strName) const { return m_dir.filePath(strName); }

    // Fills the file system to the last byte, then gives nLeft bytes back
    // (in whole pages, as tmpfs counts): a write larger than that starts and
    // then fails with "No space left on device". False when it would not fill.
    bool Fill(qint64 nLeft = 0)
    {
        QFile filler(FilePath(QString::fromLatin1(kFiller)));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray chunk(4096, 'f');
        while (filler.write(chunk) == chunk.size())
        {
        }
        const qint64 nPage = 4096;
        const qint64 nGiven = qMin(filler.size(), (nLeft / nPage) * nPage);
        return filler.resize(filler.size() - nGiven);
    }
    // Room again, for a write that must now succeed.
    bool Empty() { return QFile::remove(FilePath(QString::fromLatin1(kFiller))); }

    // The files a test left there, the filler not counted.
    QStringList Files() const
    {
        QStringList files =
            QDir(Path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        files.removeAll(QString::fromLatin1(kFiller));
        return files;
    }

private:
    static constexpr char kFiller[] = ".filler";
    QTemporaryDir m_dir;
    bool m_bMounted = false;
    QString m_strWhy;
};

// Ends the test as skipped, with the reason, where the tmpfs is not there.
#define KX_TEST_NEED_TMPFS(fs)                                                                     \
    do                                                                                             \
    {                                                                                              \
        if (!(fs).IsMounted())                                                                     \
            QSKIP(qPrintable((fs).Why()));                                                         \
    } while (0)

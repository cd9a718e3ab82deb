#pragma once

// A folder made really read-only for the life of the object: bound onto
// itself and the binding remounted read-only, so a write there fails with
// "Read-only file system" for root too (the tests run as root, who ignores
// the mode bits). What is in the folder stays readable and runnable; put it
// there before. With bReadOnly false the folder is left as it is, for the
// rows of a test that want it writable.
//
// Mounting needs root. Where it is refused, Why() says why, for the test to
// skip with (KX_TEST_NEED_READONLY).

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

class CKxTestReadOnlyDir
{
public:
    explicit CKxTestReadOnlyDir(const QString& strDir, bool bReadOnly = true)
        : m_path(QFile::encodeName(strDir))
    {
        if (!bReadOnly)
            return;
        if (::mount(m_path.constData(), m_path.constData(), nullptr, MS_BIND, nullptr) != 0)
        {
            m_strWhy = Refused(QStringLiteral("cannot bind %1 onto itself"));
            return;
        }
        if (::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                    nullptr) != 0)
        {
            m_strWhy = Refused(QStringLiteral("cannot make %1 read-only"));
            ::umount2(m_path.constData(), MNT_DETACH);
            return;
        }
        m_bMounted = true;
    }
    ~CKxTestReadOnlyDir()
    {
        if (m_bMounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    CKxTestReadOnlyDir(const CKxTestReadOnlyDir&) = delete;
    CKxTestReadOnlyDir& operator=(const CKxTestReadOnlyDir&) = delete;

    bool IsMounted() const { return m_bMounted; }
    // Why the folder could not be made read-only; empty when it was, or
    // when that was not asked for.
    const QString& Why() const { return m_strWhy; }

private:
    QString Refused(const QString& strWhat) const
    {
        const QString strError = QString::fromLocal8Bit(std::strerror(errno));
        return strWhat.arg(QFile::decodeName(m_path)) + QStringLiteral(": ") + strError +
               QStringLiteral(" (a read-only folder needs root)");
    }

    QByteArray m_path;
    bool m_bMounted = false;
    QString m_strWhy;
};

// Ends the test as skipped, with the reason, where the folder could not be
// made read-only.
#define KX_TEST_NEED_READONLY(dir)                                                                 \
    do                                                                                             \
    {                                                                                              \
        if (!(dir).Why().isEmpty())                                                                \
            QSKIP(qPrintable((dir).Why()));                                                        \
    } while (0)

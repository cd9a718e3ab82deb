#include "KxFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The file classes sometimes have no words for a failed rename or a short
// write; the system's own reason is more use to the person who has to fix
// the folder or free the disk.
QString ReasonOf(const QString& strDeviceReason, int nErrno)
{
    QString strReason = strDeviceReason;
    if ((strReason.isEmpty() || strReason == QLatin1String("Unknown error")) && nErrno != 0)
        strReason = qt_error_string(nErrno); // as the file classes say it, translated
    if (strReason.isEmpty())
        strReason = QStringLiteral("Unknown error");
    return strReason;
}

bool HasReason(const QString& strReason)
{
    return !strReason.isEmpty() && strReason != QLatin1String("Unknown error");
}

// What the content writes goes through this: a write is taken whole or
// fails with the reason of the device below. A file on a nearly full disk
// takes part of a write and says nothing; the next go then gets the
// system's "No space left on device", which the user should read.
class CWholeWrites : public QIODevice
{
public:
    explicit CWholeWrites(QIODevice& target) : m_target(target)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    // A write failed, even if the content went on as if it had not.
    bool Failed() const { return m_bFailed; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* pData, qint64 nSize) override
    {
        qint64 nDone = 0;
        while (nDone < nSize)
        {
            const qint64 n = m_target.write(pData + nDone, nSize - nDone);
            if (n <= 0)
            {
                setErrorString(m_target.errorString());
                m_bFailed = true;
                return -1;
            }
            nDone += n;
        }
        return nDone;
    }

private:
    QIODevice& m_target;
    bool m_bFailed = false;
};

// A device of the caller's may hold bytes back; they go on now, and a device
// that cannot pass them on failed as a full disk would.
bool PassOnHeldBytes(QIODevice& device)
{
    for (qint64 nHeld = device.bytesToWrite(); nHeld > 0;)
    {
        if (!device.waitForBytesWritten(-1))
            return false;
        const qint64 nLeft = device.bytesToWrite();
        if (nLeft >= nHeld)
            return false; // no way forward
        nHeld = nLeft;
    }
    return true;
}

// A save puts a new file in place of the old one. The new one keeps the old
// one's mode, so a project made read-only or shared with a group stays so,
// and its owner where the system lets us (a save as root must not hand a
// user's project to root).
bool KeepModeAndOwner(int nFd, const QString& strPath, QString* pstrReason)
{
    struct stat st;
    if (::stat(QFile::encodeName(strPath).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return true; // a new file: the usual mode
    if (::fchown(nFd, st.st_uid, st.st_gid) != 0)
    {
        // At least the group, if we are in it; when not, the file is ours.
        [[maybe_unused]] const int nGroup = ::fchown(nFd, uid_t(-1), st.st_gid);
    }
    if (::fchmod(nFd, st.st_mode & 07777) != 0)
    {
        *pstrReason = qt_error_string(errno);
        return false;
    }
    return true;
}
} // namespace

CKxFileWriter::CKxFileWriter(const QString& strPath) : m_strPath(strPath) {}

CKxFileWriter::~CKxFileWriter() = default;

bool CKxFileWriter::Write(const QByteArray& bytes)
{
    return Write([&bytes](QIODevice& device, QString*)
                 { return device.write(bytes) == bytes.size(); });
}

bool CKxFileWriter::Write(const Content& content)
{
    m_strReason.clear();
    QSaveFile file(m_strPath);
    errno = 0;
    // Unbuffered: the disk refuses a write when it is made, where it is
    // checked. A buffered file fails only in the flush of commit(), which
    // then puts the short temporary file in place all the same.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    {
        // Qt says "Existing file ... is not writable" or only "Permission
        // denied"; which of file and folder is in the way is what helps.
        const int nErrno = errno;
        m_strReason = WhyNotWritable(m_strPath);
        if (m_strReason.isEmpty())
            m_strReason = ReasonOf(file.errorString(), nErrno);
        return false;
    }
    const auto fail = [&](const QString& strReason, int nErrno)
    {
        m_strReason = ReasonOf(HasReason(strReason) ? strReason : file.errorString(), nErrno);
        file.cancelWriting();
        return false;
    };

    std::unique_ptr<QIODevice> pFilter;
    if (m_filter)
        pFilter = m_filter(file);
    CWholeWrites device(pFilter ? *pFilter : static_cast<QIODevice&>(file));

    QString strContentReason;
    errno = 0;
    const bool bWritten = content && content(device, &strContentReason) && !device.Failed();
    if (!bWritten)
    {
        const int nErrno = errno;
        return fail(HasReason(strContentReason) ? strContentReason : device.errorString(), nErrno);
    }
    errno = 0;
    if (pFilter && !PassOnHeldBytes(*pFilter))
        return fail(pFilter->errorString(), errno);
    pFilter.reset();

    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(file.errorString(), errno);
    QString strReason;
    if (!KeepModeAndOwner(file.handle(), m_strPath, &strReason))
        return fail(strReason, 0);
    // On the disk before it replaces the old file: a machine that goes down
    // just after the rename must not come back with an empty project.
    if (::fsync(file.handle()) != 0)
    {
        const int nErrno = errno;
        return fail(QString(), nErrno);
    }
    errno = 0;
    if (!file.commit())
    {
        m_strReason = ReasonOf(file.errorString(), errno);
        return false;
    }
    return true;
}

QString CKxFileWriter::WhyNotWritable(const QString& strPath)
{
    // The rights of the user the program runs as (root passes every check
    // but a read-only file system).
    const QFileInfo info(strPath);
    if (info.exists() &&
        ::faccessat(AT_FDCWD, QFile::encodeName(info.absoluteFilePath()).constData(), W_OK,
                    AT_EACCESS) != 0)
        return qt_error_string(errno);
    const QString strDir = info.absolutePath();
    if (::faccessat(AT_FDCWD, QFile::encodeName(strDir).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return QStringLiteral("the folder %1 cannot be written (%2)")
            .arg(QDir::toNativeSeparators(strDir), qt_error_string(errno));
    return QString();
}

bool CKxFileWriter::WriteFile(const QString& strPath, const QByteArray& bytes, QString* pstrReason)
{
    CKxFileWriter writer(strPath);
    const bool bOk = writer.Write(bytes);
    if (pstrReason)
        *pstrReason = writer.Reason();
    return bOk;
}

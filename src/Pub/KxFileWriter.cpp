#include "Pub/KxFileWriter.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace
{
// The file classes sometimes have no words for a failed rename or a short
// write; the system's own reason is more use to the person who has to fix
// the folder or free the disk.
QString ReasonOf(const QString& strDeviceReason, int nErrno)
{
    QString strReason = strDeviceReason;
    if ((strReason.isEmpty() || strReason == QLatin1String("Unknown error")) && nErrno != 0)
        strReason = QString::fromLocal8Bit(std::strerror(nErrno));
    if (strReason.isEmpty())
        strReason = QStringLiteral("Unknown error");
    return strReason;
}
} // namespace

CKxFileWriter::CKxFileWriter(const QString& strPath) : m_strPath(strPath) {}

CKxFileWriter::~CKxFileWriter() = default;

bool CKxFileWriter::Write(const QByteArray& bytes)
{
    return Write(
        [&bytes](QIODevice& device, QString*)
        {
            // A device may take the bytes in several goes; each go that
            // takes nothing is a failure.
            qint64 nDone = 0;
            while (nDone < bytes.size())
            {
                const qint64 n = device.write(bytes.constData() + nDone, bytes.size() - nDone);
                if (n <= 0)
                    return false;
                nDone += n;
            }
            return true;
        });
}

bool CKxFileWriter::Write(const Content& content)
{
    m_strReason.clear();
    QSaveFile file(m_strPath);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
    {
        m_strReason = ReasonOf(file.errorString(), errno);
        return false;
    }

    std::unique_ptr<QIODevice> pFilter;
    QIODevice* pDevice = &file;
    if (m_filter)
    {
        pFilter = m_filter(file);
        if (pFilter)
            pDevice = pFilter.get();
    }

    QString strContentReason;
    errno = 0;
    const bool bWritten = content && content(*pDevice, &strContentReason);
    const int nErrno = errno;
    if (!bWritten)
    {
        if (strContentReason.isEmpty())
            strContentReason = pDevice->errorString();
        if (strContentReason.isEmpty() || strContentReason == QLatin1String("Unknown error"))
            strContentReason = file.errorString();
        m_strReason = ReasonOf(strContentReason, nErrno);
        file.cancelWriting();
        return false;
    }
    pFilter.reset(); // whatever it holds back goes to the file before the commit

    errno = 0;
    if (!file.commit())
    {
        m_strReason = ReasonOf(file.errorString(), errno);
        return false;
    }
    return true;
}

bool CKxFileWriter::WriteFile(const QString& strPath, const QByteArray& bytes, QString* pstrReason)
{
    CKxFileWriter writer(strPath);
    const bool bOk = writer.Write(bytes);
    if (pstrReason)
        *pstrReason = writer.Reason();
    return bOk;
}

#include "KxModemPin.h"

#include "KxKeyring.h"
#include "KxTrace.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The keyring entry, under the program's service name.
const QString kKeyringKey = QStringLiteral("SIM PIN");
// A PIN file holds a PIN and a line end, not a document.
const int kMaxFileBytes = 64;

bool IsPin(const QString& strText)
{
    if (strText.size() < 4 || strText.size() > 8)
        return false;
    for (const QChar c : strText)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
} // namespace

CKxModemPin::Keyring CKxModemPin::DesktopKeyring()
{
    auto pKeyring = std::make_shared<CKxKeyring>();
    Keyring keyring;
    keyring.fnRead = [pKeyring](QString* pstrPin)
    { return pKeyring->Read(kKeyringKey, pstrPin) == CKxKeyring::Result::Ok; };
    // A keyring that will not keep the PIN costs the user a question in
    // the next run, nothing more.
    keyring.fnStore = [pKeyring](const QString& strPin)
    {
        if (pKeyring->Write(kKeyringKey, strPin) != CKxKeyring::Result::Ok)
            qCDebug(kxLink) << "keyring: PIN not kept:" << pKeyring->ErrorText();
    };
    keyring.fnForget = [pKeyring]() { pKeyring->Remove(kKeyringKey); };
    return keyring;
}

CKxModemPin::Keyring CKxModemPin::NoKeyring()
{
    return Keyring();
}

CKxModemPin::CKxModemPin(const Keyring& keyring) : m_keyring(keyring) {}

bool CKxModemPin::UseFile(const QString& strPath, QString* pstrWhy)
{
    m_strFile.clear();
    // Opened first and judged by what was opened, so the file cannot be
    // swapped between the look and the read. Not blocking: a pipe or a
    // device is refused below rather than waited on.
    const int nFile = ::open(QFile::encodeName(strPath).constData(),
                             O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (nFile < 0)
    {
        const int nError = errno;
        *pstrWhy =
            QStringLiteral("cannot read the PIN file %1: %2")
                .arg(strPath, nError == ENOENT ? QStringLiteral("no such file")
                                               : QString::fromLocal8Bit(std::strerror(nError)));
        return false;
    }
    struct stat info
    {
    };
    QByteArray bytes;
    bool bRead = ::fstat(nFile, &info) == 0;
    if (bRead && S_ISREG(info.st_mode) && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
    {
        bytes.resize(kMaxFileBytes);
        const ssize_t nBytes = ::read(nFile, bytes.data(), size_t(bytes.size()));
        bRead = nBytes >= 0;
        bytes.resize(qMax<ssize_t>(nBytes, 0));
    }
    const int nError = errno;
    ::close(nFile);
    if (!bRead)
    {
        *pstrWhy = QStringLiteral("cannot read the PIN file %1: %2")
                       .arg(strPath, QString::fromLocal8Bit(std::strerror(nError)));
        return false;
    }
    if (!S_ISREG(info.st_mode))
    {
        *pstrWhy = QStringLiteral("the PIN file %1 is not a plain file").arg(strPath);
        return false;
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    {
        *pstrWhy = QStringLiteral("the PIN file %1 is open to others than its owner (mode %2); "
                                  "make it private: chmod 600 %1")
                       .arg(strPath)
                       .arg(uint(info.st_mode & 0777), 4, 8, QLatin1Char('0'));
        return false;
    }
    const qsizetype nLineEnd = bytes.indexOf('\n');
    const QString strPin =
        QString::fromLatin1(nLineEnd < 0 ? bytes : bytes.left(nLineEnd)).trimmed();
    if (!IsPin(strPin))
    {
        *pstrWhy = QStringLiteral("the PIN file %1 holds no PIN (4 to 8 digits on its first line)")
                       .arg(strPath);
        return false;
    }
    m_strFile = strPin;
    return true;
}

QString CKxModemPin::Take(bool bMayAsk)
{
    m_eTaken = From::None;
    m_strTaken.clear();
    QString strPin;
    if (!m_strFile.isEmpty())
    {
        m_eTaken = From::File;
        strPin = m_strFile;
    }
    else if (!m_strMemory.isEmpty())
    {
        m_eTaken = From::Memory;
        strPin = m_strMemory;
    }
    else if (bMayAsk)
    {
        if (m_keyring.fnRead && m_keyring.fnRead(&strPin) && !strPin.isEmpty())
            m_eTaken = From::Keyring;
        else if (m_fnAsk && !(strPin = m_fnAsk()).isEmpty())
            m_eTaken = From::User;
        else
            strPin.clear();
    }
    m_strTaken = strPin;
    return strPin;
}

CKxModem::PinSource CKxModemPin::Source(bool bMayAsk)
{
    return [this, bMayAsk]() { return Take(bMayAsk); };
}

void CKxModemPin::Settle(CKxModem::Error eOpen)
{
    const From eFrom = std::exchange(m_eTaken, From::None);
    const QString strPin = std::exchange(m_strTaken, QString());
    if (eFrom == From::None)
        return;
    if (eOpen == CKxModem::Error::None)
    {
        if (eFrom == From::User || eFrom == From::Keyring)
            m_strMemory = strPin;
        if (eFrom == From::User && m_keyring.fnStore)
            m_keyring.fnStore(strPin);
        return;
    }
    if (eOpen != CKxModem::Error::PinRefused)
        return;
    // Refused: nowhere it was kept may offer it again. A PIN kept in memory
    // came from the keyring or from the user, and the keyring's would be
    // the same.
    m_strFile.clear();
    m_strMemory.clear();
    if ((eFrom == From::Memory || eFrom == From::Keyring) && m_keyring.fnForget)
        m_keyring.fnForget();
}

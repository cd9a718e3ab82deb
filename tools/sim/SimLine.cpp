/*
 * Provides the simulator's serial line as a pseudo-terminal. Open creates the master, opens the
 * slave and keeps it open, makes the line raw, and puts an optional symbolic link at a path the
 * program can open; the destructor takes all of it down again.
 */
#include "SimLine.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

CSimLine::~CSimLine()
{
    // Removes the path only while it is still a symbolic link, so a file put there in the meantime
    // survives.
    if (!m_strLink.isEmpty() && QFileInfo(m_strLink).isSymLink())
        QFile::remove(m_strLink);
    if (m_nSlave >= 0)
        ::close(m_nSlave);
    if (m_nMaster >= 0)
        ::close(m_nMaster);
}

bool CSimLine::Open(const QString& strLink, QString* pError)
{
    // When a step fails, whatever descriptors were already opened are left for the destructor to
    // close.
    m_nMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_nMaster < 0 || ::grantpt(m_nMaster) != 0 || ::unlockpt(m_nMaster) != 0)
    {
        *pError = QStringLiteral("cannot create a pseudo-terminal: ") +
                  QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_strDevice = QString::fromLocal8Bit(::ptsname(m_nMaster));
    // Holding the slave open keeps the master readable while the program has the device closed.
    m_nSlave = ::open(::ptsname(m_nMaster), O_RDWR | O_NOCTTY);
    if (m_nSlave < 0)
    {
        *pError = QStringLiteral("cannot open ") + m_strDevice;
        return false;
    }
    // Raw until the program configures the line itself: no echo, no line editing.
    termios tio{};
    if (::tcgetattr(m_nSlave, &tio) == 0)
    {
        ::cfmakeraw(&tio);
        ::cfsetspeed(&tio, B115200);
        ::tcsetattr(m_nSlave, TCSANOW, &tio);
    }
    ::fcntl(m_nMaster, F_SETFL, ::fcntl(m_nMaster, F_GETFL) | O_NONBLOCK);

    if (strLink.isEmpty())
        return true;
    const QFileInfo link(strLink);
    // An old link is replaced, but a real file at that path is refused rather than overwritten.
    if (link.isSymLink())
        QFile::remove(strLink);
    else if (link.exists())
    {
        *pError = strLink + QStringLiteral(" exists and is no symbolic link");
        return false;
    }
    if (!QFile::link(m_strDevice, strLink))
    {
        *pError = QStringLiteral("cannot link ") + strLink;
        return false;
    }
    // Remembered only once the link exists, so the destructor never removes a path this object did
    // not create.
    m_strLink = strLink;
    return true;
}

#pragma once

#include <QString>

// The simulator's end of a pseudo-terminal: the master side it reads and
// writes, the device path a program opens, and an optional symbolic link to
// that path. The slave side stays open, so the line stays up while the
// program has it closed.
class CSimLine
{
public:
    CSimLine() = default;
    ~CSimLine();
    CSimLine(const CSimLine&) = delete;
    CSimLine& operator=(const CSimLine&) = delete;

    // Creates the pseudo-terminal, raw and non-blocking on our side, and the
    // link when strLink is not empty; false with a reason.
    bool Open(const QString& strLink, QString* pError);

    int Master() const { return m_nMaster; }
    const QString& DevicePath() const { return m_strDevice; }

private:
    int m_nMaster = -1;
    int m_nSlave = -1;
    QString m_strDevice;
    QString m_strLink; // removed again when we go
};

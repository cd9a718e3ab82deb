#pragma once

#include "SimAnswer.h"
#include "SimCard.h"
#include "SimFrame.h"
#include "SimLine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <csignal>

// The simulator's side of a pseudo-terminal: collects the bytes the program
// writes into frames (a frame ends when the line has been quiet for a short
// while), answers each as a card or a DTU with a card behind it would, and
// keeps a log and the card's state on request.
class CSimDevice
{
public:
    struct Options
    {
        bool bDtu = false;
        int nDelay = 0; // ms before every answer
        SimAnswerRules answers;
        bool bNumbersSet = false; // --numbers: the DTU numbers that reach the card
        QStringList numbers;
        QString strLog;
        QString strState;
        QString strRender; // --render: the sign as a PNG after every frame
        int nRenderScale = 1;
        QString strLink;
        int nCardType = 0;
        QString strVersion = QStringLiteral("V5.5");
        CSimCard::Limits limits;
    };

    explicit CSimDevice(const Options& options);
    ~CSimDevice();
    CSimDevice(const CSimDevice&) = delete;
    CSimDevice& operator=(const CSimDevice&) = delete;

    // Creates the pseudo-terminal (and the link to it); false with a reason.
    bool Open(QString* pError);
    const QString& DevicePath() const { return m_strDevice; }

    // Serves the line until *pStop is set (by a signal handler).
    void Run(volatile std::sig_atomic_t* pStop);

private:
    // Reading: how long the line may stay quiet before something is due,
    // and the bytes that came in that time, added to the frame.
    int NextWakeMs() const;
    bool ReadLine(int nTimeoutMs);
    // A whole frame: answered, logged, and the state and picture written.
    void OnFrame(const QByteArray& bytes);
    QByteArray Answer(const SimFrame& frame, QString* pNote);
    void LogFrame(const QByteArray& bytes, const SimFrame& decoded, const QByteArray& answer,
                  const QString& strNote);
    void WriteState();
    void WriteRender();
    // Answers go out when their delay is over.
    void WriteDue();

    Options m_options;
    CSimCard m_card;
    CSimLine m_line;
    int m_nMaster = -1;
    QString m_strDevice;
    QElapsedTimer m_clock; // since Run began
    QByteArray m_frame;    // the bytes of the frame coming in
    qint64 m_nLastByte = 0;
    QFile m_log;
    int m_nFrames = 0;
    int m_nCommands = 0;
    QString m_strLastText;
    QString m_strLastNumber;
    QString m_strLastEncoding;
    QByteArray m_lastReply;
    QString m_strClockSeen;   // the card's clock as last set ...
    QElapsedTimer m_clockSet; // ... and how long ago

    struct Due
    {
        qint64 nAt;
        QByteArray bytes;
    };
    QList<Due> m_lstDue;
};

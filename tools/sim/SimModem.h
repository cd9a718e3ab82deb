#pragma once

#include "SimAnswer.h"
#include "SimCard.h"
#include "SimLine.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <csignal>
#include <optional>

// A GSM modem on a pseudo-terminal with the simulated card behind its radio.
// It answers the AT commands a modem driver asks (identity, PIN, network and
// signal, SMS format, storage, send, list, read and delete in PDU mode, new
// message indications), hands every SMS it sends to the card and puts the
// card's answer into its SIM's inbox, as an SMS from the number the command
// went to.
class CSimModem
{
public:
    struct Options
    {
        QString strLink;
        int nDelay = 0; // ms before the card's answer reaches the inbox
        SimAnswerRules answers;
        bool bNumbersSet = false; // --numbers: the numbers that reach the card
        QStringList numbers;
        QString strLog;
        QString strState;
        int nCardType = 0;
        QString strVersion = QStringLiteral("V5.5");
        CSimCard::Limits limits;
        QString strPin; // empty: the SIM wants no PIN
        bool bNoSim = false;
        bool bNoNetwork = false;
        QList<int> refused; // SMS (counted from 1) the network refuses
        QString strOwnNumber;
        int nSimSize = 30;
        QList<QPair<QString, QString>> inbox; // SMS there from the start: number, text
    };

    explicit CSimModem(const Options& options);
    CSimModem(const CSimModem&) = delete;
    CSimModem& operator=(const CSimModem&) = delete;

    bool Open(QString* pError);
    const QString& DevicePath() const { return m_line.DevicePath(); }

    // Serves the line until *pStop is set (by a signal handler).
    void Run(volatile std::sig_atomic_t* pStop);

    static QString HelpText();

private:
    enum class Sim
    {
        Ready,
        WantsPin,
        WantsPuk,
    };
    struct Reply
    {
        QStringList lines;
        QByteArray result = "OK";
    };
    struct Stored
    {
        QByteArray pdu;
        int nStat = 0; // 0 unread, 1 read
    };
    struct Due
    {
        qint64 nAt;
        QString strFrom;
        QString strText;
    };

    void OnBytes(const QByteArray& bytes);
    void OnLine(const QByteArray& line);
    Reply Command(const QByteArray& command);
    // An extended command ("+NAME"), handed to the family it belongs to;
    // each family answers only its own names.
    Reply Extended(const QByteArray& name, const QByteArray& op, const QByteArray& args);
    std::optional<Reply> EquipmentCommand(const QByteArray& name, const QByteArray& op,
                                          const QList<QByteArray>& list);
    std::optional<Reply> SimCommand(const QByteArray& name, const QByteArray& op,
                                    const QList<QByteArray>& list);
    std::optional<Reply> NetworkCommand(const QByteArray& name, const QByteArray& op,
                                        const QList<QByteArray>& list);
    std::optional<Reply> SmsSettingCommand(const QByteArray& name, const QByteArray& op,
                                           const QList<QByteArray>& list);
    std::optional<Reply> SmsStoreCommand(const QByteArray& name, const QByteArray& op,
                                         const QList<QByteArray>& list);
    Reply SendPdu(const QByteArray& hex);
    void OnSms(const QString& strNumber, const QString& strText, const QString& strCoding,
               int nParts);
    void Deliver(const QString& strFrom, const QString& strText);
    QString StoredLine(int nIndex, const Stored& stored, bool bList) const;
    Reply CmeError(int nCode) const;
    Reply CmsError(int nCode) const;
    bool SimUsable(Reply* pError) const;
    bool Registered() const;
    void Write(const QByteArray& bytes);
    void Log(const QString& strLine);
    void WriteState();

    Options m_options;
    CSimCard m_card;
    CSimLine m_line;
    QFile m_log;
    QElapsedTimer m_clock;
    QByteArray m_input;
    bool m_bPdu = false; // after AT+CMGS: a PDU until Ctrl+Z
    int m_nPduLength = 0;
    bool m_bEcho = true;
    int m_nCmee = 0;
    int m_nCreg = 0;
    int m_nCopsFormat = 0;
    int m_nCnmiMt = 0;
    QByteArray m_charset = "IRA";
    Sim m_eSim = Sim::Ready;
    int m_nPinTries = 3;
    int m_nPinAttempts = 0;
    int m_nSms = 0;       // SMS parts sent through the modem
    int m_nReference = 0; // the last TP-MR given out
    int m_nCommands = 0;
    QMap<int, Stored> m_inbox; // by location, from 1
    QList<Due> m_lstDue;
    QMap<QString, QMap<int, QString>> m_parts; // "number/id/parts" -> part -> text
    QString m_strLastText;
    QString m_strLastNumber;
    QString m_strLastCoding;
    int m_nLastParts = 0;
    QString m_strLastReply;
};

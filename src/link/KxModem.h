#pragma once

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

struct _GSM_StateMachine;

// The link to a GSM modem (or a phone that speaks AT commands) through
// libgammu: open it, learn what it says about itself, send one text as SMS
// to a number and wait for the first SMS back from that number. Every call
// blocks until the modem has answered, so a window runs it off its own
// thread. A SIM's PIN is entered at most once a connection: a refused PIN is
// never tried again, since three refusals lock the SIM.
class CKxModem
{
public:
    enum class Error
    {
        None,
        NoDevice,   // no such device
        PortDenied, // the user may not use the device
        PortBusy,   // another program holds it
        NoAnswer,   // nothing there answers AT commands
        NoSim,      //
        PinNeeded,  // the SIM wants a PIN and none was given
        PinRefused, // the SIM refused the PIN given
        SimLocked,  // the SIM wants its PUK
        NoNetwork,  // not registered on a network
        TooLong,    // more text than SMS can carry
        Refused,    // the network refused the SMS
        NoReply,    // sent, but no reply within the time-out
        Cancelled,  // the caller cancelled while waiting
        Failed,     // anything else the modem or the library reported
    };

    enum class SimState
    {
        Unknown,
        Ready,
        WantsPin,
        WantsPuk,
        Missing,
    };

    struct Identity
    {
        QString strMaker;
        QString strModel;
        QString strFirmware;
        QString strImei;
        bool bRegistered = false;
        bool bRoaming = false;
        QString strNetwork;      // the operator's name where known, else its code
        QString strNetworkCode;  // MCC and MNC, "46000"
        int nSignalPercent = -1; // -1: unknown
        int nSignalDbm = 0;      // 0: unknown
        SimState eSim = SimState::Unknown;
        QString strOwnNumber; // empty unless the SIM tells it
        int nInboxUsed = -1;  // SMS on the SIM, -1: unknown
        int nInboxSize = -1;

        // The network's name and code, "China Mobile (46000)"; empty when
        // neither is known.
        QString NetworkText() const;
        // "63% (-71 dBm)"; empty when unknown.
        QString SignalText() const;
    };

    struct Sent
    {
        QList<int> references; // one a part, as the network gave them
        QDateTime time;
        int nParts = 0;
    };

    struct Reply
    {
        QString strNumber; // as the network gave it
        QString strText;
        QDateTime time; // the service centre's time stamp
    };

    // Gives the SIM's PIN when the SIM asks for one; an empty text when none
    // is at hand. Asked at most once an Open.
    using PinSource = std::function<QString()>;
    // True when the caller wants the wait to end.
    using CancelCheck = std::function<bool()>;

    CKxModem();
    ~CKxModem();
    CKxModem(const CKxModem&) = delete;
    CKxModem& operator=(const CKxModem&) = delete;

    // Connects to the modem on strDevice and unlocks its SIM. False with
    // LastError() and ErrorText() set.
    bool Open(const QString& strDevice, const QString& strConnection = QStringLiteral("at"),
              const PinSource& fnPin = PinSource());
    void Close();
    bool IsOpen() const { return m_pState != nullptr; }
    // The device of the last Open.
    const QString& Device() const { return m_strDevice; }

    // What the modem says about itself; fields it does not tell stay unknown.
    bool Identify(Identity* pIdentity);

    // How many SMS strText takes (GSM 7-bit where the text allows, UCS-2
    // otherwise, concatenated parts beyond one SMS); 0 when it cannot go.
    static int CountParts(const QString& strText);

    // Sends strText to strNumber, then waits up to nTimeoutMs for the first
    // SMS from that number that was not in the inbox before. The reply is
    // deleted from the SIM once read; SMS from other numbers stay. Error
    // NoReply or Cancelled leave pSent filled: the SMS went out.
    bool SendAndWait(const QString& strNumber, const QString& strText, int nTimeoutMs,
                     const CancelCheck& fnCancel, Sent* pSent, Reply* pReply);

    // Numbers compared as the network may give them: "+8613800000000",
    // "008613800000000" and "13800000000" are one number where the
    // country code is "+86".
    void SetCountryCode(const QString& strCode) { m_strCountryCode = strCode; }
    const QString& CountryCode() const { return m_strCountryCode; }
    static bool SameNumber(const QString& strA, const QString& strB, const QString& strCountryCode);

    Error LastError() const { return m_eError; }
    // The last error in the user's words, naming the device.
    QString ErrorText() const;

    // Whether ModemManager runs here: it may hold a modem's port without a
    // lock file, so a busy or silent port names it.
    static bool ModemManagerRunning();

private:
    struct Inbox;
    bool Fail(Error eError, const QString& strDetail = QString());
    bool FailGammu(int nError, Error eDefault);
    bool Unlock(const PinSource& fnPin);
    bool Registered(bool* pRoaming = nullptr);
    bool Send(const QString& strNumber, const QString& strText, Sent* pSent);
    bool ReadInbox(Inbox* pInbox);
    bool TakeReply(const QString& strNumber, const QSet<int>& before, Reply* pReply, bool* pFound);

    _GSM_StateMachine* m_pState = nullptr;
    QString m_strDevice;
    QString m_strCountryCode = QStringLiteral("+86");
    Error m_eError = Error::None;
    QString m_strDetail;
    bool m_bModemManager = false;
    int m_nSendStatus = -1; // from libgammu's send callback
    int m_nSendReference = -1;
    bool m_bIncoming = false; // the modem told of a new SMS
};

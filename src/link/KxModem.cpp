/*
 * Drives a GSM modem through libgammu. Open probes the serial line with a plain AT before handing
 * it to a libgammu state machine, then configures it, unlocks the SIM and registers callbacks that
 * write send status and incoming-SMS news into the object's own fields. SendAndWait records the
 * inbox locations already taken, sends each encoded part and waits for the network's status, then
 * polls the line and rereads the inbox until a whole reply from the same number appears, which it
 * joins and deletes. Failures go through Fail or FailGammu, which store an Error and a detail that
 * ErrorText turns into user text. Calls after Open use the state machine it made; Close frees it,
 * and the destructor calls Close.
 */
#include "KxModem.h"

#include "KxClock.h"
#include "KxLinkText.h"
#include "KxSerialPort.h"
#include "KxSmsCoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <gammu.h>

#include <cstring>
#include <memory>

#include <unistd.h>

namespace
{
// While a reply is awaited the line is read this often for the modem's news
// of a new SMS, and the inbox at least every kInboxMs for modems that give
// none.
const int kLineMs = 100;
// Also sets the first inbox read after a send when no news comes: the wait loop counts from the
// send's end, so that read happens 2000 ms later.
const int kInboxMs = 2000;
// How many times a plain "AT" is tried (about a second each) before a line
// counts as silent.
const int kProbeTries = 3;
// More SMS than any SIM holds.
const int kMaxInbox = 1000;
// How long the network may take to take an SMS.
const int kSendStatusMs = 60000;

// Library info strings are taken as Latin-1 and trimmed of surrounding whitespace.
QString Latin(const char* pText)
{
    return QString::fromLatin1(pText).trimmed();
}

// A zero year marks a time stamp the library left unfilled and yields an invalid QDateTime;
// otherwise Timezone is passed as the offset in seconds that Qt::OffsetFromUTC expects.
QDateTime FromGammu(const GSM_DateTime& time)
{
    if (time.Year == 0)
        return QDateTime();
    return QDateTime(QDate(time.Year, time.Month, time.Day),
                     QTime(time.Hour, time.Minute, time.Second), Qt::OffsetFromUTC, time.Timezone);
}

// A number as typed or as the network gives it, without spaces and dashes,
// "00" written as "+".
QString Plain(const QString& strNumber)
{
    // Keeps only digits and "+", then turns a leading "00" into "+": "0086 138-0000-0000" becomes
    // "008613800000000" and then "+8613800000000".
    QString plain;
    for (const QChar c : strNumber)
        if (c.isDigit() || c == u'+')
            plain += c;
    if (plain.startsWith(QStringLiteral("00")))
        plain = u'+' + plain.mid(2);
    return plain;
}
} // namespace

// The SMS on the SIM: every part, by location.
struct CKxModem::Inbox
{
    // One stored SMS part: nLocation and nFolder address it for deletion, and nId, nPart and
    // nParts group the parts of a long message.
    struct Part
    {
        int nLocation = 0;
        int nFolder = 0;
        QString strNumber;
        QString strText;
        QDateTime time;
        int nId = -1; // concatenation id, -1 for a single SMS
        int nPart = 1;
        int nParts = 1;
    };
    QList<Part> parts;
};

CKxModem::CKxModem() = default;

CKxModem::~CKxModem()
{
    Close();
}

// Always returns false, so a caller can record the error and fail in one return statement.
bool CKxModem::Fail(Error eError, const QString& strDetail)
{
    m_eError = eError;
    m_strDetail = strDetail;
    return false;
}

// Maps a libgammu error to the nearest Error; missing device, permission and no-SIM are recorded
// without the library's text, busy, time-out and other errors keep it as detail.
bool CKxModem::FailGammu(int nError, Error eDefault)
{
    const GSM_Error eGammu = GSM_Error(nError);
    const QString strText = QString::fromUtf8(GSM_ErrorString(eGammu));
    switch (eGammu)
    {
    case ERR_DEVICENOTEXIST:
        return Fail(Error::NoDevice);
    case ERR_DEVICENOPERMISSION:
    case ERR_PERMISSION:
        return Fail(Error::PortDenied);
    case ERR_DEVICEBUSY:
    case ERR_DEVICELOCKED:
    case ERR_DEVICEOPENERROR:
        return Fail(Error::PortBusy, strText);
    case ERR_TIMEOUT:
        // A time-out with the generic default reads as NoAnswer; a more specific default, such as
        // Refused or PinRefused, is kept.
        return Fail(eDefault == Error::Failed ? Error::NoAnswer : eDefault, strText);
    case ERR_NOSIM:
        return Fail(Error::NoSim);
    default:
        return Fail(eDefault, strText);
    }
}

// Looks through the numeric directories of /proc for a process whose comm is exactly
// "ModemManager"; entries like "." fail toInt and are skipped, and without /proc the answer is
// false.
bool CKxModem::ModemManagerRunning()
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& strPid : entries)
    {
        bool bNumber = false;
        strPid.toInt(&bNumber);
        if (!bNumber)
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(strPid));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "ModemManager")
            return true;
    }
    return false;
}

bool CKxModem::Open(const QString& strDevice, const QString& strConnection, const PinSource& fnPin)
{
    // Reopening first drops any earlier state machine, and the error and ModemManager flag are
    // reset for this attempt.
    Close();
    m_strDevice = strDevice;
    m_eError = Error::None;
    m_strDetail.clear();
    m_bModemManager = ModemManagerRunning();

    // The serial port's own open tells a missing, forbidden or busy device
    // in the words the serial link uses; libgammu only says it failed.
    {
        CKxSerialPort port;
        if (!port.Open(strDevice))
        {
            const QString strReason = port.GetOpenError();
            // Without the file the device is missing; with it but without read-write access it is
            // forbidden; otherwise the serial port's own reason is kept as a busy port.
            if (!QFileInfo::exists(strDevice))
                return Fail(Error::NoDevice);
            if (::access(QFile::encodeName(strDevice).constData(), R_OK | W_OK) != 0)
                return Fail(Error::PortDenied);
            return Fail(Error::PortBusy, strReason);
        }
        // libgammu takes half a minute to give up on a line where nothing
        // answers; any answer to a plain "AT" within a few seconds is enough
        // to hand the line over. ESC first ends a half-typed SMS unsent.
        port.Configure();
        bool bAnswered = false;
        // Any byte read back counts as an answer, and the loop stops at the first round that gets
        // one.
        for (int nTry = 0; nTry < kProbeTries && !bAnswered; ++nTry)
        {
            port.Purge();
            const QByteArray probe = nTry == 0 ? QByteArray("\x1b\rAT\r") : QByteArray("AT\r");
            port.Write(probe.constData(), probe.size());
            char buffer[100];
            bAnswered = port.Read(buffer, sizeof(buffer)) > 0;
        }
        // The probe's port is closed before libgammu opens the same device.
        port.Close();
        if (!bAnswered)
            return Fail(Error::NoAnswer);
    }

    // From here on a failure must free m_pState, either directly or through Close.
    m_pState = GSM_AllocStateMachine();
    if (!m_pState)
        return Fail(Error::Failed, QStringLiteral("out of memory"));
    GSM_Config* pConfig = GSM_GetConfig(m_pState, 0);
    // The state machine frees these two with itself.
    pConfig->Device = strdup(QFile::encodeName(strDevice).constData());
    pConfig->Connection = strdup(strConnection.toLatin1().constData());
    // The configuration is filled by hand: no model, no debug file, no device locking, no time
    // sync, no start message, an empty feature list and every CNMI parameter at -1.
    pConfig->Model[0] = '\0';
    pConfig->DebugLevel[0] = '\0';
    pConfig->DebugFile = nullptr;
    pConfig->SyncTime = FALSE;
    pConfig->LockDevice = FALSE;
    pConfig->StartInfo = FALSE;
    pConfig->UseGlobalDebugFile = TRUE;
    pConfig->PhoneFeatures[0] = GSM_Feature(0);
    for (int& nParam : pConfig->CNMIParams)
        nParam = -1;
    std::strcpy(pConfig->TextReminder, "Reminder");
    std::strcpy(pConfig->TextMeeting, "Meeting");
    std::strcpy(pConfig->TextCall, "Call");
    std::strcpy(pConfig->TextBirthday, "Birthday");
    std::strcpy(pConfig->TextMemo, "Memo");
    // Only the one configuration filled above is used.
    GSM_SetConfigNum(m_pState, 1);

    const GSM_Error eInit = GSM_InitConnection(m_pState, 1);
    if (eInit != ERR_NONE)
    {
        // A failed init frees the machine without GSM_TerminateConnection, which Close would call,
        // since no connection was made.
        FailGammu(eInit, Error::NoAnswer);
        GSM_FreeStateMachine(m_pState);
        m_pState = nullptr;
        return false;
    }
    // The send callback stores each SMS's status and reference in the object, where Send polls for
    // them.
    GSM_SetSendSMSStatusCallback(
        m_pState,
        [](GSM_StateMachine*, int nStatus, int nReference, void* pUser)
        {
            auto* pModem = static_cast<CKxModem*>(pUser);
            pModem->m_nSendStatus = nStatus;
            pModem->m_nSendReference = nReference;
        },
        this);
    // Unlock's error is saved and recorded again around Close, so the caller still sees why
    // unlocking failed.
    if (!Unlock(fnPin))
    {
        const Error eError = m_eError;
        const QString strDetail = m_strDetail;
        Close();
        return Fail(eError, strDetail);
    }
    // News of each new SMS (+CMTI) where the modem gives it; a modem that
    // does not is read in turn.
    GSM_SetIncomingSMSCallback(
        m_pState,
        [](GSM_StateMachine*, GSM_SMSMessage*, void* pUser)
        { static_cast<CKxModem*>(pUser)->m_bIncoming = true; },
        this);
    // Asks the modem to announce new SMS; the callback only raises m_bIncoming, which SendAndWait
    // clears and polls.
    GSM_SetIncomingSMS(m_pState, TRUE);
    return true;
}

// Returns true at once when the SIM needs no code; any request other than a plain PIN, a PUK for
// one, gives SimLocked, and only a PIN request asks fnPin.
bool CKxModem::Unlock(const PinSource& fnPin)
{
    GSM_SecurityCodeType eStatus = SEC_None;
    const GSM_Error eStatusError = GSM_GetSecurityStatus(m_pState, &eStatus);
    if (eStatusError == ERR_NOSIM)
        return Fail(Error::NoSim);
    if (eStatusError != ERR_NONE)
        return FailGammu(eStatusError, Error::Failed);
    if (eStatus == SEC_None)
        return true;
    if (eStatus != SEC_Pin)
        return Fail(Error::SimLocked);

    // No PIN source and an empty answer both give PinNeeded without sending anything to the SIM.
    const QString strPin = fnPin ? fnPin() : QString();
    if (strPin.isEmpty())
        return Fail(Error::PinNeeded);
    GSM_SecurityCode code{};
    code.Type = SEC_Pin;
    const QByteArray pin = strPin.toLatin1();
    // A PIN longer than the code buffer is refused here rather than cut; for shorter ones the
    // zero-initialised code leaves the bytes after the copy zero.
    if (pin.size() > GSM_SECURITY_CODE_LEN)
        return Fail(Error::PinRefused);
    std::memcpy(code.Code, pin.constData(), size_t(pin.size()));
    // Once only: a SIM locks after three refusals.
    const GSM_Error eEnter = GSM_EnterSecurityCode(m_pState, &code);
    if (eEnter == ERR_NONE)
        return true;
    // ERR_SECURITYERROR is the SIM refusing the PIN; other errors go through FailGammu with
    // PinRefused as the fallback.
    if (eEnter == ERR_SECURITYERROR)
        return Fail(Error::PinRefused);
    return FailGammu(eEnter, Error::PinRefused);
}

void CKxModem::Close()
{
    // Does nothing when not open, so Open and the destructor can call it unconditionally.
    if (!m_pState)
        return;
    GSM_TerminateConnection(m_pState);
    GSM_FreeStateMachine(m_pState);
    m_pState = nullptr;
}

// Only home or roaming registration counts; a failed query reads as not registered and leaves
// *pRoaming untouched.
bool CKxModem::Registered(bool* pRoaming)
{
    GSM_NetworkInfo info{};
    if (GSM_GetNetworkInfo(m_pState, &info) != ERR_NONE)
        return false;
    if (pRoaming)
        *pRoaming = info.State == GSM_RoamingNetwork;
    return info.State == GSM_HomeNetwork || info.State == GSM_RoamingNetwork;
}

// Each query stands alone: a failing one leaves its field at the default, and only a closed modem
// fails the call. The buffer is zeroed between queries so a short answer carries no tail of the
// one before.
bool CKxModem::Identify(Identity* pIdentity)
{
    if (!m_pState)
        return Fail(Error::Failed, QStringLiteral("not open"));
    Identity identity;
    char szValue[GSM_MAX_INFO_LENGTH + 1] = {};
    if (GSM_GetManufacturer(m_pState, szValue) == ERR_NONE)
        identity.strMaker = Latin(szValue);
    std::memset(szValue, 0, sizeof(szValue));
    if (GSM_GetModel(m_pState, szValue) == ERR_NONE)
        identity.strModel = Latin(szValue);
    std::memset(szValue, 0, sizeof(szValue));
    char szDate[GSM_MAX_INFO_LENGTH + 1] = {};
    double dVersion = 0;
    if (GSM_GetFirmware(m_pState, szValue, szDate, &dVersion) == ERR_NONE)
        identity.strFirmware = Latin(szValue);
    std::memset(szValue, 0, sizeof(szValue));
    if (GSM_GetIMEI(m_pState, szValue) == ERR_NONE)
        identity.strImei = Latin(szValue);

    GSM_SecurityCodeType eStatus = SEC_None;
    const GSM_Error eSim = GSM_GetSecurityStatus(m_pState, &eStatus);
    // A query error other than no-SIM leaves Unknown; any security state other than none or PIN
    // reads as WantsPuk.
    if (eSim == ERR_NOSIM)
        identity.eSim = SimState::Missing;
    else if (eSim == ERR_NONE)
        identity.eSim = eStatus == SEC_None  ? SimState::Ready
                        : eStatus == SEC_Pin ? SimState::WantsPin
                                             : SimState::WantsPuk;

    GSM_NetworkInfo network{};
    if (GSM_GetNetworkInfo(m_pState, &network) == ERR_NONE)
    {
        identity.bRegistered =
            network.State == GSM_HomeNetwork || network.State == GSM_RoamingNetwork;
        identity.bRoaming = network.State == GSM_RoamingNetwork;
        // The code is kept without spaces, "460 00" becoming "46000"; an empty name falls back to
        // the library's name for that code and then to the code itself.
        identity.strNetworkCode = Latin(network.NetworkCode).remove(u' ');
        identity.strNetwork = CKxSmsCoding::FromGammu(network.NetworkName).trimmed();
        if (identity.strNetwork.isEmpty() && !identity.strNetworkCode.isEmpty())
            identity.strNetwork = CKxSmsCoding::FromGammu(GSM_GetNetworkName(network.NetworkCode));
        if (identity.strNetwork.isEmpty())
            identity.strNetwork = identity.strNetworkCode;
    }
    GSM_SignalQuality signal{};
    if (GSM_GetSignalQuality(m_pState, &signal) == ERR_NONE)
    {
        identity.nSignalPercent = signal.SignalPercent;
        // Only a negative strength is taken as dBm; zero or positive leaves 0, which SignalText
        // treats as unknown.
        identity.nSignalDbm = signal.SignalStrength < 0 ? signal.SignalStrength : 0;
    }
    if (identity.eSim == SimState::Ready)
    {
        // The SIM's own number, where it keeps one (AT+CNUM).
        auto entry = std::make_unique<GSM_MemoryEntry>();
        std::memset(entry.get(), 0, sizeof(GSM_MemoryEntry));
        entry->MemoryType = MEM_ON;
        entry->Location = 1;
        // The first number-type entry at location 1 of the own-numbers memory is taken; the loop
        // ends once one is found.
        if (GSM_GetMemory(m_pState, entry.get()) == ERR_NONE)
            for (int i = 0; i < entry->EntriesNum && identity.strOwnNumber.isEmpty(); ++i)
                if (entry->Entries[i].EntryType >= PBK_Number_General &&
                    entry->Entries[i].EntryType <= PBK_Number_Other)
                    identity.strOwnNumber = CKxSmsCoding::FromGammu(entry->Entries[i].Text);
        GSM_SMSMemoryStatus status{};
        if (GSM_GetSMSStatus(m_pState, &status) == ERR_NONE)
        {
            // Counts the SIM's SMS storage only, not the phone's.
            identity.nInboxUsed = status.SIMUsed;
            identity.nInboxSize = status.SIMSize;
        }
    }
    *pIdentity = identity;
    return true;
}

QString CKxModem::Identity::NetworkText() const
{
    // Both are shown only when they differ: with the name fallen back to "46000" and the code
    // "46000", the text is just "46000".
    if (!strNetworkCode.isEmpty() && !strNetwork.isEmpty() && strNetworkCode != strNetwork)
        return QStringLiteral("%1 (%2)").arg(strNetwork, strNetworkCode);
    return strNetwork.isEmpty() ? strNetworkCode : strNetwork;
}

QString CKxModem::Identity::SignalText() const
{
    // Percent 63 with dBm -71 gives "63% (-71 dBm)"; with dBm 0 it gives "63%".
    if (nSignalPercent < 0)
        return QString();
    QString strSignal = QStringLiteral("%1%").arg(nSignalPercent);
    if (nSignalDbm != 0)
        strSignal += QStringLiteral(" (%1 dBm)").arg(nSignalDbm);
    return strSignal;
}

int CKxModem::CountParts(const QString& strText)
{
    return CKxSmsCoding::CountParts(strText);
}

// Encodes first, so an overlong text fails with TooLong before the number or modem is touched.
// Each part is then sent in turn and waited on; the first refused part ends the send, and pSent
// keeps the references of the parts already accepted.
bool CKxModem::Send(const QString& strNumber, const QString& strText, Sent* pSent)
{
    auto sms = std::make_unique<GSM_MultiSMSMessage>();
    if (!CKxSmsCoding::Encode(strText, sms.get()))
        return Fail(Error::TooLong);
    const QString strPlain = Plain(strNumber);
    // The length cap is checked on the plain form before it is converted and copied into every
    // part's Number.
    if (strPlain.isEmpty() || strPlain.size() > GSM_MAX_NUMBER_LENGTH)
        return Fail(Error::Failed, QStringLiteral("bad number %1").arg(strNumber));
    const QByteArray number = CKxSmsCoding::ToGammu(strPlain);

    // The modem's own service centre, as its SIM names it.
    GSM_SMSC smsc{};
    smsc.Location = 1;
    // When the SMSC cannot be read the parts keep whatever SMSC number encoding left in them.
    const bool bSmsc = GSM_GetSMSC(m_pState, &smsc) == ERR_NONE;

    pSent->nParts = sms->Number;
    pSent->references.clear();
    // The local time when sending starts, not when the network accepted the SMS.
    pSent->time = QDateTime::currentDateTime();
    for (int i = 0; i < sms->Number; ++i)
    {
        GSM_SMSMessage& part = sms->SMS[i];
        part.PDU = SMS_Submit;
        std::memcpy(part.Number, number.constData(), size_t(number.size()));
        if (bSmsc)
            std::memcpy(part.SMSC.Number, smsc.Number, sizeof(smsc.Number));
        part.SMSC.Location = 0;
        // Reset before each part, so the wait below tells this part's status from the one before.
        m_nSendStatus = -1;
        const GSM_Error eSend = GSM_SendSMS(m_pState, &part);
        if (eSend != ERR_NONE)
            return FailGammu(eSend, Error::Refused);
        const quint32 nStart = KxClock()->GetTickCount();
        // Reads the device until the callback sets a status or kSendStatusMs pass; the difference
        // of unsigned ticks stays right across a counter wrap.
        while (m_nSendStatus < 0 && KxClock()->GetTickCount() - nStart < quint32(kSendStatusMs))
            GSM_ReadDevice(m_pState, TRUE);
        // Status 0 is success; a status still at -1 means the time ran out.
        if (m_nSendStatus != 0)
            return Fail(Error::Refused, m_nSendStatus < 0
                                            ? QStringLiteral("no answer from the network")
                                            : QStringLiteral("status %1").arg(m_nSendStatus));
        pSent->references.append(m_nSendReference);
    }
    return true;
}

// Walks the SIM with GSM_GetNextSMS, setting the start flag only on the first call; ERR_EMPTY ends
// the list with success. Entries that are not received SMS (SMS_Deliver) are skipped.
bool CKxModem::ReadInbox(Inbox* pInbox)
{
    pInbox->parts.clear();
    auto sms = std::make_unique<GSM_MultiSMSMessage>();
    std::memset(sms.get(), 0, sizeof(GSM_MultiSMSMessage));
    bool bStart = true;
    // A SIM holds a few hundred SMS at most; a modem that never says the
    // list is over is not followed for ever.
    for (int nRead = 0; nRead < kMaxInbox; ++nRead)
    {
        const GSM_Error eNext = GSM_GetNextSMS(m_pState, sms.get(), bStart ? TRUE : FALSE);
        bStart = false;
        if (eNext == ERR_EMPTY)
            return true;
        if (eNext != ERR_NONE)
            return FailGammu(eNext, Error::Failed);
        for (int i = 0; i < sms->Number; ++i)
        {
            const GSM_SMSMessage& one = sms->SMS[i];
            if (one.PDU != SMS_Deliver)
                continue;
            Inbox::Part part;
            part.nLocation = one.Location;
            part.nFolder = one.Folder;
            part.strNumber = CKxSmsCoding::FromGammu(one.Number);
            // 8-bit data is taken as Latin-1 bytes of its Length; text codings go through the
            // shared converter.
            part.strText =
                one.Coding == SMS_Coding_8bit
                    ? QString::fromLatin1(reinterpret_cast<const char*>(one.Text), one.Length)
                    : CKxSmsCoding::FromGammu(one.Text);
            part.time = FromGammu(one.DateTime);
            if (one.UDH.Type != UDH_NoUDH && one.UDH.AllParts > 1)
            {
                // A 16-bit concatenation id is preferred when not negative, else the 8-bit one;
                // parts without UDH or of a one-part message stay single with nId -1.
                part.nId = one.UDH.ID16bit >= 0 ? one.UDH.ID16bit : one.UDH.ID8bit;
                part.nPart = one.UDH.PartNumber;
                part.nParts = one.UDH.AllParts;
            }
            pInbox->parts.append(part);
        }
    }
    // Reached only after kMaxInbox reads without ERR_EMPTY.
    return Fail(Error::Failed, QStringLiteral("the inbox does not end"));
}

// True with *pFound false means no whole new reply yet; false means the inbox could not be read.
bool CKxModem::TakeReply(const QString& strNumber, const QSet<int>& before, Reply* pReply,
                         bool* pFound)
{
    *pFound = false;
    Inbox inbox;
    if (!ReadInbox(&inbox))
        return false;
    // The new SMS from the number, whole: a single one, or every part of a
    // long one. The earliest wins.
    QMap<QString, QList<Inbox::Part>> replies;
    for (const Inbox::Part& part : std::as_const(inbox.parts))
    {
        if (before.contains(part.nLocation) ||
            !SameNumber(part.strNumber, strNumber, m_strCountryCode))
            continue;
        // A single SMS is keyed by its location, so it is its own group; long parts by id and part
        // count, so id 7 of 3 parts gathers under "long 7/3" wherever each is stored.
        const QString strKey = part.nId < 0
                                   ? QStringLiteral("single %1").arg(part.nLocation)
                                   : QStringLiteral("long %1/%2").arg(part.nId).arg(part.nParts);
        replies[strKey].append(part);
    }
    const QList<Inbox::Part>* pBest = nullptr;
    for (const QList<Inbox::Part>& parts : std::as_const(replies))
    {
        // Example: with 2 of 3 parts read the group is skipped now and taken on a later read.
        if (parts.size() < parts.first().nParts)
            continue; // the rest is on its way
        // The earliest time of a group's first entry wins, ties going to the lower location;
        // first() here is the first part in inbox order, not necessarily part 1.
        if (!pBest || parts.first().time < pBest->first().time ||
            (parts.first().time == pBest->first().time &&
             parts.first().nLocation < pBest->first().nLocation))
            pBest = &parts;
    }
    if (!pBest)
        return true;

    // Sorted by part number so the text joins in order: parts read as 2, 1, 3 become 1, 2, 3, and
    // number and time come from part 1.
    QList<Inbox::Part> parts = *pBest;
    std::sort(parts.begin(), parts.end(),
              [](const Inbox::Part& a, const Inbox::Part& b) { return a.nPart < b.nPart; });
    Reply reply;
    reply.strNumber = parts.first().strNumber;
    reply.time = parts.first().time;
    for (const Inbox::Part& part : std::as_const(parts))
        reply.strText += part.strText;
    // What was read is deleted, so the SIM does not fill up with replies.
    for (const Inbox::Part& part : std::as_const(parts))
    {
        auto sms = std::make_unique<GSM_SMSMessage>();
        GSM_SetDefaultSMSData(sms.get());
        sms->Location = part.nLocation;
        sms->Folder = part.nFolder;
        // A failed delete is not reported; the reply is returned all the same.
        GSM_DeleteSMS(m_pState, sms.get());
    }
    *pReply = reply;
    *pFound = true;
    return true;
}

// Checks in order that the modem is open, the text fits and the modem is registered, then records
// the inbox locations taken so only SMS stored later count. After sending it loops: read the inbox
// on news or every kInboxMs, check the time-out, sleep up to kLineMs, then read the line for news.
bool CKxModem::SendAndWait(const QString& strNumber, const QString& strText, int nTimeoutMs,
                           const CancelCheck& fnCancel, Sent* pSent, Reply* pReply)
{
    m_eError = Error::None;
    m_strDetail.clear();
    *pSent = Sent();
    if (!m_pState)
        return Fail(Error::Failed, QStringLiteral("not open"));
    if (CountParts(strText) == 0)
        return Fail(Error::TooLong);
    if (!Registered())
        return Fail(Error::NoNetwork);
    // What is in the inbox now cannot be the reply to what goes out next.
    Inbox inbox;
    if (!ReadInbox(&inbox))
        return false;
    QSet<int> before;
    for (const Inbox::Part& part : std::as_const(inbox.parts))
        before.insert(part.nLocation);
    // Cleared before the send: a quick card's reply is often told of while
    // the driver still reads the network's answer to the send.
    m_bIncoming = false;
    if (!Send(strNumber, strText, pSent))
        return false;

    const quint32 nStart = KxClock()->GetTickCount();
    quint32 nInboxRead = nStart;
    for (;;)
    {
        const quint32 nNow = KxClock()->GetTickCount();
        if (m_bIncoming || nNow - nInboxRead >= quint32(kInboxMs))
        {
            m_bIncoming = false;
            nInboxRead = nNow;
            bool bFound = false;
            if (!TakeReply(strNumber, before, pReply, &bFound))
                return false;
            if (bFound)
                return true;
        }
        // Measured after the inbox read, so the time that read took counts against the time-out.
        const quint32 nWaited = KxClock()->GetTickCount() - nStart;
        if (nWaited >= quint32(nTimeoutMs))
        {
            // A last look: the reply may have come without news.
            bool bFound = false;
            if (!TakeReply(strNumber, before, pReply, &bFound))
                return false;
            if (bFound)
                return true;
            // The detail is the time-out in whole seconds rounded up: 30500 ms gives "31".
            return Fail(Error::NoReply, QString::number((nTimeoutMs + 999) / 1000));
        }
        // The last pause ends at the time-out: with 40 ms left it sleeps 40 ms; nWaited is below
        // the time-out here, so the subtraction does not wrap.
        const int nPause = int(qMin<quint32>(kLineMs, quint32(nTimeoutMs) - nWaited));
        // A Sleep that returns false counts as a cancel, just as the caller's check does.
        if (!KxClock()->Sleep(nPause) || (fnCancel && fnCancel()))
            return Fail(Error::Cancelled);
        // A read of the line without waiting, so libgammu can pass news of a new SMS to the
        // callback.
        GSM_ReadDevice(m_pState, FALSE);
    }
}

bool CKxModem::SameNumber(const QString& strA, const QString& strB, const QString& strCountryCode)
{
    // A code given without "+" gets one, so "86" becomes "+86"; an empty code yields "+" alone,
    // which the size check below ignores.
    const QString strCountry =
        Plain(strCountryCode.startsWith(u'+') ? strCountryCode : u'+' + strCountryCode);
    // Both in national form where they are of this country; a national
    // number's leading zeros (a trunk prefix) do not count.
    auto national = [&](const QString& strNumber)
    {
        QString plain = Plain(strNumber);
        // With "+86": "+8613800000000" and "008613800000000" lose the country code and
        // "013800000000" its zero, all giving "13800000000"; a foreign "+44..." keeps its "+" and
        // never equals a national number.
        if (strCountry.size() > 1 && plain.startsWith(strCountry))
            plain = plain.mid(strCountry.size());
        else if (plain.startsWith(u'+'))
            return plain;
        while (plain.startsWith(u'0'))
            plain = plain.mid(1);
        return plain;
    };
    const QString a = national(strA);
    // An empty normalised number matches nothing, so two blank numbers are not the same.
    return !a.isEmpty() && a == national(strB);
}

QString CKxModem::ErrorText() const
{
    // Only Refused, NoReply and Failed put m_strDetail into their text; with ModemManager running,
    // a busy port names it instead and a silent one adds it. The reason is wrapped with the device
    // of the last Open.
    QString strReason;
    switch (m_eError)
    {
    case Error::None:
        return QString();
    case Error::NoDevice:
        strReason = KxLinkString(KX_STR_PORT_NOT_FOUND);
        break;
    case Error::PortDenied:
        strReason = KxLinkString(KX_STR_PORT_DENIED);
        break;
    case Error::PortBusy:
        strReason = KxLinkString(m_bModemManager ? KX_STR_MODEM_MANAGER : KX_STR_PORT_BUSY);
        break;
    case Error::NoAnswer:
        strReason = KxLinkString(KX_STR_MODEM_SILENT);
        if (m_bModemManager)
            strReason += u' ' + KxLinkString(KX_STR_MODEM_MANAGER);
        break;
    case Error::NoSim:
        strReason = KxLinkString(KX_STR_MODEM_NO_SIM);
        break;
    case Error::PinNeeded:
        strReason = KxLinkString(KX_STR_MODEM_PIN_NEEDED);
        break;
    case Error::PinRefused:
        strReason = KxLinkString(KX_STR_MODEM_PIN_REFUSED);
        break;
    case Error::SimLocked:
        strReason = KxLinkString(KX_STR_MODEM_SIM_LOCKED);
        break;
    case Error::NoNetwork:
        strReason = KxLinkString(KX_STR_MODEM_NO_NETWORK);
        break;
    case Error::TooLong:
        strReason = KxLinkString(KX_STR_MODEM_TOO_LONG);
        break;
    case Error::Refused:
        strReason = KxLinkString(KX_STR_MODEM_REFUSED).arg(m_strDetail);
        break;
    case Error::NoReply:
        strReason = KxLinkString(KX_STR_MODEM_NO_REPLY).arg(m_strDetail);
        break;
    case Error::Cancelled:
        strReason = KxLinkString(KX_STR_SEND_CANCELLED);
        break;
    case Error::Failed:
        strReason = KxLinkString(KX_STR_MODEM_FAILED).arg(m_strDetail);
        break;
    }
    return KxLinkString(KX_STR_MODEM).arg(m_strDevice, strReason);
}

/*
 * Simulates a GSM modem in PDU mode on a pseudo-terminal. Run polls the master side, and OnBytes
 * gathers characters into command lines or, after AT+CMGS, into a hex PDU. OnLine passes each line
 * to Command, which splits chained commands and tries five command families in turn for each
 * extended one. A sent PDU is decoded, long texts are joined from their parts, and OnSms asks
 * SimAnswer for the card's answer. That answer waits in m_lstDue until Deliver stores it as an
 * incoming SMS in the inbox, keyed by SIM location. Log and WriteState record each step before the
 * answer is written, so a client that has its answer can already read them.
 */
#include "SimModem.h"

#include "KxFileWriter.h"
#include "SimSms.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace
{
// What the modem says about itself.
const char kMaker[] = "KXGSM";
const char kModel[] = "KX-SIM-MODEM";
const char kRevision[] = "KX-SIM 5.5";
const char kImei[] = "356938035643809";
const char kImsi[] = "460001234567890";
const char kOperator[] = "KX Mobile";
const char kOperatorCode[] = "46000";
const char kServiceCentre[] = "+8613800100500";
const int kSignal = 21; // +CSQ: about -71 dBm
// Longer than any command line or PDU (two hex digits a byte).
const qsizetype kMaxInput = 1024;

// CME and CMS error codes of 27.005 and 27.007.
const int kCmeNoSim = 10;
const int kCmePinNeeded = 11;
const int kCmePukNeeded = 12;
const int kCmeWrongPassword = 16;
const int kCmeNotAllowed = 3;
const int kCmsNetworkOutOfOrder = 38;
const int kCmsInvalidPdu = 304;
const int kCmsNoSim = 310;
const int kCmsPinNeeded = 311;
const int kCmsInvalidIndex = 321;
const int kCmsNoNetwork = 331;

// Makes raw line bytes readable in the log: CR and LF as \r and \n, other control and non-ASCII
// bytes as \xNN.
QString Printable(const QByteArray& bytes)
{
    QString text;
    for (const char c : bytes)
    {
        if (c == '\r')
            text += QStringLiteral("\\r");
        else if (c == '\n')
            text += QStringLiteral("\\n");
        else if (uchar(c) < 0x20 || uchar(c) >= 0x7F)
            text += QString::asprintf("\\x%02x", uchar(c));
        else
            text += QLatin1Char(c);
    }
    return text;
}

// Trims, then strips one pair of surrounding quotes; a lone quote character is kept.
QByteArray Unquoted(QByteArray arg)
{
    arg = arg.trimmed();
    if (arg.size() >= 2 && arg.startsWith('"') && arg.endsWith('"'))
        return arg.mid(1, arg.size() - 2);
    return arg;
}

// Splits at every comma and unquotes each piece; empty input gives one empty argument, so
// list.value(0) is "" and Number falls back to its default.
QList<QByteArray> Args(const QByteArray& args)
{
    QList<QByteArray> list;
    for (const QByteArray& arg : args.split(','))
        list.append(Unquoted(arg));
    return list;
}

// Gives nDefault for anything that is not an integer, including an empty or missing argument.
int Number(const QByteArray& arg, int nDefault = -1)
{
    bool bOk = false;
    const int n = arg.trimmed().toInt(&bOk);
    return bOk ? n : nDefault;
}

// The type of address of a number as 27.007 gives it.
int AddressType(const QString& strNumber)
{
    // A number with a leading "+" gets 145, any other gets 129.
    return strNumber.startsWith(u'+') ? 145 : 129;
}
} // namespace

CSimModem::CSimModem(const Options& options)
    : m_options(options), m_card(options.nCardType, options.strVersion, options.limits)
{
    // Without a configured PIN the SIM starts ready; otherwise every SIM command waits for
    // AT+CPIN.
    m_eSim = m_options.strPin.isEmpty() ? Sim::Ready : Sim::WantsPin;
}

QString CSimModem::HelpText()
{
    return QStringLiteral(
        "With --modem it is a GSM modem instead (PDU mode only, SIM storage \"SM\"):\n"
        "every SMS sent through it goes to the card, and the card's answer comes\n"
        "into the inbox as an SMS from the number the command went to, announced\n"
        "by +CMTI when AT+CNMI asks for it. --delay holds the answer back, --silent\n"
        "and --fail N= drop it, --reply and --fail N=TEXT change it, --numbers limits\n"
        "the numbers that reach the card. Long texts in concatenated parts are put\n"
        "together before the card sees them; SMS are counted by part, commands by\n"
        "whole text.\n");
}

// Order matters: the line must exist before messages are delivered, since Deliver may write +CMTI
// to it. Preloaded inbox messages go through Deliver like live ones, and the first state file
// describes the filled inbox.
bool CSimModem::Open(QString* pError)
{
    if (!m_line.Open(m_options.strLink, pError))
        return false;
    if (!m_options.strLog.isEmpty())
    {
        m_log.setFileName(m_options.strLog);
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        {
            *pError = QStringLiteral("cannot write ") + m_options.strLog;
            return false;
        }
    }
    for (const auto& sms : std::as_const(m_options.inbox))
        Deliver(sms.first, sms.second);
    WriteState();
    return true;
}

void CSimModem::Run(volatile std::sig_atomic_t* pStop)
{
    m_clock.start();
    while (!*pStop)
    {
        // Poll waits at most 500 ms, less when an answer falls due sooner: an answer due at 1200
        // ms with 1000 ms elapsed gives a timeout of 200.
        int nTimeout = 500;
        for (const Due& due : std::as_const(m_lstDue))
            nTimeout = int(qMin<qint64>(nTimeout, qMax<qint64>(0, due.nAt - m_clock.elapsed())));
        pollfd pfd{m_line.Master(), POLLIN, 0};
        const int nReady = ::poll(&pfd, 1, nTimeout);
        // EINTR (for example a signal that sets *pStop) just goes round the loop again; any other
        // poll error ends Run.
        if (nReady < 0 && errno != EINTR)
            break;
        if (nReady > 0 && (pfd.revents & POLLIN))
        {
            char buffer[4096];
            const ssize_t n = ::read(m_line.Master(), buffer, sizeof(buffer));
            if (n > 0)
                OnBytes(QByteArray(buffer, int(n)));
        }
        else if (nReady > 0 && (pfd.revents & (POLLHUP | POLLERR)))
            ::usleep(10000); // cannot happen while the line holds the slave; do not spin

        // An SMS comes in between two commands, never into the middle of one.
        if (m_bPdu || !m_input.isEmpty())
            continue;
        bool bChanged = false;
        // The index only advances past entries kept, because takeAt shifts the rest down.
        for (int i = 0; i < m_lstDue.size();)
        {
            if (m_lstDue[i].nAt > m_clock.elapsed())
            {
                ++i;
                continue;
            }
            const Due due = m_lstDue.takeAt(i);
            Deliver(due.strFrom, due.strText);
            bChanged = true;
        }
        if (bChanged)
            WriteState();
    }
}

// In PDU mode Ctrl-Z sends the gathered hex and ESC cancels it; in both cases command mode
// resumes. In command mode CR ends a line and LF is ignored. In either mode input stops growing at
// kMaxInput.
void CSimModem::OnBytes(const QByteArray& bytes)
{
    for (const char c : bytes)
    {
        if (m_bPdu)
        {
            if (c == '\x1a' || c == '\x1b')
            {
                const QByteArray hex = m_input.trimmed();
                m_input.clear();
                m_bPdu = false;
                // A cancelled PDU is answered with a default Reply and never counted as an SMS.
                const Reply reply = c == '\x1b' ? Reply() : SendPdu(hex);
                QByteArray out;
                for (const QString& strLine : reply.lines)
                    out += "\r\n" + strLine.toLatin1() + "\r\n";
                out += "\r\n" + reply.result + "\r\n";
                // Log and state first: a client that has its answer reads them.
                Log(QStringLiteral("PDU ") + QString::fromLatin1(hex) +
                    (c == '\x1b' ? QStringLiteral(" (cancelled)") : QString()) +
                    QStringLiteral(" -> ") + Printable(out.trimmed()));
                WriteState();
                Write(out);
            }
            else if (m_input.size() < kMaxInput)
                m_input += c;
            continue;
        }
        if (c == '\r')
        {
            // Copied out before clearing, because OnLine can switch to PDU mode, and m_input then
            // starts collecting the PDU.
            const QByteArray line = m_input;
            m_input.clear();
            OnLine(line);
        }
        else if (c != '\n' && m_input.size() < kMaxInput)
            m_input += c; // a line beyond any command is cut, then refused
    }
}

void CSimModem::OnLine(const QByteArray& line)
{
    const QByteArray command = line.trimmed();
    if (command.isEmpty())
        return;
    QByteArray out;
    // The echo is the raw line, untrimmed, followed by CR.
    if (m_bEcho)
        out += line + '\r';
    const Reply reply = Command(command);
    for (const QString& strLine : reply.lines)
        out += "\r\n" + strLine.toLatin1() + "\r\n";
    // AT+CMGS is answered with the "> " prompt instead of a result; the result comes once the PDU
    // ends.
    if (m_bPdu)
        out += "\r\n> ";
    else
        out += "\r\n" + reply.result + "\r\n";
    // A PIN is not written down, only that one was tried. Log and state
    // come before the answer, so a client reads them once answered.
    QByteArray shown = command;
    if (shown.toUpper().startsWith("AT+CPIN="))
    {
        shown = "AT+CPIN=****";
        // A PIN attempt changes the SIM state and the attempt count, so the state file is
        // rewritten before the answer goes out.
        WriteState();
    }
    Log(QString::fromLatin1(shown) + QStringLiteral(" -> ") +
        Printable(out.mid(m_bEcho ? line.size() + 1 : 0).trimmed()));
    Write(out);
}

CSimModem::Reply CSimModem::Command(const QByteArray& command)
{
    // Any line not starting with "AT" (in any case) is refused whole.
    if (!command.toUpper().startsWith("AT"))
        return Reply{{}, "ERROR"};
    QByteArray rest = command.mid(2);
    Reply all;
    // Commands may come chained: "AT+CMGF=0;+CSCS?" or "ATE1V1".
    while (!rest.isEmpty())
    {
        Reply reply;
        // An extended command runs up to the next ";". For "AT+CMGF=0;+CSCS?" the first pass takes
        // "+CMGF=0": name "CMGF", op "=", args "0". The remaining "+CSCS?" is handled next.
        if (rest.startsWith('+') || rest.startsWith('^'))
        {
            qsizetype nEnd = rest.indexOf(';');
            if (nEnd < 0)
                nEnd = rest.size();
            const QByteArray one = rest.left(nEnd);
            rest = rest.mid(nEnd + 1);
            qsizetype nName = 1;
            // The name is letters, digits and "_" after the leading "+" or "^"; whatever follows
            // is the operator and its arguments.
            while (nName < one.size() && (std::isalnum(uchar(one[nName])) || one[nName] == '_'))
                ++nName;
            const QByteArray name = one.left(nName).mid(1).toUpper();
            const QByteArray tail = one.mid(nName);
            QByteArray op;
            QByteArray args;
            // A tail with none of these operators, as in "AT+CGMI", leaves op empty and is handled
            // as an action.
            if (tail.startsWith("=?"))
                op = "=?";
            else if (tail.startsWith('?'))
                op = "?";
            else if (tail.startsWith('='))
            {
                op = "=";
                args = tail.mid(1);
            }
            reply = Extended(name, op, args);
        }
        else if (!std::isalpha(uchar(rest[0])) && rest[0] != '&')
            return Reply{all.lines, "ERROR"}; // a maker's own command set: not ours
        else
        {
            // A basic command: a letter (or &letter) and a number.
            const char c = char(std::toupper(uchar(rest[0])));
            qsizetype nEnd = 1;
            // "&" takes the next character as its letter, so "&F" and "&W0" each form one command.
            if (c == '&' && rest.size() > 1)
                ++nEnd;
            while (nEnd < rest.size() && std::isdigit(uchar(rest[nEnd])))
                ++nEnd;
            const QByteArray one = rest.left(nEnd).toUpper();
            rest = rest.mid(nEnd);
            if (rest.startsWith(';'))
                rest = rest.mid(1);
            // Only E, I, Z and &F do anything here; any other basic command, such as the V1 of
            // "ATE1V1", is accepted and ignored.
            if (c == 'E')
                m_bEcho = one != "E0" && one != "E";
            else if (c == 'I')
                reply.lines << QStringLiteral("%1 %2").arg(QLatin1String(kMaker),
                                                           QLatin1String(kModel));
            else if (c == 'Z' || one == "&F")
            {
                m_nCreg = 0;
                m_nCopsFormat = 0;
                m_nCnmiMt = 0;
                m_charset = "IRA";
            }
        }
        all.lines += reply.lines;
        // The first failing command ends the chain; the lines gathered so far still go out with
        // its error.
        if (reply.result != "OK")
            return Reply{all.lines, reply.result};
        // After AT+CMGS the rest of the chain is dropped, so the PDU prompt is the last thing
        // sent.
        if (m_bPdu)
            break;
    }
    return all;
}

// With error reporting off (AT+CMEE=0) both error kinds come out as plain "ERROR".
CSimModem::Reply CSimModem::CmeError(int nCode) const
{
    return Reply{{},
                 m_nCmee == 0 ? QByteArray("ERROR") : "+CME ERROR: " + QByteArray::number(nCode)};
}

CSimModem::Reply CSimModem::CmsError(int nCode) const
{
    return Reply{{},
                 m_nCmee == 0 ? QByteArray("ERROR") : "+CMS ERROR: " + QByteArray::number(nCode)};
}

// Fills *pError and returns false when there is no SIM or it still waits for a PIN or PUK; the
// checks run in that order.
bool CSimModem::SimUsable(Reply* pError) const
{
    if (m_options.bNoSim)
        *pError = CmeError(kCmeNoSim);
    else if (m_eSim == Sim::WantsPin)
        *pError = CmeError(kCmePinNeeded);
    else if (m_eSim == Sim::WantsPuk)
        *pError = CmeError(kCmePukNeeded);
    else
        return true;
    return false;
}

bool CSimModem::Registered() const
{
    return !m_options.bNoSim && m_eSim == Sim::Ready && !m_options.bNoNetwork;
}

// Each family returns nullopt for a name it does not know, so the first family that knows the name
// answers, and an unknown name gives "ERROR".
CSimModem::Reply CSimModem::Extended(const QByteArray& name, const QByteArray& op,
                                     const QByteArray& args)
{
    const QList<QByteArray> list = Args(args);
    for (const auto family :
         {&CSimModem::EquipmentCommand, &CSimModem::SimCommand, &CSimModem::NetworkCommand,
          &CSimModem::SmsSettingCommand, &CSimModem::SmsStoreCommand})
        if (const std::optional<Reply> reply = (this->*family)(name, op, list))
            return *reply;
    return Reply{{}, "ERROR"};
}

// The modem itself: who made it, its radio, how it reports errors.
std::optional<CSimModem::Reply> CSimModem::EquipmentCommand(const QByteArray& name,
                                                            const QByteArray& op,
                                                            const QList<QByteArray>& list)
{
    Reply reply;
    auto line = [&](const QString& strLine) { reply.lines << strLine; };

    if (name == "CGMI" || name == "GMI")
        line(QLatin1String(kMaker));
    else if (name == "CGMM" || name == "GMM")
        line(QLatin1String(kModel));
    else if (name == "CGMR" || name == "GMR")
        line(QLatin1String(kRevision));
    else if (name == "CGSN" || name == "GSN")
        line(QLatin1String(kImei));
    else if (name == "CFUN")
    {
        // The radio is always on; asking to turn it on is fine.
        if (op == "?")
            line(QStringLiteral("+CFUN: 1"));
        else if (op == "=?")
            line(QStringLiteral("+CFUN: (1),(0,1)"));
        else if (op == "=" && Number(list.value(0)) != 1)
            return CmeError(kCmeNotAllowed);
    }
    else if (name == "CMEE")
    {
        // A missing or non-numeric mode counts as 0; anything out of range is clamped to 0..2.
        if (op == "=")
            m_nCmee = qBound(0, Number(list.value(0), 0), 2);
        else if (op == "?")
            line(QStringLiteral("+CMEE: %1").arg(m_nCmee));
        else if (op == "=?")
            line(QStringLiteral("+CMEE: (0-2)"));
    }
    else
        return std::nullopt;
    return reply;
}

// The SIM: its PIN, its identity and the phone book of its own number.
std::optional<CSimModem::Reply> CSimModem::SimCommand(const QByteArray& name, const QByteArray& op,
                                                      const QList<QByteArray>& list)
{
    Reply reply;
    auto line = [&](const QString& strLine) { reply.lines << strLine; };

    // CPIN is the only SIM command accepted before the PIN; the others go through SimUsable.
    if (name == "CPIN")
    {
        if (m_options.bNoSim)
            return CmeError(kCmeNoSim);
        if (op == "?")
            line(m_eSim == Sim::Ready      ? QStringLiteral("+CPIN: READY")
                 : m_eSim == Sim::WantsPin ? QStringLiteral("+CPIN: SIM PIN")
                                           : QStringLiteral("+CPIN: SIM PUK"));
        else if (op == "=")
        {
            // Every AT+CPIN= counts as an attempt, even when refused because the SIM is already
            // ready or needs a PUK.
            ++m_nPinAttempts;
            if (m_eSim == Sim::Ready)
                return CmeError(kCmeNotAllowed);
            if (m_eSim == Sim::WantsPuk)
                return CmeError(kCmeWrongPassword);
            if (QString::fromLatin1(list.value(0)) == m_options.strPin)
                m_eSim = Sim::Ready;
            else
            {
                // Each wrong PIN uses up one of m_nPinTries; when the count reaches zero the SIM
                // wants a PUK, and further PINs are refused with a wrong-password error.
                if (--m_nPinTries == 0)
                    m_eSim = Sim::WantsPuk;
                return CmeError(kCmeWrongPassword);
            }
        }
    }
    else if (name == "CIMI")
    {
        if (!SimUsable(&reply))
            return reply;
        line(QLatin1String(kImsi));
    }
    else if (name == "CNUM")
    {
        if (!SimUsable(&reply))
            return reply;
        if (!m_options.strOwnNumber.isEmpty())
            line(QStringLiteral("+CNUM: \"\",\"%1\",%2")
                     .arg(m_options.strOwnNumber)
                     .arg(AddressType(m_options.strOwnNumber)));
    }
    else if (name == "CPBS" || name == "CPBR")
    {
        // The only phone book is "ON", the SIM's own number.
        if (!SimUsable(&reply))
            return reply;
        // The "ON" book holds one entry when an own number is configured and none otherwise.
        const int nOwn = m_options.strOwnNumber.isEmpty() ? 0 : 1;
        if (name == "CPBS" && op == "=?")
            line(QStringLiteral("+CPBS: (\"ON\")"));
        else if (name == "CPBS" && op == "?")
            line(QStringLiteral("+CPBS: \"ON\",%1,1").arg(nOwn));
        else if (name == "CPBS" && op == "=" && list.value(0).toUpper() != "ON")
            return CmeError(kCmeNotAllowed);
        else if (name == "CPBR" && op == "=?")
            line(QStringLiteral("+CPBR: (1-1),20,16"));
        else if (name == "CPBR" && op == "=")
        {
            const int nFirst = Number(list.value(0));
            // A single index reads just that entry: "AT+CPBR=1" passes, while "AT+CPBR=1,2" or
            // "AT+CPBR=0" is refused.
            const int nLast = Number(list.value(1), nFirst);
            if (nFirst < 1 || nLast > 1 || nFirst > nLast)
                return CmeError(21); // invalid index
            if (nOwn)
                line(QStringLiteral("+CPBR: 1,\"%1\",%2,\"\"")
                         .arg(m_options.strOwnNumber)
                         .arg(AddressType(m_options.strOwnNumber)));
        }
    }
    else
        return std::nullopt;
    return reply;
}

// The network: registration, operator, attach and signal.
std::optional<CSimModem::Reply> CSimModem::NetworkCommand(const QByteArray& name,
                                                          const QByteArray& op,
                                                          const QList<QByteArray>& list)
{
    Reply reply;
    auto line = [&](const QString& strLine) { reply.lines << strLine; };

    if (name == "CREG" || name == "CGREG")
    {
        if (op == "=")
            m_nCreg = qBound(0, Number(list.value(0), 0), 2);
        else if (op == "=?")
            line(QStringLiteral("+%1: (0-2)").arg(QLatin1String(name)));
        else if (op == "?")
        {
            QString strLine = QStringLiteral("+%1: %2,%3")
                                  .arg(QLatin1String(name))
                                  .arg(m_nCreg)
                                  .arg(Registered() ? 1 : 0);
            // Mode 2 adds the fixed location and cell fields, only while registered.
            if (m_nCreg == 2 && Registered())
                strLine += QStringLiteral(",\"1A2B\",\"00C3\"");
            line(strLine);
        }
    }
    else if (name == "COPS")
    {
        if (op == "=")
        {
            // Only "AT+COPS=3,<format>" changes anything: it sets the format of the operator name.
            // Any other set is answered OK and ignored.
            if (list.value(0).trimmed() == "3")
                m_nCopsFormat = qBound(0, Number(list.value(1), 0), 2);
        }
        else if (op == "=?")
            line(QStringLiteral("+COPS: (2,\"%1\",\"KX\",\"%2\"),,(0-4),(0-2)")
                     .arg(QLatin1String(kOperator), QLatin1String(kOperatorCode)));
        else if (op == "?")
        {
            // Format 2 reports the numeric operator code; formats 0 and 1 report the name.
            if (!Registered())
                line(QStringLiteral("+COPS: 0"));
            else
                line(QStringLiteral("+COPS: 0,%1,\"%2\"")
                         .arg(m_nCopsFormat)
                         .arg(QLatin1String(m_nCopsFormat == 2 ? kOperatorCode : kOperator)));
        }
    }
    else if (name == "CGATT")
    {
        if (op == "?")
            line(QStringLiteral("+CGATT: %1").arg(Registered() ? 1 : 0));
        else if (op == "=?")
            line(QStringLiteral("+CGATT: (0,1)"));
    }
    else if (name == "CSQ")
    {
        if (op == "=?")
            line(QStringLiteral("+CSQ: (0-31,99),(0-7,99)"));
        else
            line(QStringLiteral("+CSQ: %1,99").arg(Registered() ? kSignal : 99));
    }
    else
        return std::nullopt;
    return reply;
}

// How SMS are coded, stored, told of and sent on.
std::optional<CSimModem::Reply> CSimModem::SmsSettingCommand(const QByteArray& name,
                                                             const QByteArray& op,
                                                             const QList<QByteArray>& list)
{
    Reply reply;
    auto line = [&](const QString& strLine) { reply.lines << strLine; };
    // The counts are worked out when they are used, so they follow the inbox as it is at that
    // moment.
    auto used = [&]() { return QString::number(m_inbox.size()); };
    auto total = [&]() { return QString::number(m_options.nSimSize); };

    if (name == "CMGF")
    {
        // PDU mode only: text mode is not what the program uses.
        if (op == "?")
            line(QStringLiteral("+CMGF: 0"));
        else if (op == "=?")
            line(QStringLiteral("+CMGF: (0)"));
        else if (op == "=" && Number(list.value(0)) != 0)
            return Reply{{}, "ERROR"};
    }
    else if (name == "CSCS")
    {
        if (op == "?")
            line(QStringLiteral("+CSCS: \"%1\"").arg(QLatin1String(m_charset)));
        else if (op == "=?")
            line(QStringLiteral("+CSCS: (\"IRA\",\"GSM\")"));
        else if (op == "=")
        {
            // Only IRA and GSM are accepted; the choice is reported back and reset by ATZ and
            // AT&F.
            const QByteArray charset = list.value(0).toUpper();
            if (charset != "IRA" && charset != "GSM")
                return CmeError(4);
            m_charset = charset;
        }
    }
    else if (name == "CSMS")
    {
        if (op == "?")
            line(QStringLiteral("+CSMS: 0,1,1,1"));
        else if (op == "=?")
            line(QStringLiteral("+CSMS: (0)"));
        else if (op == "=")
            line(QStringLiteral("+CSMS: 1,1,1"));
    }
    else if (name == "CPMS")
    {
        if (op == "=?")
            line(QStringLiteral("+CPMS: (\"SM\"),(\"SM\"),(\"SM\")"));
        else
        {
            if (!SimUsable(&reply))
                return reply;
            // Each memory given to AT+CPMS= must be "SM"; queries and sets both report used and
            // total for all three memories.
            for (const QByteArray& memory : list)
                if (op == "=" && memory.toUpper() != "SM")
                    return CmsError(302);
            if (op == "?")
                line(QStringLiteral("+CPMS: \"SM\",%1,%2,\"SM\",%1,%2,\"SM\",%1,%2")
                         .arg(used(), total()));
            else
                line(QStringLiteral("+CPMS: %1,%2,%1,%2,%1,%2").arg(used(), total()));
        }
    }
    else if (name == "CNMI")
    {
        if (op == "=?")
            line(QStringLiteral("+CNMI: (0-2),(0,1),(0,2),(0-2),(0,1)"));
        else if (op == "?")
            line(QStringLiteral("+CNMI: 2,%1,0,0,0").arg(m_nCnmiMt));
        else if (op == "=")
        {
            // Only the second value (mt) is kept, and only 0 or 1. With 1, Deliver announces each
            // new SMS with +CMTI.
            const int nMt = Number(list.value(1), 0);
            if (nMt < 0 || nMt > 1)
                return CmsError(303);
            m_nCnmiMt = nMt;
        }
    }
    else if (name == "CSCA")
    {
        if (op == "?")
            line(QStringLiteral("+CSCA: \"%1\",145").arg(QLatin1String(kServiceCentre)));
    }
    else
        return std::nullopt;
    return reply;
}

// The SMS themselves: list, read, delete and send.
std::optional<CSimModem::Reply> CSimModem::SmsStoreCommand(const QByteArray& name,
                                                           const QByteArray& op,
                                                           const QList<QByteArray>& list)
{
    Reply reply;
    auto line = [&](const QString& strLine) { reply.lines << strLine; };

    if (name == "CMGL" || name == "CMGR" || name == "CMGD" || name == "CMGS")
    {
        // The test forms work before any SIM check; CMGR and CMGS get an empty OK.
        if (op == "=?")
        {
            if (name == "CMGL")
                line(QStringLiteral("+CMGL: (0-4)"));
            else if (name == "CMGD")
                line(QStringLiteral("+CMGD: (1-%1),(0-4)").arg(m_options.nSimSize));
            return reply;
        }
        if (m_options.bNoSim)
            return CmsError(kCmsNoSim);
        if (m_eSim != Sim::Ready)
            return CmsError(kCmsPinNeeded);
        if (name == "CMGL")
        {
            // Without "=" the list shows status 0; status 4 lists every message.
            const int nStat = op == "=" ? Number(list.value(0)) : 0;
            if (nStat < 0 || nStat > 4)
                return CmsError(kCmsInvalidPdu);
            // Listing marks each listed message as read (status 1), so a second AT+CMGL=0 shows
            // none of them.
            for (auto it = m_inbox.begin(); it != m_inbox.end(); ++it)
                if (nStat == 4 || it->nStat == nStat)
                {
                    reply.lines << StoredLine(it.key(), *it, true);
                    it->nStat = 1;
                }
        }
        else if (name == "CMGR")
        {
            const auto it = m_inbox.find(Number(list.value(0)));
            if (it == m_inbox.end())
                return CmsError(kCmsInvalidIndex);
            reply.lines << StoredLine(it.key(), *it, false);
            it->nStat = 1;
        }
        else if (name == "CMGD")
        {
            const int nIndex = Number(list.value(0));
            const int nFlag = Number(list.value(1), 0);
            // Index 0 passes this check; with flag 0 it removes nothing, since locations start at
            // 1.
            if (nIndex < 0 || nIndex > m_options.nSimSize || nFlag < 0 || nFlag > 4)
                return CmsError(kCmsInvalidIndex);
            // Flag 0 deletes one location. Flag 4 empties the inbox, and flags 1 to 3 delete every
            // read message.
            if (nFlag == 0)
                m_inbox.remove(nIndex);
            else
                m_inbox.removeIf([&](const auto& entry)
                                 { return nFlag == 4 || entry.value().nStat == 1; });
            WriteState();
        }
        else
        {
            if (!Registered())
                return CmsError(kCmsNoNetwork);
            // The length from AT+CMGS is kept for SendPdu to check the PDU against.
            m_nPduLength = Number(list.value(0));
            if (m_nPduLength <= 0 || m_nPduLength > 164)
                return CmsError(kCmsInvalidPdu);
            m_bPdu = true;
        }
    }
    else
        return std::nullopt;
    return reply;
}

QString CSimModem::StoredLine(int nIndex, const Stored& stored, bool bList) const
{
    // The head leaves one placeholder for the length. For a list, the index and status fill %1 and
    // %2 and the length %3; for a read, the status fills %1 and the length %2.
    const QString strHead = bList ? QStringLiteral("+CMGL: %1,%2,,%3").arg(nIndex).arg(stored.nStat)
                                  : QStringLiteral("+CMGR: %1,,%2").arg(stored.nStat);
    // Head and hex PDU go into one reply line joined by CRLF, which the caller frames like any
    // other line.
    return strHead.arg(SimTpduLength(stored.pdu)) + QStringLiteral("\r\n") +
           QString::fromLatin1(stored.pdu.toHex().toUpper());
}

CSimModem::Reply CSimModem::SendPdu(const QByteArray& hex)
{
    // Every PDU counts, even unreadable or refused ones, so --fail and refused numbers refer to
    // parts in order of arrival.
    ++m_nSms;
    const QByteArray pdu = QByteArray::fromHex(hex);
    SimSms sms;
    QString strError;
    // fromHex skips characters that are not hex digits, so a round trip of a different length
    // means the input was not clean hex. The decoded length must also match the AT+CMGS length.
    if (pdu.toHex().size() != hex.size() || SimTpduLength(pdu) != m_nPduLength ||
        !SimDecodeSubmit(pdu, &sms, &strError))
    {
        Log(QStringLiteral("SMS %1 not readable: %2").arg(m_nSms).arg(strError));
        return CmsError(kCmsInvalidPdu);
    }
    if (m_options.refused.contains(m_nSms))
    {
        Log(QStringLiteral("SMS %1 to %2 refused by the network").arg(m_nSms).arg(sms.strNumber));
        return CmsError(kCmsNetworkOutOfOrder);
    }
    // The reference runs modulo 256 and only advances for accepted parts.
    m_nReference = (m_nReference + 1) % 256;
    Reply reply;
    reply.lines << QStringLiteral("+CMGS: %1").arg(m_nReference);
    Log(QStringLiteral("SMS %1 to %2, %3, part %4/%5, reference %6: %7")
            .arg(m_nSms)
            .arg(sms.strNumber, sms.strCoding)
            .arg(sms.nPart)
            .arg(sms.nParts)
            .arg(m_nReference)
            .arg(sms.strText));
    // A negative message id marks a single SMS, which goes to the card at once.
    if (sms.nMessageId < 0)
    {
        OnSms(sms.strNumber, sms.strText, sms.strCoding, 1);
        return reply;
    }
    // The parts of a long text are put together before the card sees it.
    const QString strKey =
        QStringLiteral("%1/%2/%3").arg(sms.strNumber).arg(sms.nMessageId).arg(sms.nParts);
    QMap<int, QString>& parts = m_parts[strKey];
    parts.insert(sms.nPart, sms.strText);
    if (parts.size() == sms.nParts)
    {
        QString strText;
        // The QMap is ordered by part number, so the text comes out in order whatever order the
        // parts arrived in.
        for (const QString& strPart : std::as_const(parts))
            strText += strPart;
        m_parts.remove(strKey);
        OnSms(sms.strNumber, strText, sms.strCoding, sms.nParts);
    }
    return reply;
}

void CSimModem::OnSms(const QString& strNumber, const QString& strText, const QString& strCoding,
                      int nParts)
{
    // Commands are counted by whole text, unlike m_nSms, which counts parts.
    ++m_nCommands;
    m_strLastNumber = strNumber;
    m_strLastText = strText;
    m_strLastCoding = strCoding;
    m_nLastParts = nParts;
    QString strNote;
    QByteArray answer;
    // With a number list set, a text to any other number never reaches the card and gets no
    // answer.
    if (m_options.bNumbersSet && !m_options.numbers.contains(strNumber))
        strNote = QStringLiteral(" (number not reached)");
    else
        answer = SimAnswer(m_options.answers, m_nCommands, strText, &m_card);
    m_strLastReply = QString::fromLatin1(answer);
    Log(QStringLiteral("command %1 to %2: %3 -> %4%5")
            .arg(m_nCommands)
            .arg(strNumber, strText,
                 answer.isEmpty() ? QStringLiteral("(no answer)") : m_strLastReply, strNote));
    // An empty answer, as with --silent or a number not reached, queues nothing; otherwise Run
    // delivers the answer nDelay ms from now.
    if (!answer.isEmpty())
        m_lstDue.append(Due{m_clock.elapsed() + m_options.nDelay, strNumber, m_strLastReply});
}

void CSimModem::Deliver(const QString& strFrom, const QString& strText)
{
    const QList<QByteArray> pdus = SimEncodeDeliver(strFrom, strText, QDateTime::currentDateTime());
    for (const QByteArray& pdu : pdus)
    {
        // Each part takes the lowest free location from 1 up. When none is left within nSimSize,
        // this part and every later one are lost.
        int nIndex = 1;
        while (m_inbox.contains(nIndex))
            ++nIndex;
        if (nIndex > m_options.nSimSize)
        {
            Log(QStringLiteral("SMS from %1 lost: the SIM is full").arg(strFrom));
            return;
        }
        m_inbox.insert(nIndex, Stored{pdu, 0});
        Log(QStringLiteral("SMS from %1 into location %2%3: %4")
                .arg(strFrom)
                .arg(nIndex)
                .arg(m_nCnmiMt == 1 ? QStringLiteral(", announced") : QString(), strText));
        // The announcement is written straight to the line, so Run only calls Deliver between
        // commands.
        if (m_nCnmiMt == 1)
            Write(QByteArrayLiteral("\r\n+CMTI: \"SM\",") + QByteArray::number(nIndex) + "\r\n");
    }
}

// Writes until every byte is out. A full buffer, an interrupted call or a zero-byte write waits up
// to 100 ms for room; any other error drops the rest.
void CSimModem::Write(const QByteArray& bytes)
{
    qsizetype nDone = 0;
    while (nDone < bytes.size())
    {
        const ssize_t n =
            ::write(m_line.Master(), bytes.constData() + nDone, size_t(bytes.size() - nDone));
        if (n > 0)
            nDone += n;
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            return;
        else
        {
            pollfd pfd{m_line.Master(), POLLOUT, 0};
            ::poll(&pfd, 1, 100);
        }
    }
}

void CSimModem::Log(const QString& strLine)
{
    if (!m_log.isOpen())
        return;
    // One line per event, stamped with the time in milliseconds and flushed at once, so the log
    // can be read while the modem runs.
    m_log.write(
        (QDateTime::currentDateTime().toString(Qt::ISODateWithMs) + u' ' + strLine).toUtf8() +
        '\n');
    m_log.flush();
}

void CSimModem::WriteState()
{
    if (m_options.strState.isEmpty())
        return;
    // The card's own JSON is the base, and the modem fields are added on top of it.
    QJsonObject state = m_card.ToJson();
    state.insert(QStringLiteral("device"), m_line.DevicePath());
    state.insert(QStringLiteral("mode"), QStringLiteral("modem"));
    state.insert(QStringLiteral("sms"), m_nSms);
    state.insert(QStringLiteral("commands"), m_nCommands);
    state.insert(QStringLiteral("lastText"), m_strLastText);
    state.insert(QStringLiteral("lastNumber"), m_strLastNumber);
    state.insert(QStringLiteral("lastEncoding"), m_strLastCoding);
    state.insert(QStringLiteral("lastParts"), m_nLastParts);
    state.insert(QStringLiteral("lastReply"), m_strLastReply);
    state.insert(QStringLiteral("inbox"), int(m_inbox.size()));
    state.insert(QStringLiteral("pinAttempts"), m_nPinAttempts);
    QString strReason;
    // A failed write only warns, and the modem keeps running.
    if (!CKxFileWriter::WriteFile(m_options.strState, QJsonDocument(state).toJson(), &strReason))
        qWarning("kxgsm-sim: cannot write %s: %s", qUtf8Printable(m_options.strState),
                 qUtf8Printable(strReason));
}

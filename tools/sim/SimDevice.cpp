/*
 * Serves the pseudo-terminal that Open sets up: Run polls the master descriptor, gathers incoming
 * bytes into m_frame, and treats a frame as complete once the line has been quiet for kFrameGapMs.
 * OnFrame decodes each frame, lets Answer decide the reply as a card or a DTU would, and queues
 * any reply in m_lstDue at now plus the configured delay. WriteDue then sends queued replies once
 * their time has come. After every frame the log line, the JSON state and the PNG picture are
 * refreshed, each only if its path was given. Open must succeed before Run, since Run reads and
 * writes m_nMaster.
 */
#include "SimDevice.h"

#include "KxFileWriter.h"
#include "LedScale.h"
#include "SignRenderer.h"
#include "SimAnswer.h"
#include "SimSign.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace
{
// A frame ends once no byte has arrived for this many milliseconds.
const int kFrameGapMs = 30;

// Keeps a text on one log line: CR and LF become \r and \n, and other control characters become
// \xNN, so byte 0x02 is logged as "\x02".
QString Printable(const QString& strText)
{
    QString text;
    for (QChar c : strText)
    {
        if (c == u'\r')
            text += QStringLiteral("\\r");
        else if (c == u'\n')
            text += QStringLiteral("\\n");
        else if (c.unicode() < 0x20)
            text += QString::asprintf("\\x%02x", c.unicode());
        else
            text += c;
    }
    return text;
}
} // namespace

CSimDevice::CSimDevice(const Options& options)
    : m_options(options), m_card(options.nCardType, options.strVersion, options.limits)
{
}

CSimDevice::~CSimDevice() = default;

// The log is opened for appending, so runs accumulate. State and picture are written at once so
// readers see the card before the first frame.
bool CSimDevice::Open(QString* pError)
{
    if (!m_line.Open(m_options.strLink, pError))
        return false;
    m_strDevice = m_line.DevicePath();
    m_nMaster = m_line.Master();
    if (!m_options.strLog.isEmpty())
    {
        m_log.setFileName(m_options.strLog);
        if (!m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        {
            *pError = QStringLiteral("cannot write ") + m_options.strLog;
            return false;
        }
    }
    WriteState();
    WriteRender();
    return true;
}

// Each pass waits, closes the frame if its gap is over, and then sends due answers. The loop ends
// on *pStop or when ReadLine reports a poll failure.
void CSimDevice::Run(volatile std::sig_atomic_t* pStop)
{
    m_clock.start();
    while (!*pStop)
    {
        if (!ReadLine(NextWakeMs()))
            break;
        // A read sets m_nLastByte to now, so a frame closes only on a later wake, after 30 ms with
        // no new byte.
        if (!m_frame.isEmpty() && m_clock.elapsed() - m_nLastByte >= kFrameGapMs)
        {
            OnFrame(m_frame);
            m_frame.clear();
        }
        WriteDue();
    }
}

// Wakes at least every 500 ms so *pStop is rechecked, sooner if the open frame's gap or a queued
// answer ends first. Example: last byte at 100 ms, now 110 gives 20; an answer due at 115 cuts it
// to 5.
int CSimDevice::NextWakeMs() const
{
    int nTimeout = 500;
    if (!m_frame.isEmpty())
        nTimeout = int(qMax<qint64>(0, m_nLastByte + kFrameGapMs - m_clock.elapsed()));
    for (const Due& due : std::as_const(m_lstDue))
        nTimeout = int(qMin<qint64>(nTimeout, qMax<qint64>(0, due.nAt - m_clock.elapsed())));
    return nTimeout;
}

bool CSimDevice::ReadLine(int nTimeoutMs)
{
    pollfd pfd{m_nMaster, POLLIN, 0};
    const int nReady = ::poll(&pfd, 1, nTimeoutMs);
    // EINTR, as when a signal sets *pStop, is not a failure; the caller rechecks the flag.
    if (nReady < 0 && errno != EINTR)
        return false;
    if (nReady > 0 && (pfd.revents & POLLIN))
    {
        char buffer[4096];
        // At most 4096 bytes per wake; the rest is taken on the next wake while poll still reports
        // input. A read returning zero or an error adds nothing.
        const ssize_t n = ::read(m_nMaster, buffer, sizeof(buffer));
        if (n > 0)
        {
            m_frame.append(buffer, n);
            m_nLastByte = m_clock.elapsed();
        }
    }
    else if (nReady > 0 && (pfd.revents & (POLLHUP | POLLERR)))
    {
        ::usleep(10000); // cannot happen while we hold the slave; do not spin
    }
    return true;
}

void CSimDevice::OnFrame(const QByteArray& bytes)
{
    QString strNote;
    const SimFrame decoded = DecodeFrame(bytes);
    const QByteArray answer = Answer(decoded, &strNote);
    // Frames without an answer queue nothing but are still logged and written out.
    if (!answer.isEmpty())
        m_lstDue.append(Due{m_clock.elapsed() + m_options.nDelay, answer});
    LogFrame(bytes, decoded, answer, strNote);
    WriteState();
    WriteRender();
}

void CSimDevice::WriteDue()
{
    // The index advances only past entries not yet due; takeAt shifts the next entry into place.
    // After a failed write, later entries wait for the next call.
    for (int i = 0; i < m_lstDue.size();)
    {
        if (m_lstDue[i].nAt > m_clock.elapsed())
        {
            ++i;
            continue;
        }
        const QByteArray bytes = m_lstDue.takeAt(i).bytes;
        if (::write(m_nMaster, bytes.constData(), size_t(bytes.size())) < 0)
            break;
    }
}

void CSimDevice::LogFrame(const QByteArray& bytes, const SimFrame& decoded,
                          const QByteArray& answer, const QString& strNote)
{
    // Without a log path nothing is written.
    if (!m_log.isOpen())
        return;
    QString strLine =
        QDateTime::currentDateTime().toString(Qt::ISODateWithMs) +
        QStringLiteral(" #%1 %2 bytes: ").arg(m_nFrames).arg(bytes.size()) +
        QString::fromLatin1(bytes.toHex(' ')) + QStringLiteral(" | ") + decoded.strEncoding + u' ' +
        Printable(decoded.strText) + QStringLiteral(" -> ") +
        (answer.isEmpty() ? QStringLiteral("(no answer)") : Printable(QString::fromLatin1(answer)));
    if (!strNote.isEmpty())
        strLine += QStringLiteral(" (") + strNote + u')';
    m_log.write(strLine.toUtf8() + '\n');
    m_log.flush();
}

QByteArray CSimDevice::Answer(const SimFrame& frame, QString* pNote)
{
    // Every frame is counted, setup entries included; m_nCommands counts only the others.
    ++m_nFrames;
    m_strLastEncoding = frame.strEncoding;
    // A setup entry gets "OK" only in DTU mode and when not silent; a card alone gives no answer.
    if (frame.eKind == SimFrame::SetupEntry)
    {
        *pNote = QStringLiteral("setup entry");
        if (m_options.answers.bSilent)
            return QByteArray();
        if (!m_options.bDtu)
        {
            *pNote += QStringLiteral(", ignored by a card");
            return QByteArray();
        }
        return "OK";
    }

    ++m_nCommands;
    *pNote = QStringLiteral("command %1").arg(m_nCommands);
    m_strLastText = frame.strText;
    QString strCommand = frame.strText;
    // In DTU mode the text must carry a number. An empty number, or one missing from the --numbers
    // list when that list is set, reaches no card and gets no answer.
    if (m_options.bDtu)
    {
        QString strNumber;
        if (!SplitDtuText(frame.strText, &strNumber, &strCommand))
        {
            *pNote += QStringLiteral(", no number: not forwarded");
            return QByteArray();
        }
        m_strLastNumber = strNumber;
        if (strNumber.isEmpty() ||
            (m_options.bNumbersSet && !m_options.numbers.contains(strNumber)))
        {
            *pNote += QStringLiteral(", number not reached");
            return QByteArray();
        }
    }
    // Silent mode still counts the command and records its text.
    if (m_options.answers.bSilent)
        return QByteArray();

    // m_lastReply changes only here, so frames that get no card answer leave the previous reply in
    // the state.
    const QByteArray reply = SimAnswer(m_options.answers, m_nCommands, strCommand, &m_card);
    m_lastReply = reply;
    return reply;
}

void CSimDevice::WriteState()
{
    if (m_options.strState.isEmpty())
        return;
    QJsonObject state = m_card.ToJson();
    state.insert(QStringLiteral("device"), m_strDevice);
    state.insert(QStringLiteral("mode"), m_options.bDtu ? "dtu" : "card");
    state.insert(QStringLiteral("frames"), m_nFrames);
    state.insert(QStringLiteral("commands"), m_nCommands);
    state.insert(QStringLiteral("lastText"), m_strLastText);
    state.insert(QStringLiteral("lastNumber"), m_strLastNumber);
    state.insert(QStringLiteral("lastEncoding"), m_strLastEncoding);
    state.insert(QStringLiteral("lastReply"), QString::fromLatin1(m_lastReply));
    // The messages as the sign plays them, split texts read on as one.
    CSignScreen screen;
    QList<CSignMessage> shows;
    SimSign(m_card, &screen, &shows);
    QJsonArray sign;
    for (const CSignMessage& show : std::as_const(shows))
        sign.append(QJsonObject{{QStringLiteral("zone"), show.nZone},
                                {QStringLiteral("type"), show.nType},
                                {QStringLiteral("body"), show.strBody}});
    state.insert(QStringLiteral("sign"), sign);
    // Written whole and renamed into place, so a reader never sees half of it.
    QString strReason;
    if (!CKxFileWriter::WriteFile(m_options.strState, QJsonDocument(state).toJson(), &strReason))
        qWarning("kxgsm-sim: cannot write %s: %s", qUtf8Printable(m_options.strState),
                 qUtf8Printable(strReason));
}

void CSimDevice::WriteRender()
{
    if (m_options.strRender.isEmpty())
        return;
    CSignScreen screen;
    QList<CSignMessage> messages;
    SimSign(m_card, &screen, &messages);
    // With the power off the screen settings still decide the picture, but no message is shown.
    if (!m_card.IsPowerOn())
        messages.clear(); // a black screen
    // The card's clock runs from the moment it was set; unset, it is the PC's.
    QDateTime clock = QDateTime::currentDateTime();
    // A changed clock text restarts m_clockSet, so the time since it was set is added: set to
    // 12:00:00, drawn 90 s later, it shows 12:01:30.
    if (m_card.Clock() != m_strClockSeen)
    {
        m_strClockSeen = m_card.Clock();
        m_clockSet.start();
    }
    if (!m_card.Clock().isEmpty())
    {
        const QDateTime set =
            QDateTime::fromString(m_card.Clock(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A clock text that does not parse leaves the PC's time in use.
        if (set.isValid())
            clock = set.addSecs(m_clockSet.isValid() ? m_clockSet.elapsed() / 1000 : 0);
    }
    CSignRenderer renderer(screen, messages);
    QImage frame;
    renderer.RenderShown(&frame, clock);
    const QImage picture = EnlargeLeds(frame, m_options.nRenderScale);
    // A null enlarged picture is taken as lack of memory and nothing is written.
    if (picture.isNull())
    {
        qWarning("kxgsm-sim: cannot draw %s: not enough memory for the picture",
                 qUtf8Printable(m_options.strRender));
        return;
    }
    CKxFileWriter writer(m_options.strRender);
    if (!writer.Write([&](QIODevice& device, QString*) { return picture.save(&device, "PNG"); }))
        qWarning("kxgsm-sim: cannot write %s: %s", qUtf8Printable(m_options.strRender),
                 qUtf8Printable(writer.Reason()));
}

// The render verb: the sign as it will look, drawn into a PNG file, or the
// whole round of its messages into an animated GIF.
#include "cli/CliTool.h"

#include "cli/GifWriter.h"

#include "ObjectData/Global.h"
#include "ObjectData/GsmCard.h"
#include "ObjectData/GsmPage.h"
#include "Preview/LedScale.h"
#include "Preview/SignRenderer.h"
#include "Pub/KxFileWriter.h"

namespace
{
// An animation steps a tenth of a second at a time: the effects' steps are
// 10 ms and more, scrolls stay smooth enough, and a round of a minute stays
// a small file.
const int kGifStepMs = 100;
const int kMaxGifFrames = 3000;
} // namespace

int CCliTool::Render()
{
    int nExit = kExitOk;
    if (!LoadProjectOrSay(&nExit))
        return nExit;
    const CGsmCard* pCard = PickCard(&nExit);
    if (!pCard)
        return nExit;

    QDateTime clock = QDateTime::currentDateTime();
    if (!m_args.strClock.isEmpty())
    {
        QString strClock = m_args.strClock;
        clock = QDateTime::fromString(strClock.replace(u' ', u'T'), Qt::ISODate);
        if (!clock.isValid())
            return Usage(QStringLiteral("--clock takes a date and time such as "
                                        "2024-05-01T12:30:00, not %1")
                             .arg(m_args.strClock));
    }

    QList<CSignMessage> messages;
    if (m_args.nMessage >= 0)
    {
        if (m_args.nMessage >= pCard->GetPageCount())
            return Usage(QStringLiteral("--message %1: the card has %2 message(s)")
                             .arg(m_args.nMessage)
                             .arg(pCard->GetPageCount()));
        messages.append(SignMessageOf(*pCard->GetPageList()[m_args.nMessage]));
    }
    else
    {
        messages = SignMessagesOf(*pCard, true);
    }

    CSignRenderer renderer(SignScreenOf(*pCard), messages);
    CKxFileWriter writer(m_args.strOut);
    if (m_args.strOut.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
    {
        // The whole round of the card's messages, one frame a step.
        const qint64 nCycle = qMax<qint64>(renderer.LongestCycleMs(), kGifStepMs);
        QList<QImage> frames;
        QImage frame;
        for (qint64 t = 0; t < nCycle && frames.size() < kMaxGifFrames; t += kGifStepMs)
        {
            renderer.Render(&frame, t, clock.addMSecs(t));
            frames.append(EnlargeLeds(frame, m_args.nScale));
        }
        if (!writer.Write([&](QIODevice& device, QString* pstrReason)
                          { return CGifWriter::Write(&device, frames, kGifStepMs, pstrReason); }))
        {
            m_err << "kxgsm: cannot write " << m_args.strOut << ": " << writer.Reason() << "\n";
            return kExitFailed;
        }
        return kExitOk;
    }
    QImage frame;
    if (m_args.dAt < 0)
        renderer.RenderShown(&frame, clock);
    else
        renderer.Render(&frame, qint64(m_args.dAt * 1000 + 0.5), clock);
    const QImage picture = EnlargeLeds(frame, m_args.nScale);

    if (!writer.Write([&](QIODevice& device, QString*) { return picture.save(&device, "PNG"); }))
    {
        m_err << "kxgsm: cannot write " << m_args.strOut << ": " << writer.Reason() << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

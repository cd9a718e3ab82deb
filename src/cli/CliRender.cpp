// The render verb: the sign as it will look, drawn into a PNG file, or the
// whole round of its messages into an animated GIF.
#include "CliRender.h"

#include "GifWriter.h"

#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxFileWriter.h"
#include "LedScale.h"
#include "SignLimits.h"
#include "SignRenderer.h"

#include <climits>

namespace
{
// An animation steps a tenth of a second at a time: the effects' steps are
// 10 ms and more, scrolls stay smooth enough, and a round of a minute stays
// a small file.
const int kGifStepMs = 100;
const int kMaxGifFrames = 3000;
} // namespace

QString CCliRender::Description() const
{
    return QStringLiteral(
        "Draws the sign: each zone with its first checked message (or message M alone) shown\n"
        "whole, or the moment SECONDS after the card started playing; --out FILE.gif: the\n"
        "whole round of the messages as an animation, a frame every 0.1 s.");
}

QList<QCommandLineOption> CCliRender::Options() const
{
    return {
        ProjectOption(),
        CardOption(),
        MessageOption(QStringLiteral("Draw this message alone, counted from 0.")),
        {QStringLiteral("at"), QStringLiteral("The moment to draw, in seconds of play."),
         QStringLiteral("SECONDS")},
        {QStringLiteral("scale"), QStringLiteral("Pixels per LED, 1 to 32."), QStringLiteral("K")},
        {QStringLiteral("clock"), QStringLiteral("The sign's clock (default: now)."),
         QStringLiteral("YYYY-MM-DDTHH:MM:SS")},
        OutOption(QStringLiteral("The picture: FILE.png, or FILE.gif for the animation.")),
    };
}

int CCliRender::Run(const QCommandLineParser& parser)
{
    int nExit = CCliContext::kExitOk;
    int nCard = 0;
    int nMessage = -1;
    int nScale = 1;
    if (!IntOption(parser, QStringLiteral("card"), 0, INT_MAX,
                   QStringLiteral("takes a card position from 0"), &nCard, &nExit) ||
        !IntOption(parser, QStringLiteral("message"), 0, INT_MAX,
                   QStringLiteral("takes a message position from 0"), &nMessage, &nExit))
        return nExit;
    double dAt = -1;
    if (parser.isSet(QStringLiteral("at")))
    {
        bool bOk = false;
        dAt = parser.value(QStringLiteral("at")).toDouble(&bOk);
        // Written so that nan, which compares false with everything, fails.
        if (!bOk || !(dAt >= 0 && dAt <= 1e6))
            return m_context.Usage(QStringLiteral("--at takes seconds from 0, not %1")
                                       .arg(parser.value(QStringLiteral("at"))));
    }
    if (!IntOption(parser, QStringLiteral("scale"), 1, 32, QStringLiteral("takes 1 to 32"), &nScale,
                   &nExit))
        return nExit;
    const QString strOut = parser.value(QStringLiteral("out"));
    if (strOut.isEmpty())
        return m_context.Usage(QStringLiteral("render needs --out FILE.png or FILE.gif"));
    // A project named as --out is said to be one first (held by the GUI, or
    // a project at all), which says more than its name not ending in .png.
    TakeProject(parser);
    if (!m_context.CheckOutputFile(strOut, &nExit))
        return nExit;
    // The name says what the file holds; a picture under another name would
    // only mislead whoever opens it.
    const bool bGif = strOut.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive);
    if (!bGif && !strOut.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return m_context.Usage(
            QStringLiteral("--out %1: the picture is FILE.png, or FILE.gif for the animation")
                .arg(strOut));

    if (!m_context.LoadProjectOrSay(&nExit))
        return nExit;
    const CGsmCard* pCard = m_context.PickCard(nCard, &nExit);
    if (!pCard)
        return nExit;

    QDateTime clock = QDateTime::currentDateTime();
    const QString strClockOption = parser.value(QStringLiteral("clock"));
    if (!strClockOption.isEmpty())
    {
        QString strClock = strClockOption;
        clock = QDateTime::fromString(strClock.replace(u' ', u'T'), Qt::ISODate);
        if (!clock.isValid())
            return m_context.Usage(QStringLiteral("--clock takes a date and time such as "
                                                  "2024-05-01T12:30:00, not %1")
                                       .arg(strClockOption));
    }

    QList<CSignMessage> messages;
    if (nMessage >= 0)
    {
        if (nMessage >= pCard->GetPageCount())
            return m_context.Usage(QStringLiteral("--message %1: the card has %2 message(s)")
                                       .arg(nMessage)
                                       .arg(pCard->GetPageCount()));
        messages.append(SignMessageOf(*pCard->GetPageList()[nMessage]));
    }
    else
    {
        messages = SignMessagesOf(*pCard, true);
    }

    // Said once, before any frame: without the font the picture is drawn
    // all the same, its text as empty boxes.
    for (const CMissingFont& font : SignMissingFonts(SignScreenOf(*pCard), messages))
        m_context.Warn(QStringLiteral("the font %1 is not installed, so its text draws as empty "
                                      "boxes; install the package %2")
                           .arg(font.strFont, font.strPackage));

    CSignRenderer renderer(SignScreenOf(*pCard), messages);
    if (bGif)
        return WriteGif(strOut, renderer, clock, nScale);
    QImage frame;
    if (dAt < 0)
        renderer.RenderShown(&frame, clock);
    else
        renderer.Render(&frame, qint64(dAt * 1000 + 0.5), clock);
    QString strWhy;
    const QImage picture = Picture(frame, renderer.Size(), nScale, &strWhy);
    if (picture.isNull())
        return m_context.Failed(QStringLiteral("cannot draw %1: %2").arg(strOut, strWhy));
    return WritePng(strOut, picture) ? CCliContext::kExitOk : CCliContext::kExitFailed;
}

QImage CCliRender::Picture(const QImage& frame, QSize size, int nScale, QString* pstrWhy)
{
    const QImage picture = frame.isNull() ? frame : EnlargeLeds(frame, nScale);
    if (picture.isNull())
        *pstrWhy = QStringLiteral("not enough memory for a %1x%2 picture")
                       .arg(qint64(size.width()) * nScale)
                       .arg(qint64(size.height()) * nScale);
    return picture;
}

int CCliRender::WriteGif(const QString& strOut, CSignRenderer& renderer, const QDateTime& clock,
                         int nScale)
{
    // The whole round of the card's messages, one frame a step, each drawn
    // and written before the next: a long round of a large sign costs no
    // more memory than a short one. The clock runs on from its start.
    const qint64 nRound = qMax<qint64>(renderer.LongestCycleMs(), kGifStepMs);
    const qint64 nLength = qMin<qint64>(nRound, qint64(kMaxGifFrames) * kGifStepMs);
    QString strWhy;
    bool bDrawn = true;
    CKxFileWriter writer(strOut);
    const bool bWritten = writer.Write(
        [&](QIODevice& device, QString* pstrReason)
        {
            CGifWriter gif(&device, kGifStepMs);
            QImage frame;
            for (qint64 t = 0; t < nLength; t += kGifStepMs)
            {
                renderer.Render(&frame, t, clock.addMSecs(t));
                const QImage picture = Picture(frame, renderer.Size(), nScale, &strWhy);
                if (picture.isNull())
                {
                    bDrawn = false;
                    return false;
                }
                if (!gif.AddFrame(picture))
                    break;
            }
            if (gif.Finish())
                return true;
            *pstrReason = gif.Error();
            return false;
        });
    if (!bDrawn)
        return m_context.Failed(QStringLiteral("cannot draw %1: %2").arg(strOut, strWhy));
    if (!bWritten)
        return m_context.Failed(QStringLiteral("cannot write %1: %2").arg(strOut, writer.Reason()));
    if (nLength < nRound)
        m_context.Warn(QStringLiteral("%1 was cut to the first %2 s of the round of %3 s "
                                      "(at most %4 frames)")
                           .arg(strOut)
                           .arg(nLength / 1000)
                           .arg(double(nRound) / 1000)
                           .arg(kMaxGifFrames));
    return CCliContext::kExitOk;
}

bool CCliRender::WritePng(const QString& strOut, const QImage& picture)
{
    CKxFileWriter writer(strOut);
    if (!writer.Write([&](QIODevice& device, QString*) { return picture.save(&device, "PNG"); }))
    {
        m_context.Failed(QStringLiteral("cannot write %1: %2").arg(strOut, writer.Reason()));
        return false;
    }
    return true;
}

// Drawing the sign for playback: a screen with four zones, each playing a
// message that is always on the move, for many frames, against a plain fill
// of an image of the same size, so the cost shows as a ratio independent of
// the machine. Also frames a second, for a window that wants 60.
//
// Usage: bench_preview [frames]
#include "SignRenderer.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

namespace
{
struct Result
{
    double dRender; // ms for all frames
    double dFill;   // ms for as many plain fills
};

Result Measure(int w, int h, int nFrames)
{
    CSignScreen screen;
    screen.nWidth = w;
    screen.nHeight = h;
    screen.nColorType = 1;
    screen.nCardType = 1;
    const int hw = w / 2;
    const int hh = h / 2;
    screen.zones = {QRect(0, 0, hw, hh), QRect(hw, 0, w - hw, hh), QRect(0, hh, hw, h - hh),
                    QRect(hw, hh, w - hw, h - hh)};
    QList<CSignMessage> messages;
    const int effects[] = {2, 40, 8, 41};
    for (int z = 0; z < 4; ++z)
    {
        CSignMessage m;
        m.nZone = z;
        m.nColor = z % 3;
        m.nEffect = effects[z];
        m.nSpeed = 3;
        m.nBorder = z == 1 ? 1 : 0;
        m.strBody = QStringLiteral("欢迎光临 Welcome 今日特价 9.9元 营业时间 9:00-21:00");
        messages.append(m);
    }
    CSignMessage clock;
    clock.nType = 1;
    clock.nZone = 3;
    messages.append(clock);

    CSignRenderer renderer(screen, messages);
    const QDateTime now = QDateTime::currentDateTime();
    QImage frame;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < nFrames; ++i)
        renderer.Render(&frame, qint64(i) * 33, now.addMSecs(qint64(i) * 33));
    const double dRender = timer.nsecsElapsed() / 1e6;

    QImage plain(w, h, QImage::Format_RGB32);
    timer.restart();
    for (int i = 0; i < nFrames; ++i)
        plain.fill(qRgb(i & 0xff, 0, 0));
    const double dFill = timer.nsecsElapsed() / 1e6;
    return Result{dRender, dFill};
}
} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int nFrames = argc > 1 ? qMax(1, atoi(argv[1])) : 1000;
    for (QSize size : {QSize(256, 64), QSize(512, 128)})
    {
        const Result r = Measure(size.width(), size.height(), nFrames);
        std::printf("%dx%d, four zones, %d frames: %.1f frames/s drawn, %.1f frames/s plain fill; "
                    "a frame costs %.1f plain fills\n",
                    size.width(), size.height(), nFrames, nFrames * 1000.0 / r.dRender,
                    nFrames * 1000.0 / qMax(r.dFill, 1e-3), r.dRender / qMax(r.dFill, 1e-3));
    }
    return 0;
}

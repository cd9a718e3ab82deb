// The animated render of the largest sign a card drives (1600 x 128) at 4
// pixels a LED, through the command-line tool as a user runs it: its peak
// memory and the frames it writes a second, for a short round and for one
// about three times as long. The GIF is written a frame at a time, so the
// peak stays the same whatever the number of frames (what grows a little is
// the renderer's picture of the longer text). At scale 4 on one core: about
// 46 MB and 40 frames a second for either.
//
// Usage: bench_gif [scale]
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gif_lib.h>

#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace
{
// A card of the largest size: a text scrolling through most of it in red, a
// clock with seconds in green beside it, a yellow border round the text.
// nRepeat lengthens the text and so the round.
QByteArray Project(int nRepeat)
{
    const QByteArray text =
        QByteArray("今日特价 苹果5元 香蕉3元 营业时间9:00-21:00 ").repeated(nRepeat);
    return "<?xml version=\"1.0\"?><project ver=\"7\"><gsmcard><nm>big</nm><id>1</id><ct>0</ct>"
           "<sm>0</sm><chk>1</chk><nw>1600</nw><nh>128</nh><dp>0</dp><oe>1</oe><clr>3</clr>"
           "<row>0</row><scan>4</scan><bph>|</bph><dph>|</dph>"
           "<zone><x>0</x><y>0</y><cx>1280</cx><cy>128</cy></zone>"
           "<zone><x>1280</x><y>0</y><cx>320</cx><cy>128</cy></zone>"
           "<gsmpage><chk>1</chk><nme>a</nme><sum></sum><clr>0</clr><dly>0</dly><div>0</div>"
           "<edg>17</edg><eff>2</eff><ft>1</ft><spd>0</spd><type>0</type><cont>" +
           text +
           "</cont><fmt>%H:%m:%S</fmt></gsmpage>"
           "<gsmpage><chk>1</chk><nme>b</nme><sum></sum><clr>1</clr><dly>0</dly><div>1</div>"
           "<edg>0</edg><eff>2</eff><ft>0</ft><spd>0</spd><type>2</type><cont></cont>"
           "<fmt>%H:%m:%S</fmt></gsmpage></gsmcard></project>";
}

// The frames of a GIF, counted without decoding them.
int FrameCount(const QString& strPath)
{
    int nError = 0;
    GifFileType* pGif = DGifOpenFileName(qPrintable(strPath), &nError);
    if (!pGif)
        return -1;
    int nFrames = 0;
    GifRecordType type;
    while (DGifGetRecordType(pGif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE)
    {
        int nCode = 0;
        GifByteType* pBlock = nullptr;
        if (type == IMAGE_DESC_RECORD_TYPE)
        {
            if (DGifGetImageDesc(pGif) != GIF_OK || DGifGetCode(pGif, &nCode, &pBlock) != GIF_OK)
                break;
            ++nFrames;
            while (pBlock && DGifGetCodeNext(pGif, &pBlock) == GIF_OK)
            {
            }
        }
        else if (type == EXTENSION_RECORD_TYPE)
        {
            if (DGifGetExtension(pGif, &nCode, &pBlock) != GIF_OK)
                break;
            while (pBlock && DGifGetExtensionNext(pGif, &pBlock) == GIF_OK)
            {
            }
        }
    }
    DGifCloseFile(pGif, &nError);
    return nFrames;
}

struct Result
{
    int nExit = -1;
    double dSeconds = 0;
    long nPeakKb = 0;
};

// The tool run once, with its own peak memory (not that of any other child).
Result RunTool(const QStringList& args)
{
    QList<QByteArray> bytes{QByteArray(KX_BIN_DIR "/kxgsm-cn")};
    for (const QString& a : args)
        bytes.append(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    Result r;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return r;
    int nStatus = 0;
    struct rusage usage = {};
    if (wait4(pid, &nStatus, 0, &usage) != pid)
        return r;
    r.dSeconds = timer.nsecsElapsed() / 1e9;
    r.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    r.nPeakKb = usage.ru_maxrss;
    return r;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString strScale = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("4");
    QTemporaryDir dir;
    for (int nRepeat : {1, 8})
    {
        const QString strProject = dir.filePath(QStringLiteral("big.gsmprj"));
        QFile file(strProject);
        if (!file.open(QIODevice::WriteOnly) || file.write(Project(nRepeat)) < 0)
            return 1;
        file.close();
        const QString strGif = dir.filePath(QStringLiteral("big.gif"));
        const Result r = RunTool({"render", "--project", strProject, "--scale", strScale, "--clock",
                                  "2024-05-01T12:30:00", "--out", strGif});
        if (r.nExit != 0)
        {
            std::printf("kxgsm-cn render failed (exit %d)\n", r.nExit);
            return 1;
        }
        const int nFrames = FrameCount(strGif);
        std::printf("1600x128 at scale %s, %d frames (%.1f MB of GIF): peak memory %.1f MB, "
                    "%.1f frames/s\n",
                    qPrintable(strScale), nFrames, QFile(strGif).size() / 1e6, r.nPeakKb / 1024.0,
                    nFrames / r.dSeconds);
    }
    return 0;
}

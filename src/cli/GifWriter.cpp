#include "cli/GifWriter.h"

#include <QHash>
#include <QIODevice>

#include <gif_lib.h>

#include <limits>
#include <vector>

namespace
{
int WriteToDevice(GifFileType* pGif, const GifByteType* pData, int nSize)
{
    auto* pDevice = static_cast<QIODevice*>(pGif->UserData);
    return int(pDevice->write(reinterpret_cast<const char*>(pData), nSize));
}

// The library only knows that a write failed; the device knows why ("No
// space left on device"), which is what the user can act on.
QString ErrorOf(int nGifError, const QIODevice& device)
{
    if (nGifError == E_GIF_ERR_WRITE_FAILED && !device.errorString().isEmpty() &&
        device.errorString() != QLatin1String("Unknown error"))
        return device.errorString();
    return QString::fromLatin1(GifErrorString(nGifError));
}

class CPalette
{
public:
    int IndexOf(QRgb rgb)
    {
        rgb |= 0xff000000u;
        auto it = m_index.constFind(rgb);
        if (it != m_index.constEnd())
            return *it;
        int nIndex = 0;
        if (m_colors.size() < 256)
        {
            nIndex = int(m_colors.size());
            m_colors.push_back(rgb);
        }
        else
        {
            int nBest = std::numeric_limits<int>::max();
            for (int i = 0; i < int(m_colors.size()); ++i)
            {
                const int dr = qRed(rgb) - qRed(m_colors[size_t(i)]);
                const int dg = qGreen(rgb) - qGreen(m_colors[size_t(i)]);
                const int db = qBlue(rgb) - qBlue(m_colors[size_t(i)]);
                const int d = dr * dr + dg * dg + db * db;
                if (d < nBest)
                {
                    nBest = d;
                    nIndex = i;
                }
            }
        }
        m_index.insert(rgb, nIndex);
        return nIndex;
    }
    const std::vector<QRgb>& Colors() const { return m_colors; }

private:
    QHash<QRgb, int> m_index;
    std::vector<QRgb> m_colors;
};
} // namespace

bool CGifWriter::Write(QIODevice* pDevice, const QList<QImage>& frames, int nDelayMs,
                       QString* pError)
{
    if (frames.isEmpty() || frames.first().isNull())
    {
        *pError = QStringLiteral("nothing to draw");
        return false;
    }
    const int w = frames.first().width();
    const int h = frames.first().height();

    // Every frame as palette indices first: the palette goes in the header.
    CPalette palette;
    std::vector<std::vector<GifByteType>> pixels;
    pixels.reserve(size_t(frames.size()));
    for (const QImage& frame : frames)
    {
        const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
        std::vector<GifByteType> indices(size_t(w) * size_t(h));
        for (int y = 0; y < h && y < rgb.height(); ++y)
        {
            const auto* pLine = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < w && x < rgb.width(); ++x)
                indices[size_t(y) * size_t(w) + size_t(x)] = GifByteType(palette.IndexOf(pLine[x]));
        }
        pixels.push_back(std::move(indices));
    }

    int nError = 0;
    GifFileType* pGif = EGifOpen(pDevice, WriteToDevice, &nError);
    if (!pGif)
    {
        *pError = ErrorOf(nError, *pDevice);
        return false;
    }
    ColorMapObject* pMap = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 256; ++i)
    {
        const QRgb c = i < int(palette.Colors().size()) ? palette.Colors()[size_t(i)] : 0;
        pMap->Colors[i] =
            GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
    }
    EGifSetGifVersion(pGif, true);
    bool bOk = EGifPutScreenDesc(pGif, w, h, 8, 0, pMap) == GIF_OK;
    // Played in a loop, as the sign plays its messages.
    static const GifByteType kLoop[] = {1, 0, 0};
    static const char kApp[] = "NETSCAPE2.0";
    bOk = bOk && EGifPutExtensionLeader(pGif, APPLICATION_EXT_FUNC_CODE) == GIF_OK;
    bOk = bOk && EGifPutExtensionBlock(pGif, 11, kApp) == GIF_OK;
    bOk = bOk && EGifPutExtensionBlock(pGif, 3, kLoop) == GIF_OK;
    bOk = bOk && EGifPutExtensionTrailer(pGif) == GIF_OK;
    GraphicsControlBlock gcb = {};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.DelayTime = qMax(1, nDelayMs / 10); // hundredths of a second
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    for (std::vector<GifByteType>& indices : pixels)
    {
        bOk = bOk && EGifPutExtension(pGif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
        bOk = bOk && EGifPutImageDesc(pGif, 0, 0, w, h, false, nullptr) == GIF_OK;
        for (int y = 0; bOk && y < h; ++y)
            bOk = EGifPutLine(pGif, indices.data() + size_t(y) * size_t(w), w) == GIF_OK;
    }
    if (!bOk)
        *pError = ErrorOf(pGif->Error, *pDevice);
    GifFreeMapObject(pMap);
    if (EGifCloseFile(pGif, &nError) != GIF_OK && bOk)
    {
        *pError = ErrorOf(nError, *pDevice);
        bOk = false;
    }
    return bOk;
}

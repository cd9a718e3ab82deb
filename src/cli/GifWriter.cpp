#include "GifWriter.h"

#include <QHash>
#include <QIODevice>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace
{
int WriteToDevice(GifFileType* pGif, const GifByteType* pData, int nSize)
{
    auto* pDevice = static_cast<QIODevice*>(pGif->UserData);
    return int(pDevice->write(reinterpret_cast<const char*>(pData), nSize));
}

// The smallest colour table of the GIF format (a power of two, 2 to 256)
// that holds nColors.
int TableSize(int nColors)
{
    int n = 2;
    while (n < nColors && n < 256)
        n *= 2;
    return n;
}
} // namespace

// The frames' colours in the order they first appear. Looking a colour up is
// what every pixel of every frame costs, so a small direct-mapped cache sits
// in front of the hash: a sign's few colours all stay in it.
class CGifWriter::CPalette
{
public:
    CPalette() { m_cache.fill(Slot{0, 0}); }

    int IndexOf(QRgb rgb)
    {
        rgb |= 0xff000000u; // never 0, so an empty slot never matches
        Slot& slot = m_cache[(rgb ^ (rgb >> 11) ^ (rgb >> 19)) & (kCacheSize - 1)];
        if (slot.rgb == rgb)
            return slot.nIndex;
        const int nIndex = Lookup(rgb);
        slot = Slot{rgb, nIndex};
        return nIndex;
    }
    int Size() const { return int(m_colors.size()); }
    // The first nColors colours as a colour table of the file.
    ColorMapObject* Table(int nColors) const
    {
        const int nSize = TableSize(nColors);
        ColorMapObject* pMap = GifMakeMapObject(nSize, nullptr);
        if (!pMap)
            return nullptr;
        for (int i = 0; i < nSize; ++i)
        {
            const QRgb c = i < nColors ? m_colors[size_t(i)] : 0;
            pMap->Colors[i] =
                GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
        }
        return pMap;
    }

private:
    static const int kCacheSize = 1024;
    struct Slot
    {
        QRgb rgb;
        int nIndex;
    };

    int Lookup(QRgb rgb)
    {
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

    std::array<Slot, kCacheSize> m_cache;
    QHash<QRgb, int> m_index;
    std::vector<QRgb> m_colors;
};

CGifWriter::CGifWriter(QIODevice* pDevice, int nDelayMs)
    : m_pDevice(pDevice), m_nDelayMs(nDelayMs), m_pPalette(std::make_unique<CPalette>())
{
}

CGifWriter::~CGifWriter()
{
    if (m_pGif)
    {
        int nError = 0;
        EGifCloseFile(m_pGif, &nError);
    }
}

bool CGifWriter::Fail(int nGifError)
{
    // The library only knows that a write failed; the device knows why ("No
    // space left on device"), which is what the user can act on.
    if (m_strError.isEmpty())
    {
        if (nGifError == E_GIF_ERR_WRITE_FAILED && !m_pDevice->errorString().isEmpty() &&
            m_pDevice->errorString() != QLatin1String("Unknown error"))
            m_strError = m_pDevice->errorString();
        else if (nGifError == E_GIF_ERR_NOT_ENOUGH_MEM)
            m_strError = QStringLiteral("not enough memory");
        else
            m_strError = QString::fromLatin1(GifErrorString(nGifError));
    }
    m_bFailed = true;
    return false;
}

bool CGifWriter::Start(int w, int h)
{
    if (w > 65535 || h > 65535)
    {
        m_strError =
            QStringLiteral("a GIF is at most 65535 pixels wide and high, not %1x%2").arg(w).arg(h);
        m_bFailed = true;
        return false;
    }
    m_nWidth = w;
    m_nHeight = h;
    const size_t nPixels = size_t(w) * size_t(h);
    try
    {
        m_current.assign(nPixels, 0);
        m_previous.assign(nPixels, 0);
    }
    catch (const std::bad_alloc&)
    {
        m_strError = QStringLiteral("not enough memory for a %1x%2 picture").arg(w).arg(h);
        m_bFailed = true;
        return false;
    }
    int nError = 0;
    m_pGif = EGifOpen(m_pDevice, WriteToDevice, &nError);
    if (!m_pGif)
        return Fail(nError);
    return true;
}

bool CGifWriter::AddFrame(const QImage& frame)
{
    if (m_bFailed)
        return false;
    if (frame.isNull())
    {
        m_strError = QStringLiteral("nothing to draw");
        m_bFailed = true;
        return false;
    }
    const bool bFirst = m_pGif == nullptr;
    if (bFirst && !Start(frame.width(), frame.height()))
        return false;
    if (frame.width() != m_nWidth || frame.height() != m_nHeight)
    {
        m_strError = QStringLiteral("a frame of %1x%2 in a %3x%4 animation")
                         .arg(frame.width())
                         .arg(frame.height())
                         .arg(m_nWidth)
                         .arg(m_nHeight);
        m_bFailed = true;
        return false;
    }
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
    {
        m_strError =
            QStringLiteral("not enough memory for a %1x%2 picture").arg(m_nWidth).arg(m_nHeight);
        m_bFailed = true;
        return false;
    }

    // The frame as palette indices, and the rows and columns in which it
    // differs from the frame before.
    const int w = m_nWidth;
    int nTop = -1, nBottom = -1, nLeft = w, nRight = -1;
    for (int y = 0; y < m_nHeight; ++y)
    {
        const auto* pLine = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        unsigned char* pIndex = m_current.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x)
            pIndex[x] = static_cast<unsigned char>(m_pPalette->IndexOf(pLine[x]));
        const unsigned char* pBefore = m_previous.data() + size_t(y) * size_t(w);
        if (!bFirst && std::memcmp(pIndex, pBefore, size_t(w)) == 0)
            continue;
        if (nTop < 0)
            nTop = y;
        nBottom = y;
        int x0 = 0;
        while (x0 < nLeft && !bFirst && pIndex[x0] == pBefore[x0])
            ++x0;
        nLeft = std::min(nLeft, x0);
        int x1 = w - 1;
        while (x1 > nRight && !bFirst && pIndex[x1] == pBefore[x1])
            --x1;
        nRight = std::max(nRight, x1);
    }

    if (bFirst)
    {
        // The colours of the first frame are the file's own table; played in
        // a loop, as the sign plays its messages.
        m_nGlobalColors = m_pPalette->Size();
        ColorMapObject* pMap = m_pPalette->Table(m_nGlobalColors);
        if (!pMap)
            return Fail(E_GIF_ERR_NOT_ENOUGH_MEM);
        EGifSetGifVersion(m_pGif, true);
        const bool bOk = EGifPutScreenDesc(m_pGif, m_nWidth, m_nHeight, 8, 0, pMap) == GIF_OK;
        GifFreeMapObject(pMap);
        static const GifByteType kLoop[] = {1, 0, 0};
        static const char kApp[] = "NETSCAPE2.0";
        if (!bOk || EGifPutExtensionLeader(m_pGif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
            EGifPutExtensionBlock(m_pGif, 11, kApp) != GIF_OK ||
            EGifPutExtensionBlock(m_pGif, 3, kLoop) != GIF_OK ||
            EGifPutExtensionTrailer(m_pGif) != GIF_OK)
            return Fail(m_pGif->Error);
    }

    bool bOk;
    if (nTop < 0)
        bOk = PutFrame(0, 0, 1, 1); // nothing changed: one pixel as it was
    else
        bOk = PutFrame(nLeft, nTop, nRight - nLeft + 1, nBottom - nTop + 1);
    m_current.swap(m_previous);
    return bOk;
}

bool CGifWriter::PutFrame(int nLeft, int nTop, int nWidth, int nHeight)
{
    GraphicsControlBlock gcb = {};
    gcb.DisposalMode = DISPOSE_DO_NOT;        // what the rectangle leaves out stays on show
    gcb.DelayTime = qMax(1, m_nDelayMs / 10); // hundredths of a second
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);

    // A colour the file's table lacks comes with a table of the frame's own.
    int nMax = 0;
    for (int y = nTop; y < nTop + nHeight; ++y)
    {
        const unsigned char* pRow = m_current.data() + size_t(y) * size_t(m_nWidth) + nLeft;
        nMax = std::max<int>(nMax, *std::max_element(pRow, pRow + nWidth));
    }
    ColorMapObject* pLocal = nullptr;
    if (nMax >= m_nGlobalColors)
    {
        pLocal = m_pPalette->Table(m_pPalette->Size());
        if (!pLocal)
            return Fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    }
    bool bOk = EGifPutExtension(m_pGif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK &&
               EGifPutImageDesc(m_pGif, nLeft, nTop, nWidth, nHeight, false, pLocal) == GIF_OK;
    if (pLocal)
        GifFreeMapObject(pLocal);
    for (int y = nTop; bOk && y < nTop + nHeight; ++y)
        bOk = EGifPutLine(m_pGif, m_current.data() + size_t(y) * size_t(m_nWidth) + size_t(nLeft),
                          nWidth) == GIF_OK;
    // giflib keeps its own copy of a frame's colour table and replaces it at
    // the next frame without freeing it: freed here, once the frame is out,
    // so a long animation does not leak one table a frame.
    if (m_pGif->Image.ColorMap)
    {
        GifFreeMapObject(m_pGif->Image.ColorMap);
        m_pGif->Image.ColorMap = nullptr;
    }
    return bOk || Fail(m_pGif->Error);
}

bool CGifWriter::Finish()
{
    if (m_bFailed)
        return false;
    if (!m_pGif)
    {
        m_strError = QStringLiteral("nothing to draw");
        m_bFailed = true;
        return false;
    }
    int nError = 0;
    const int nResult = EGifCloseFile(m_pGif, &nError);
    m_pGif = nullptr; // closed, whether that worked or not
    if (nResult != GIF_OK)
        return Fail(nError);
    return true;
}

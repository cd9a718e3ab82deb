#include "SignEffect.h"

#include "SignContent.h"

#include <cstdlib>

namespace
{
int StepsOf(int nEffect, int w, int h, int nContentWidth)
{
    switch (nEffect)
    {
    case 1:
        return 0;
    case 2:
        return w + nContentWidth;
    case 7:
        return 16;
    case 10:
    case 11:
        return 24;
    case 34:
    case 35:
        return 8;
    case 40:
        return 32;
    case 22:
    case 23:
    case 24:
    case 25:
        return qMax(w, h);
    case 41:
    case 42:
        return qMax(1, qMax(w, h) / 2);
    case 5:
    case 6:
    case 8:
    case 9:
    case 16:
    case 17:
    case 20:
    case 21:
    case 28:
    case 29:
    case 32:
    case 33:
    case 36:
    case 38:
    case 43:
        return qMax(1, h);
    default:
        return qMax(1, w);
    }
}

inline QRgb Scaled(QRgb c, int nNum, int nDen)
{
    return qRgb(qRed(c) * nNum / nDen, qGreen(c) * nNum / nDen, qBlue(c) * nNum / nDen);
}

// One frame of an entering message: where it is drawn, from what, and how
// far the effect has come (s of n steps; dw columns and dh rows are still
// to come). Each family of effects below draws every LED of the area from
// it, so the effect number is looked at once a frame per family. The
// families take it by value: a copy of their own lets the compiler keep
// it in registers while the LEDs are written.
struct EffectFrame
{
    EffectFrame(QImage* pFrame, const QRect& area, const QRect& visible, const QImage& content,
                QRgb color, quint32 nSeed, int nEffect)
        : pDst(pFrame->bits()), nDstStride(pFrame->bytesPerLine()), pSrc(content.constBits()),
          nSrcStride(content.bytesPerLine()), cw(content.width()), ch(content.height()),
          x0(area.x()), y0(area.y()), vx0(visible.left()), vy0(visible.top()), vx1(visible.right()),
          vy1(visible.bottom()), color(color), nSeed(nSeed), e(nEffect), w(area.width()),
          h(area.height())
    {
    }

    uchar* pDst;
    qsizetype nDstStride;
    const uchar* pSrc;
    qsizetype nSrcStride;
    int cw, ch;   // the content's size
    int x0, y0;   // the area's corner in the frame
    int vx0, vy0; // the part of the area inside the frame,
    int vx1, vy1; // its corners included
    QRgb color;
    quint32 nSeed;
    int e, w, h;
    int n = 0, s = 0, dw = 0, dh = 0;

    // The content's LED at (sx, sy), dark outside it.
    QRgb Src(int sx, int sy) const
    {
        if (sx < 0 || sy < 0 || sx >= cw || sy >= ch)
            return 0;
        return reinterpret_cast<const QRgb*>(pSrc + sy * nSrcStride)[sx];
    }
    // Lights the area's LED at (x, y); dark LEDs leave the frame as it is.
    void Put(int x, int y, QRgb c) const
    {
        const int fx = x0 + x;
        const int fy = y0 + y;
        if (c && fx >= vx0 && fx <= vx1 && fy >= vy0 && fy <= vy1)
            reinterpret_cast<QRgb*>(pDst + fy * nDstStride)[fx] = 0xff000000u | c;
    }
};

// The text moves in whole: each LED shows the content's LED some columns
// or rows away (slides, rain and fountain, diagonal flights, the
// interleaved slides).
void DrawMove(const EffectFrame f)
{
    const int e = f.e;
    const int n = f.n;
    const int dw = f.dw;
    const int dh = f.dh;
    for (int y = 0; y < f.h; ++y)
    {
        for (int x = 0; x < f.w; ++x)
        {
            int sx = x;
            int sy = y;
            switch (e)
            {
            case 3:
                sx = x - dw;
                break;
            case 4:
                sx = x + dw;
                break;
            case 5:
                sy = y - dh;
                break;
            case 6:
                sy = y + dh;
                break;
            case 8:
            case 9:
            {
                const int nDelay = int(CSignEffect::Hash(f.nSeed, quint32(x), 8) % quint32(n));
                const int q = qBound(0, 2 * f.s - nDelay, n);
                const int d = f.h * (n - q) / n;
                sy = e == 8 ? y + d : y - d;
                break;
            }
            case 22: // from the bottom-left
                sx = x + dw;
                sy = y - dh;
                break;
            case 23: // from the top-left
                sx = x + dw;
                sy = y + dh;
                break;
            case 24: // from the bottom-right
                sx = x - dw;
                sy = y - dh;
                break;
            case 25: // from the top-right
                sx = x - dw;
                sy = y + dh;
                break;
            case 36:
                sy = x % 2 == 0 ? y + dh : y - dh;
                break;
            case 37:
                sx = y % 2 == 0 ? x + dw : x - dw;
                break;
            case 43:
                sx = x + dh;
                sy = y + dh;
                break;
            default:
                break;
            }
            f.Put(x, y, f.Src(sx, sy));
        }
    }
}

// The text grows from nothing to its full width or height.
void DrawStretch(const EffectFrame f)
{
    const int w = f.w;
    const int h = f.h;
    const int nGrownW = w - f.dw;
    const int nGrownH = h - f.dh;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            int sx = x;
            int sy = y;
            bool bShow = true;
            switch (f.e)
            {
            case 18:
                bShow = nGrownW > 0 && x >= f.dw;
                sx = bShow ? (x - f.dw) * w / nGrownW : 0;
                break;
            case 19:
                bShow = x < nGrownW;
                sx = bShow ? x * w / nGrownW : 0;
                break;
            case 20:
                bShow = nGrownH > 0 && y >= f.dh;
                sy = bShow ? (y - f.dh) * h / nGrownH : 0;
                break;
            case 21:
                bShow = y < nGrownH;
                sy = bShow ? y * h / nGrownH : 0;
                break;
            default:
                break;
            }
            if (bShow)
                f.Put(x, y, f.Src(sx, sy));
        }
    }
}

// The text stands still and is uncovered part by part: wipes from an edge,
// the open and close scrolls with their rollers, the interleaved and the
// slanted wipes.
void DrawWipe(const EffectFrame f)
{
    const int e = f.e;
    const int w = f.w;
    const int h = f.h;
    const int n = f.n;
    const int s = f.s;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            bool bShow = true;
            switch (e)
            {
            case 12:
            case 30:
                bShow = std::abs(2 * x + 1 - w) <= w * s / n;
                break;
            case 13:
            case 31:
                bShow = std::abs(2 * x + 1 - w) >= w - w * s / n;
                break;
            case 32:
                bShow = std::abs(2 * y + 1 - h) <= h * s / n;
                break;
            case 33:
                bShow = std::abs(2 * y + 1 - h) >= h - h * s / n;
                break;
            case 26:
                bShow = x < w - f.dw;
                break;
            case 27:
                bShow = x >= f.dw;
                break;
            case 28:
                bShow = y < h - f.dh;
                break;
            case 29:
                bShow = y >= f.dh;
                break;
            case 38:
                bShow = x % 2 == 0 ? y < h - f.dh : y >= f.dh;
                break;
            case 39:
                bShow = y % 2 == 0 ? x < w - f.dw : x >= f.dw;
                break;
            case 44:
                bShow = qint64(w - 1 - x + y) * n < qint64(w + h) * s;
                break;
            default:
                break;
            }
            if (bShow)
                f.Put(x, y, f.Src(x, y));
        }
    }

    // The rollers move over the text at the edges of what is open.
    if (e == 12 || e == 13)
    {
        const int nOpen = e == 12 ? w * s / n : w - w * s / n;
        for (int xr : {(w - nOpen) / 2 - 1, (w + nOpen) / 2})
            if (xr >= 0 && xr < w)
                for (int y = 0; y < h; ++y)
                    f.Put(xr, y, f.color);
    }
}

// The laser: the text is shot a column (or row) at a time, a beam from the
// far edge to each LED of the line being shot.
void DrawLaser(const EffectFrame f)
{
    const int e = f.e;
    const int w = f.w;
    const int h = f.h;
    const int dw = f.dw;
    const int dh = f.dh;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const bool bShow = e == 14   ? x >= dw
                               : e == 15 ? x < w - dw
                               : e == 16 ? y >= dh
                                         : y < h - dh;
            if (bShow)
                f.Put(x, y, f.Src(x, y));
        }
    }

    const bool bColumns = e == 14 || e == 15;
    const int nLine = e == 14 ? dw - 1 : e == 15 ? w - dw : e == 16 ? dh - 1 : h - dh;
    const int nAcross = bColumns ? h : w;
    const int nAlong = bColumns ? w : h;
    if (nLine < 0 || nLine >= nAlong)
        return;
    for (int a = 0; a < nAcross; ++a)
    {
        const int x = bColumns ? nLine : a;
        const int y = bColumns ? a : nLine;
        const QRgb c = f.Src(x, y);
        if (!c)
            continue;
        // The beam comes from the edge the text is heading for.
        const bool bFromLow = e == 14 || e == 16;
        for (int b = bFromLow ? 0 : nLine; b <= (bFromLow ? nLine : nAlong - 1); ++b)
            f.Put(bColumns ? b : x, bColumns ? y : b, c);
    }
}

// Patterns that uncover the text all over the area at once: blinds, the
// mosaic, the growing and shrinking diamond.
void DrawPattern(const EffectFrame f)
{
    const int e = f.e;
    const int w = f.w;
    const int h = f.h;
    const int n = f.n;
    const int s = f.s;
    const qint64 nFull = 2LL * w * h;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            bool bShow = true;
            switch (e)
            {
            case 34:
                bShow = y % 8 < 8 * s / n;
                break;
            case 35:
                bShow = x % 8 < 8 * s / n;
                break;
            case 40:
                bShow = int(CSignEffect::Hash(f.nSeed, quint32(x / 4), quint32(y / 4) + 40) %
                            quint32(n)) < s;
                break;
            case 41:
            case 42:
            {
                const qint64 d =
                    qint64(std::abs(2 * x + 1 - w)) * h + qint64(std::abs(2 * y + 1 - h)) * w;
                bShow = e == 41 ? d * n <= nFull * s : d * n >= nFull * (n - s);
                break;
            }
            default:
                break;
            }
            if (bShow)
                f.Put(x, y, f.Src(x, y));
        }
    }
}

// The whole text at once, in changing light: the fade, the blinks and the
// inverse blinks.
void DrawLight(const EffectFrame f)
{
    const bool bBlinkOn = (f.s * 6 / f.n) % 2 == 1;
    for (int y = 0; y < f.h; ++y)
    {
        for (int x = 0; x < f.w; ++x)
        {
            const QRgb c = f.Src(x, y);
            if (f.e == 7)
                f.Put(x, y, Scaled(c, f.s, f.n));
            else if (bBlinkOn)
                f.Put(x, y, c);
            else if (f.e == 11)
                f.Put(x, y, c ? 0 : f.color);
        }
    }
}

using FamilyDraw = void (*)(EffectFrame);

// The family that draws an effect between its start and its last step.
FamilyDraw FamilyOf(int nEffect)
{
    switch (nEffect)
    {
    case 7:
    case 10:
    case 11:
        return DrawLight;
    case 12:
    case 13:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 38:
    case 39:
    case 44:
        return DrawWipe;
    case 14:
    case 15:
    case 16:
    case 17:
        return DrawLaser;
    case 18:
    case 19:
    case 20:
    case 21:
        return DrawStretch;
    case 34:
    case 35:
    case 40:
    case 41:
    case 42:
        return DrawPattern;
    default:
        return DrawMove;
    }
}
} // namespace

quint32 CSignEffect::Hash(quint32 a, quint32 b, quint32 c)
{
    quint32 h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

CSignEffect::CSignEffect(int nEffect, int nSpeed, int nStay, QSize area, int nContentWidth,
                         quint32 nSeed)
    : m_nEffect(nEffect), m_nStepMs(10 + 10 * qBound(0, nSpeed, 35)),
      m_nStaySeconds(SignStaySeconds(nStay)), m_area(area), m_nSeed(nSeed)
{
    if (m_nEffect < 1 || m_nEffect > 44)
    {
        // Random, and anything the editor does not offer: one fixed pick
        // among the transitions, never the scroll (it would change the
        // message's length).
        const int n = int(Hash(nSeed, 45) % 43);
        m_nEffect = n == 0 ? 1 : n + 2;
    }
    m_nSteps = StepsOf(m_nEffect, qMax(1, area.width()), qMax(1, area.height()), nContentWidth);
}

qint64 CSignEffect::ShownAtMs() const
{
    if (m_nEffect == kContinuousScroll)
        return qint64(m_area.width()) * m_nStepMs;
    return EnterMs();
}

qint64 CSignEffect::DurationMs() const
{
    if (m_nEffect == kContinuousScroll)
        return qMax<qint64>(EnterMs(), m_nStepMs);
    return qMax<qint64>(EnterMs() + m_nStaySeconds * 1000LL, m_nStepMs);
}

void CSignEffect::Draw(QImage* pFrame, const QRect& area, const QImage& content, QRgb color,
                       qint64 nMs) const
{
    const int w = area.width();
    const int h = area.height();
    if (w <= 0 || h <= 0 || content.isNull())
        return;
    const QRect visible = area.intersected(pFrame->rect());
    if (visible.isEmpty())
        return;
    EffectFrame f(pFrame, area, visible, content, color, m_nSeed, m_nEffect);

    const qint64 nStep = nMs < 0 ? 0 : nMs / m_nStepMs;
    if (m_nEffect == kContinuousScroll)
    {
        // The line's first column stands at w at the start and moves one
        // column left every step.
        const qint64 nShift = qint64(w) - nStep;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const qint64 sx = x - nShift;
                if (sx >= 0 && sx < f.cw)
                    f.Put(x, y, f.Src(int(sx), y));
            }
        return;
    }

    const int n = m_nSteps;
    const int s = n == 0 ? 0 : int(qMin<qint64>(nStep, n));
    if (n == 0 || s >= n)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                f.Put(x, y, f.Src(x, y));
        return;
    }

    f.n = n;
    f.s = s;
    f.dw = w * (n - s) / n;
    f.dh = h * (n - s) / n;
    FamilyOf(m_nEffect)(f);
}

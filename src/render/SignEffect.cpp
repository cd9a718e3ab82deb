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
    const int cw = content.width();
    const int ch = content.height();
    auto src = [&](int sx, int sy) -> QRgb
    {
        if (sx < 0 || sy < 0 || sx >= cw || sy >= ch)
            return 0;
        return reinterpret_cast<const QRgb*>(content.constScanLine(sy))[sx];
    };
    auto put = [&](int x, int y, QRgb c)
    {
        const int fx = area.x() + x;
        const int fy = area.y() + y;
        if (c && visible.contains(fx, fy))
            reinterpret_cast<QRgb*>(pFrame->scanLine(fy))[fx] = 0xff000000u | c;
    };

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
                if (sx >= 0 && sx < cw)
                    put(x, y, src(int(sx), y));
            }
        return;
    }

    const int n = m_nSteps;
    const int s = n == 0 ? 0 : int(qMin<qint64>(nStep, n));
    if (n == 0 || s >= n)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                put(x, y, src(x, y));
        return;
    }

    const int e = m_nEffect;
    const int dw = w * (n - s) / n; // what is still to come, in columns
    const int dh = h * (n - s) / n; // and in rows
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            int sx = x;
            int sy = y;
            bool bShow = true;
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
            case 7:
                put(x, y, Scaled(src(x, y), s, n));
                continue;
            case 8:
            case 9:
            {
                const int nDelay = int(Hash(m_nSeed, quint32(x), 8) % quint32(n));
                const int q = qBound(0, 2 * s - nDelay, n);
                const int d = h * (n - q) / n;
                sy = e == 8 ? y + d : y - d;
                break;
            }
            case 10:
                bShow = (s * 6 / n) % 2 == 1;
                break;
            case 11:
                if ((s * 6 / n) % 2 == 0)
                {
                    put(x, y, src(x, y) ? 0 : color);
                    continue;
                }
                break;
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
            case 14:
                bShow = x >= dw;
                break;
            case 15:
                bShow = x < w - dw;
                break;
            case 16:
                bShow = y >= dh;
                break;
            case 17:
                bShow = y < h - dh;
                break;
            case 18:
            {
                const int nGrown = w - dw;
                bShow = nGrown > 0 && x >= dw;
                sx = bShow ? (x - dw) * w / nGrown : 0;
                break;
            }
            case 19:
            {
                const int nGrown = w - dw;
                bShow = x < nGrown;
                sx = bShow ? x * w / nGrown : 0;
                break;
            }
            case 20:
            {
                const int nGrown = h - dh;
                bShow = nGrown > 0 && y >= dh;
                sy = bShow ? (y - dh) * h / nGrown : 0;
                break;
            }
            case 21:
            {
                const int nGrown = h - dh;
                bShow = y < nGrown;
                sy = bShow ? y * h / nGrown : 0;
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
            case 26:
                bShow = x < w - dw;
                break;
            case 27:
                bShow = x >= dw;
                break;
            case 28:
                bShow = y < h - dh;
                break;
            case 29:
                bShow = y >= dh;
                break;
            case 34:
                bShow = y % 8 < 8 * s / n;
                break;
            case 35:
                bShow = x % 8 < 8 * s / n;
                break;
            case 36:
                sy = x % 2 == 0 ? y + dh : y - dh;
                break;
            case 37:
                sx = y % 2 == 0 ? x + dw : x - dw;
                break;
            case 38:
                bShow = x % 2 == 0 ? y < h - dh : y >= dh;
                break;
            case 39:
                bShow = y % 2 == 0 ? x < w - dw : x >= dw;
                break;
            case 40:
                bShow = int(Hash(m_nSeed, quint32(x / 4), quint32(y / 4) + 40) % quint32(n)) < s;
                break;
            case 41:
            case 42:
            {
                const qint64 d =
                    qint64(std::abs(2 * x + 1 - w)) * h + qint64(std::abs(2 * y + 1 - h)) * w;
                const qint64 nFull = 2LL * w * h;
                bShow = e == 41 ? d * n <= nFull * s : d * n >= nFull * (n - s);
                break;
            }
            case 43:
                sx = x + dh;
                sy = y + dh;
                break;
            case 44:
                bShow = qint64(w - 1 - x + y) * n < qint64(w + h) * s;
                break;
            default:
                break;
            }
            if (bShow)
                put(x, y, src(sx, sy));
        }
    }

    // What moves over the text: rollers and laser beams.
    if (e == 12 || e == 13)
    {
        const int nOpen = e == 12 ? w * s / n : w - w * s / n;
        for (int xr : {(w - nOpen) / 2 - 1, (w + nOpen) / 2})
            if (xr >= 0 && xr < w)
                for (int y = 0; y < h; ++y)
                    put(xr, y, color);
    }
    else if (e >= 14 && e <= 17)
    {
        // The line being shot, and a beam from the far edge to each of its LEDs.
        const bool bColumns = e == 14 || e == 15;
        const int nLine = e == 14 ? dw - 1 : e == 15 ? w - dw : e == 16 ? dh - 1 : h - dh;
        const int nAcross = bColumns ? h : w;
        const int nAlong = bColumns ? w : h;
        if (nLine >= 0 && nLine < nAlong)
            for (int a = 0; a < nAcross; ++a)
            {
                const int x = bColumns ? nLine : a;
                const int y = bColumns ? a : nLine;
                const QRgb c = src(x, y);
                if (!c)
                    continue;
                // The beam comes from the edge the text is heading for.
                const bool bFromLow = e == 14 || e == 16;
                for (int b = bFromLow ? 0 : nLine; b <= (bFromLow ? nLine : nAlong - 1); ++b)
                    put(bColumns ? b : x, bColumns ? y : b, c);
            }
    }
}

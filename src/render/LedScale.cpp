/*
 * Enlarges a frame of one pixel per LED by stamping a precomputed dot mask into each nScale-square
 * cell of a black image. A lit pixel is drawn in its own colour and an unlit one in dim grey.
 */
#include "LedScale.h"

#include <QList>

#include <climits>

QImage EnlargeLeds(const QImage& frame, int nScale)
{
    if (nScale <= 1 || frame.isNull())
        return frame;
    // The width is multiplied by 4 for the bytes of a 32-bit scanline, so the products below
    // cannot overflow int; for example, a frame 1000 wide at scale 600000 is refused.
    if (qint64(frame.width()) * nScale * 4 > INT_MAX || qint64(frame.height()) * nScale > INT_MAX)
        return QImage();
    const QImage in = frame.convertToFormat(QImage::Format_RGB32);
    if (in.isNull())
        return QImage();
    QImage out(in.width() * nScale, in.height() * nScale, QImage::Format_RGB32);
    if (out.isNull())
        return QImage();
    out.fill(0xff000000u);

    // One dot, worked out once: a disc a little smaller than the cell.
    const double r = nScale * 0.42;
    const double c = (nScale - 1) / 2.0;
    QList<bool> dot(nScale * nScale);
    for (int y = 0; y < nScale; ++y)
        for (int x = 0; x < nScale; ++x)
            dot[y * nScale + x] =
                nScale < 3 ? (x == 0 && y == 0) : (x - c) * (x - c) + (y - c) * (y - c) <= r * r;

    const QRgb dark = qRgb(40, 40, 40);
    for (int ly = 0; ly < in.height(); ++ly)
    {
        const QRgb* pLed = reinterpret_cast<const QRgb*>(in.constScanLine(ly));
        for (int dy = 0; dy < nScale; ++dy)
        {
            QRgb* pOut = reinterpret_cast<QRgb*>(out.scanLine(ly * nScale + dy));
            const bool* pDot = dot.constData() + dy * nScale;
            for (int lx = 0; lx < in.width(); ++lx)
            {
                // Only the colour bits decide: a pixel whose RGB is zero shows as the dark grey,
                // whatever its alpha.
                const QRgb led = (pLed[lx] & 0xffffffu) ? pLed[lx] : dark;
                QRgb* pCell = pOut + lx * nScale;
                for (int dx = 0; dx < nScale; ++dx)
                    if (pDot[dx])
                        pCell[dx] = 0xff000000u | led;
            }
        }
    }
    return out;
}

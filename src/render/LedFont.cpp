/*
 * Renders text as an all-or-nothing LED mask and wraps text to a pixel width. Each CLedFont builds
 * its QFont once from Families, with antialiasing and kerning turned off. Width, Line and Wrap all
 * measure with that same font, so the widths Wrap works with agree with what Line draws.
 */
#include "LedFont.h"

#include <QFontMetrics>
#include <QPainter>

namespace
{
QFont MakeFont(int nHeight, bool bSans)
{
    QFont font;
    font.setFamilies(CLedFont::Families(nHeight, bSans));
    font.setPixelSize(nHeight);
    // With no antialiasing, most pixels come out fully opaque or fully clear before Line cuts them
    // at half alpha.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}
} // namespace

QStringList CLedFont::Families(int nHeight, bool bSans)
{
    // Every height up to 16 uses the one grid face; for example, 12 asks for Unifont at 12 pixels.
    if (nHeight <= 16)
        return {QStringLiteral("Unifont")};
    if (bSans)
        return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK")};
    // The serif list ends with a sans face, so a machine without the serif CJK fonts still gets a
    // CJK face first.
    return {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK"),
            QStringLiteral("Noto Sans CJK SC")};
}

// Example: a height of 24 puts the baseline at qRound(21.12) = 21, which leaves 3 rows below it.
CLedFont::CLedFont(int nHeight, bool bSans)
    : m_nHeight(nHeight), m_font(MakeFont(nHeight, bSans)),
      // A Chinese character fills the em square, 0.88 of it above the
      // baseline; so the line's rows are exactly that square.
      m_nBaseline(qRound(nHeight * 0.88))
{
}

int CLedFont::Width(const QString& strText) const
{
    return QFontMetrics(m_font).horizontalAdvance(strText);
}

QImage CLedFont::Line(const QString& strText) const
{
    // An empty text still gets an image 1 pixel wide, because a zero-width QImage is null; a text
    // wider than kMaxLineWidth is cut at the right.
    const int nWidth = qBound(1, Width(strText), kMaxLineWidth);
    QImage art(nWidth, m_nHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are uninitialised, and the loop below reads every alpha value, so the
    // image must be cleared first.
    art.fill(Qt::transparent);
    {
        // The painter lives in this block, so it has finished with art before the scanlines are
        // read.
        QPainter painter(&art);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(m_font);
        painter.setPen(Qt::white);
        painter.drawText(0, m_nBaseline, strText);
    }
    QImage mask(nWidth, m_nHeight, QImage::Format_Grayscale8);
    for (int y = 0; y < m_nHeight; ++y)
    {
        const QRgb* pIn = reinterpret_cast<const QRgb*>(art.constScanLine(y));
        uchar* pOut = mask.scanLine(y);
        for (int x = 0; x < nWidth; ++x)
            pOut[x] = qAlpha(pIn[x]) >= 128 ? 0xff : 0;
    }
    return mask;
}

QStringList CLedFont::Wrap(const QString& strText, int nWidth) const
{
    QStringList lines;
    const QFontMetrics metrics(m_font);
    QString text = strText;
    // CRLF is folded first, so it gives one break rather than an empty line between two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    for (const QString& paragraph : text.split(u'\n'))
    {
        QString line;
        for (qsizetype i = 0; i < paragraph.size(); ++i)
        {
            // A character and its second half stay together.
            qsizetype n = 1;
            // A high surrogate at the paragraph's end has no partner and is taken alone.
            if (paragraph[i].isHighSurrogate() && i + 1 < paragraph.size())
                n = 2;
            const QString ch = paragraph.mid(i, n);
            i += n - 1;
            // A character always goes onto an empty line even when it alone is wider than nWidth,
            // so every line holds at least one character.
            if (line.isEmpty() || metrics.horizontalAdvance(line + ch) <= nWidth)
            {
                line += ch;
                continue;
            }
            // Break at the last space when the line holds one and the break
            // would cut a word of latin letters.
            const qsizetype nSpace = line.lastIndexOf(u' ');
            // Only characters below U+3000 trigger a break at a space, so a CJK character or a
            // space that overflows simply starts a new line. nSpace > 0 skips a leading space,
            // which would leave an empty line. Example: if "hello wor" fits and "l" does not, the
            // result is "hello" and a new line "worl".
            if (ch != QLatin1String(" ") && ch[0].unicode() < 0x3000 && nSpace > 0)
            {
                lines.append(line.left(nSpace));
                line = line.mid(nSpace + 1) + ch;
            }
            else
            {
                lines.append(line);
                // A space that overflows is dropped rather than starting the next line.
                line = ch == QLatin1String(" ") ? QString() : ch;
            }
        }
        // The last line is added even when it is empty, so an empty paragraph between two breaks
        // gives an empty line.
        lines.append(line);
    }
    return lines;
}

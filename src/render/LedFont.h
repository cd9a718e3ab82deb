#pragma once

#include <QFont>
#include <QImage>
#include <QString>

// Text as a dot-matrix sign draws it: every LED fully on or off. 16 rows come
// from GNU Unifont, which is drawn on exactly that grid; the taller sizes
// from Noto Serif CJK (the plain face) or Noto Sans CJK (the bold face),
// drawn without smoothing and cut at half coverage.
class CLedFont
{
public:
    CLedFont(int nHeight, bool bSans);

    // The typefaces a font of that height and face is drawn in, the
    // preferred first.
    static QStringList Families(int nHeight, bool bSans);

    int Height() const { return m_nHeight; }
    int Width(const QString& strText) const;
    // The widest line drawn; a longer one is cut, so no text, however long,
    // makes us allocate without bound.
    static constexpr int kMaxLineWidth = 32768;

    // One line of text, nHeight rows high and Width() wide (at most
    // kMaxLineWidth): 0xff where an LED is lit, 0 elsewhere (Format_Grayscale8).
    QImage Line(const QString& strText) const;

    // Breaks a text into lines no wider than nWidth, between characters
    // (signs break Chinese anywhere), at spaces where a line would otherwise
    // split a word, and at line breaks.
    QStringList Wrap(const QString& strText, int nWidth) const;

private:
    int m_nHeight;
    QFont m_font;
    int m_nBaseline;
};

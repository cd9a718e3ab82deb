#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

// How one message enters its zone and how long it stays there. The speed
// sets the pace: every step of an effect (a column moved, a row revealed)
// takes 10 ms + 10 ms per speed entry, so "0" is the fastest. An effect
// moves by whole LEDs, a step at a time, as the card does.
//
// The effects as we draw them (where a name leaves the motion open, this is
// our reading, kept the same for every size):
//  0 random: one of the others but 2, picked by the message's seed, so the
//    same message always enters the same way; 1 at once;
//  2 continuous left scroll: one line entering at the right edge and
//    leaving at the left, a column per step; it is fully shown when its
//    first column reaches the left edge;
//  3..6 slide in from the right, the left, the bottom, the top (the text
//    moves left, right, up, down);
//  7 fade in (brightness rises in 16 steps); 8 rain: columns drop in from
//    the top, each after its own delay; 9 fountain: the same from below;
//  10 blinks three times, then stays; 11 blinks three times in inverse;
//  12/13 scroll open (from the middle outwards) and close (from both edges
//    inwards), a roller of lit LEDs at each edge; 30..33 the same without
//    rollers, horizontally (30, 31) and vertically (32, 33);
//  14..17 laser: the text is shot column by column (rows for up and down)
//    moving left, right, up, down, a beam from the far edge to the LEDs
//    being lit;
//  18..21 stretch from nothing to full width or height, growing leftwards
//    from the right edge, rightwards, upwards, downwards;
//  22..25 fly in diagonally from the bottom-left, top-left, bottom-right,
//    top-right corner;
//  26..29 unfold (a wipe) left to right, right to left, top to bottom,
//    bottom to top;
//  34/35 horizontal and vertical blinds of 8 LEDs;
//  36 even columns slide down from the top, odd ones up from the bottom;
//  37 even rows slide in from the left, odd ones from the right; 38 and 39
//  the same as wipes; 40 mosaic of 4 x 4 blocks in a fixed random order;
//  41 a diamond grows from the middle; 42 it shrinks from the corners;
//  43 slides in diagonally downwards from the top-left; 44 a slanted wipe
//  moving left from the top-right corner.
class CSignEffect
{
public:
    static constexpr int kContinuousScroll = 2;

    // nContentWidth: the width of the text line for the continuous scroll.
    CSignEffect(int nEffect, int nSpeed, int nStay, QSize area, int nContentWidth, quint32 nSeed);

    int Effect() const { return m_nEffect; } // the random one resolved
    int StepMs() const { return m_nStepMs; }
    qint64 EnterMs() const { return qint64(m_nSteps) * m_nStepMs; }
    // The moment after the start at which the message is shown whole.
    qint64 ShownAtMs() const;
    // How long the message plays before the next one of its zone.
    qint64 DurationMs() const;

    // Draws the message at nMs after its start into the frame at the area.
    // content: the message as lit LEDs (ARGB32, 0 where dark), as large as
    // the area, or one line as wide as the text for the continuous scroll;
    // color: the message's colour, for rollers and inverse blinks.
    void Draw(QImage* pFrame, const QRect& area, const QImage& content, QRgb color,
              qint64 nMs) const;

    // A small, well-mixed hash for the fixed random patterns.
    static quint32 Hash(quint32 a, quint32 b = 0, quint32 c = 0);

private:
    int m_nEffect;
    int m_nStepMs;
    int m_nSteps;
    int m_nStaySeconds;
    QSize m_area;
    quint32 m_nSeed;
};

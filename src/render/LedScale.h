#pragma once

#include <QImage>

// A frame of one pixel per LED drawn as the sign looks from close by: every
// LED a round dot nScale pixels apart, dark LEDs dimly visible, dark gaps
// between them. A scale of 1 gives the frame back as it is. A null image
// when the memory for the enlarged one cannot be had (32 pixels a LED of the
// largest sign is most of a gigabyte); the caller says so.
QImage EnlargeLeds(const QImage& frame, int nScale);

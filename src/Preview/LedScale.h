#pragma once

#include <QImage>

// A frame of one pixel per LED drawn as the sign looks from close by: every
// LED a round dot nScale pixels apart, dark LEDs dimly visible, dark gaps
// between them. A scale of 1 gives the frame back as it is.
QImage EnlargeLeds(const QImage& frame, int nScale);

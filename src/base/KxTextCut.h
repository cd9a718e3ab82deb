#pragma once

#include <QStringView>

// How many UTF-16 units of text to keep when it must be cut to at most nMax:
// one fewer when the cut would fall inside a character that takes two units,
// as both halves would be garbage on the card and in the saved file. A text
// that fits is kept whole; a piece is never cut to nothing.
qsizetype KxWholeCharsLength(QStringView text, qsizetype nMax);

/*
 * Computes how many units to keep so a cut never splits a surrogate pair.
 */
#include "KxTextCut.h"

qsizetype KxWholeCharsLength(QStringView text, qsizetype nMax)
{
    qsizetype n = qMin(text.size(), qMax<qsizetype>(nMax, 0));
    if (n > 1 && n < text.size() && text.at(n - 1).isHighSurrogate())
        --n;
    return n;
}

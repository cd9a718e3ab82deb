#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Characters a stored text never holds. The project file is XML 1.0, which
// has no way to write most control characters (not even as "&#1;"): another
// program refuses the whole file over one of them. A sign shows none of them
// either, so a text keeps tab and its line ends (CR, LF) and loses the other
// control characters (C0, DEL, C1), the two non-characters U+FFFE and U+FFFF
// and any half of a surrogate pair that has no other half.

// Removes those characters from *pText; returns them, in the order they
// stood (empty when nothing was removed).
QString KxDropControlChars(QString* pText);

// Appends text to *pUtf8 as UTF-8, without the characters that
// KxDropControlChars removes: what the XML writer stores of a text, in one
// pass and without a copy of it.
void KxAppendKeptUtf8(QStringView text, QByteArray* pUtf8);

// The characters for a message to the user, each once: the character in
// quotes when it can be seen, then its code point, "“😀” U+1F600, U+0001".
QString KxDescribeChars(QStringView chars);

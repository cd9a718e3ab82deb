#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Text is UTF-16 in memory and meets other encodings only at the serial
// port. The card expects its command words in GBK (code page 936), so that
// is the ANSI code page here, both for what is sent and for what is read.

// GBK bytes of the text, without terminator; a character GBK lacks goes out
// as "?". At most two bytes per character.
QByteArray KxToAnsi(QStringView strText);

// The text of GBK bytes; bytes that are no GBK sequence become U+FFFD.
QString KxFromAnsi(QByteArrayView bytes);

// Whether a card's send mode sends text as UTF-16LE (the "-U" modes, 2 and
// 3) rather than in the ANSI code page (0 and 1); SMS (4) carries UCS-2
// likewise.
bool KxIsWideSendMode(int nSendMode);

// The characters of the text that reach a card in that send mode as
// something else: in the ANSI modes those GBK lacks (sent as "?"), an emoji
// for one; none in the UTF-16 modes, which carry every unit as it is. Each
// character once, in the order it first appears; empty when all get through.
QString KxUncarriedChars(QStringView strText, int nSendMode);

// The UTF-16 units of the text, little-endian, two bytes each, without
// terminator.
QByteArray KxToUtf16Le(QStringView strText);

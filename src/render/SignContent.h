#pragma once

#include <QList>
#include <QRect>
#include <QRgb>
#include <QString>

class CGsmCard;
class CGsmPage;

// What a sign is told, in the form the renderer draws from. Both the project
// (a card and its messages) and the simulated card (the commands it kept)
// are turned into this, so the two pictures come from one drawing.
struct CSignScreen
{
    int nWidth = 64;
    int nHeight = 32;
    int nColorType = 0; // 0 single colour, 1 dual colour, 2 full colour
    int nCardType = 0;  // 0 RI-ZOR-O21, 1 VI-DAD-A21 (which fonts it carries)
    QList<QRect> zones; // zone number = list position
};

struct CSignMessage
{
    int nType = 0; // 0 plain text, 1 clock face, 2 digital clock
    int nEffect = 2;
    int nSpeed = 1;
    int nStay = 0; // the stay entry, not seconds
    int nColor = 0;
    int nZone = 0;
    int nFont = 0;
    int nBorder = 0;
    QString strBody; // the text, or a digital clock's time format
};

CSignScreen SignScreenOf(const CGsmCard& card);
CSignMessage SignMessageOf(const CGsmPage& page);
// The messages a send puts on the card, in their order: with bCheckedOnly
// the ticked ones, and never a text without content (it builds no command).
QList<CSignMessage> SignMessagesOf(const CGsmCard& card, bool bCheckedOnly);

// The colour an LED of a message shows: 0 red, 1 green, 2 yellow, anything
// else red; a single-colour screen has red LEDs only.
QRgb SignLedColor(int nColor, int nColorType);
// Rows of the card's font: 16 and 32, then 48 and 64 on a VI-DAD-A21, 16 and
// 32 again on a RI-ZOR-O21; any other font 16.
int SignFontHeight(int nFont, int nCardType);
// The bold face ("黑体") for fonts 2 and 3 of a RI-ZOR-O21; the plain face
// ("宋体") otherwise.
bool SignFontIsSans(int nFont, int nCardType);
// Seconds of a stay entry: 0..9, then 10, 15 ... 125.
int SignStaySeconds(int nStay);

/*
 * Turns a card and its pages into the plain screen and message values the renderer and limit
 * checks read, keeping zones in the card's own order. SignMessagesOf filters pages through
 * SignMessageOf, and the small helpers that follow map a message's colour, font and stay entries
 * to LED colours, font heights, faces and seconds.
 */
#include "SignContent.h"

#include "DivObj.h"
#include "GsmCard.h"
#include "GsmPage.h"

CSignScreen SignScreenOf(const CGsmCard& card)
{
    CSignScreen screen;
    screen.nWidth = card.GetWidth();
    screen.nHeight = card.GetHeight();
    screen.nColorType = card.GetColorType();
    screen.nCardType = card.GetCardType();
    for (const CDivObj* pZone : card.GetZoneList())
        screen.zones.append(QRect(pZone->GetX(), pZone->GetY(), pZone->GetCx(), pZone->GetCy()));
    return screen;
}

CSignMessage SignMessageOf(const CGsmPage& page)
{
    CSignMessage message;
    // Any type other than 1 or 2 becomes plain text (0).
    message.nType = page.GetType() == 1 || page.GetType() == 2 ? page.GetType() : 0;
    message.nEffect = page.GetEffect();
    message.nSpeed = page.GetSpeed();
    message.nStay = page.GetStay();
    message.nColor = page.GetColor();
    message.nZone = page.GetZone();
    message.nFont = page.GetFont();
    message.nBorder = page.GetBorder();
    // A clock face (type 1) keeps an empty body.
    if (message.nType == 0)
        message.strBody = page.GetContent();
    else if (message.nType == 2)
    {
        // What the card receives: a format too long for one command goes
        // out as the default one.
        const int nRoom = CGsmPage::kMaxCommandLength - 15;
        message.strBody =
            page.GetTimeFormat().size() > nRoom ? QStringLiteral("%H:%m:%S") : page.GetTimeFormat();
    }
    return message;
}

QList<CSignMessage> SignMessagesOf(const CGsmCard& card, bool bCheckedOnly)
{
    QList<CSignMessage> messages;
    for (const CGsmPage* pPage : card.GetPageList())
    {
        if (bCheckedOnly && !pPage->IsChecked())
            continue;
        const CSignMessage message = SignMessageOf(*pPage);
        // Only empty texts are dropped; a clock is kept whatever its body holds.
        if (message.nType == 0 && message.strBody.isEmpty())
            continue;
        messages.append(message);
    }
    return messages;
}

QRgb SignLedColor(int nColor, int nColorType)
{
    // On a single-colour screen nColor is ignored.
    if (nColorType == 0)
        return qRgb(255, 0, 0);
    switch (nColor)
    {
    case 1:
        return qRgb(0, 255, 0);
    case 2:
        return qRgb(255, 255, 0);
    default:
        return qRgb(255, 0, 0);
    }
}

int SignFontHeight(int nFont, int nCardType)
{
    const bool bLarge = nCardType == 1;
    switch (nFont)
    {
    case 1:
        return 32;
    case 2:
        // Any card type other than 1 falls back to 16 and 32 rows.
        return bLarge ? 48 : 16;
    case 3:
        return bLarge ? 64 : 32;
    default:
        return 16;
    }
}

bool SignFontIsSans(int nFont, int nCardType)
{
    return nCardType == 0 && (nFont == 2 || nFont == 3);
}

int SignStaySeconds(int nStay)
{
    if (nStay <= 0)
        return 0;
    if (nStay < 10)
        return nStay;
    // Entries from 10 on count in steps of 5 seconds, for example entry 12 gives 10 + 5 * 2 = 20
    // seconds; the code sets no upper bound.
    return 10 + 5 * (nStay - 10);
}

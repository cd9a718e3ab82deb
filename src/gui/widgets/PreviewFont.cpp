#include "PreviewFont.h"

#include "GsmCard.h"
#include "SignContent.h"

namespace
{
int CardType(const CGsmCard* pCard)
{
    return pCard ? pCard->GetCardType() : 0;
}
} // namespace

// The sign's own rules live with the renderer; these are the editor's names
// for them, on the card shown.
QColor ColorIndexToRgb(int nColor)
{
    return QColor(SignLedColor(nColor, 1));
}

int FontIndexToHeight(int nFont, const CGsmCard* pCard)
{
    return SignFontHeight(nFont, CardType(pCard)) * 20;
}

QString FontIndexToFace(int nFont, const CGsmCard* pCard)
{
    if (CardType(pCard) != 0 || nFont < 0 || nFont > 3)
        return QString();
    return SignFontIsSans(nFont, 0) ? QStringLiteral("黑体") : QStringLiteral("宋体");
}

#include "PreviewFont.h"

#include "ObjectData/Global.h"
#include "ObjectData/GsmCard.h"
#include "Preview/SignContent.h"

namespace
{
int CurrentCardType()
{
    return g_pCurCard ? g_pCurCard->GetCardType() : 0;
}
} // namespace

// The sign's own rules live with the renderer; these are the editor's names
// for them, on the current card.
QColor ColorIndexToRgb(int nColor)
{
    return QColor(SignLedColor(nColor, 1));
}

int FontIndexToHeight(int nFont)
{
    return SignFontHeight(nFont, CurrentCardType()) * 20;
}

QString FontIndexToFace(int nFont)
{
    if (CurrentCardType() != 0 || nFont < 0 || nFont > 3)
        return QString();
    return SignFontIsSans(nFont, 0) ? QStringLiteral("黑体") : QStringLiteral("宋体");
}

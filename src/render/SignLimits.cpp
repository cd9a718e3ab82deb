#include "SignLimits.h"

#include "LedFont.h"

#include <QFontDatabase>

namespace
{
const int kClockFontHeight = 16; // the renderer draws clocks in the 16-dot font

bool IsSingleColor(int nColorType)
{
    return nColorType == 0;
}
} // namespace

CSignLimits SignLimitsOf(const CSignScreen& screen, const CSignMessage& message)
{
    CSignLimits limits;
    // Red (0, and anything unknown) is what a single-colour sign shows.
    limits.bColorLost =
        IsSingleColor(screen.nColorType) && (message.nColor == 1 || message.nColor == 2);
    if (message.nType != 0 || message.nZone < 0 || message.nZone >= screen.zones.size())
        return limits;
    // The zone as the renderer draws it: on the screen, less its border.
    const QRect zone =
        screen.zones[message.nZone].intersected(QRect(0, 0, screen.nWidth, screen.nHeight));
    const int nRows = message.nBorder > 0 && zone.width() > 2 && zone.height() > 2
                          ? zone.height() - 2
                          : zone.height();
    const int nFont = SignFontHeight(message.nFont, screen.nCardType);
    if (nRows > 0 && nFont > nRows)
    {
        limits.nFontRows = nFont;
        limits.nZoneRows = nRows;
    }
    return limits;
}

QList<CMissingFont> SignMissingFonts(const CSignScreen& screen, const QList<CSignMessage>& messages)
{
    QList<CMissingFont> missing;
    for (const CSignMessage& message : messages)
    {
        if (message.nType == 1)
            continue; // a clock face is drawn with lines, not a font
        const int nHeight =
            message.nType == 0 ? SignFontHeight(message.nFont, screen.nCardType) : kClockFontHeight;
        const bool bSans = message.nType == 0 && SignFontIsSans(message.nFont, screen.nCardType);
        const QStringList families = CLedFont::Families(nHeight, bSans);
        bool bFound = false;
        for (const QString& strFamily : families)
            bFound = bFound || QFontDatabase::hasFamily(strFamily);
        if (bFound)
            continue;
        const CMissingFont font{families.first(), nHeight <= 16 ? QStringLiteral("fonts-unifont")
                                                                : QStringLiteral("fonts-noto-cjk")};
        if (!missing.contains(font))
            missing.append(font);
    }
    return missing;
}

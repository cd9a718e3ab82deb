#pragma once

#include "SignContent.h"

#include <QList>
#include <QString>

// What a sign cannot show of a message as the user set it, so the preview
// can say so rather than leave the user to wonder at the picture.
struct CSignLimits
{
    // A text's font taller than its zone (less the border): the sign shows
    // nZoneRows rows of each character (the top ones of a page, the middle
    // ones of a scroll). 0 when the font fits.
    int nFontRows = 0;
    int nZoneRows = 0;
    // Green or yellow asked of a single-colour screen, which shows red.
    bool bColorLost = false;

    bool FontTooTall() const { return nFontRows > 0; }
};
CSignLimits SignLimitsOf(const CSignScreen& screen, const CSignMessage& message);

// A typeface the sign's text is drawn in that this system lacks, and the
// Debian package that brings it.
struct CMissingFont
{
    QString strFont;
    QString strPackage;
    bool operator==(const CMissingFont& other) const
    {
        return strFont == other.strFont && strPackage == other.strPackage;
    }
};
// The fonts the messages need and the system lacks, each once. Without
// them Qt draws the text in whatever it finds: Chinese as empty boxes.
// Needs a QGuiApplication (the font database).
QList<CMissingFont> SignMissingFonts(const CSignScreen& screen,
                                     const QList<CSignMessage>& messages);

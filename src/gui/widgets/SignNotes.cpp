/*
 * Builds the note lines in order, font height first and then colour, each filled in from its
 * linked string with the message name.
 */
#include "SignNotes.h"

#include "KxLinkText.h"
#include "SignLimits.h"

QStringList KxSignLimitNotes(const QString& strMessage, const CSignLimits& limits)
{
    QStringList notes;
    if (limits.FontTooTall())
        notes << KxLinkString(KX_STR_FONT_TOO_TALL)
                     .arg(strMessage)
                     .arg(limits.nFontRows)
                     .arg(limits.nZoneRows);
    if (limits.bColorLost)
        notes << KxLinkString(KX_STR_COLOR_NOT_SHOWN).arg(strMessage);
    return notes;
}

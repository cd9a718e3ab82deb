/*
 * Collects one id's texts from the built-in table, the active language and the installed lookup
 * into a single list, built-in first.
 */
#include "KxKnownTexts.h"

#include "KxStr.h"
#include "KxStrTable.h"

namespace
{
KxKnownTextsLookup& Lookup()
{
    static KxKnownTextsLookup s_fnLookup;
    return s_fnLookup;
}
} // namespace

void KxSetKnownTextsLookup(KxKnownTextsLookup fnLookup)
{
    Lookup() = std::move(fnLookup);
}

QStringList KxKnownTexts(int nId)
{
    QStringList texts;
    if (const char16_t* pszBuiltin = KxBuiltinString(nId))
        texts.append(QString::fromUtf16(pszBuiltin));
    // A capacity of 1 << 16 keeps a built-in text whole up to 65535 characters; an unknown id
    // gives an empty text, dropped below.
    texts.append(CKxStr(nId, 1 << 16).GetText());
    if (const KxKnownTextsLookup& fnLookup = Lookup())
        texts += fnLookup(nId);
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

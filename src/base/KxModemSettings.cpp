/*
 * Checks text from the user or a settings file for two modem keys: a country code comes back in
 * one form, a connection name as yes or no.
 */
#include "KxModemSettings.h"

QString KxModemSettings::CountryCodeOf(const QString& strText)
{
    QString strDigits = strText.trimmed();
    if (strDigits.startsWith(u'+'))
        strDigits.remove(0, 1);
    else if (strDigits.startsWith(QStringLiteral("00")))
        strDigits.remove(0, 2);
    // "0086" is left as "86" and passes; "+0" is left as "0", which is refused.
    if (strDigits.isEmpty() || strDigits.size() > 4 || strDigits.startsWith(u'0'))
        return QString();
    for (const QChar c : std::as_const(strDigits))
        if (c < u'0' || c > u'9')
            return QString();
    return u'+' + strDigits;
}

bool KxModemSettings::IsConnectionName(const QString& strText)
{
    if (strText.isEmpty() || strText.size() > 32)
        return false;
    for (const QChar c : strText)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_'))
            return false;
    return true;
}

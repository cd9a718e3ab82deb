/*
 * Returns the Chinese form while no language strings are loaded, and the English form once any
 * are.
 */
#include "KxUiText.h"

#include "LanguageManager.h"

QString KxUiText(const char16_t* pszChinese, const char* pszEnglish)
{
    if (g_langManager.GetStringCount() == 0)
        return QString::fromUtf16(pszChinese);
    return QString::fromUtf8(pszEnglish);
}

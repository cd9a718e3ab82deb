#pragma once

#include <QString>

// A text the program shows that has no UI string id (progress, file errors,
// the command-line tool's field reference): the Chinese form under the
// built-in language, the English form under any loaded language.
QString KxUiText(const char16_t* pszChinese, const char* pszEnglish);

#include "KxNumber.h"

#include <limits>

namespace
{
// Both forms read the same units: blanks, the sign and the digits are all
// ASCII, which UTF-16 and UTF-8 write alike, and any other character (a
// UTF-8 lead or trail byte included) ends the number.
template <typename Unit> int ParseInt(const Unit* p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\t' || p[i] == '\r' || p[i] == '\n' || p[i] == '\v' ||
                     p[i] == '\f'))
        ++i;
    bool bNegative = false;
    if (i < n && (p[i] == '+' || p[i] == '-'))
    {
        bNegative = p[i] == '-';
        ++i;
    }
    long long value = 0;
    const long long limit =
        bNegative ? -(long long)std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    for (; i < n && p[i] >= '0' && p[i] <= '9'; ++i)
    {
        value = value * 10 + (p[i] - '0');
        if (value > limit)
            value = limit;
    }
    return int(bNegative ? -value : value);
}
} // namespace

int KxStrToInt(const QString& strText)
{
    return ParseInt(reinterpret_cast<const char16_t*>(strText.constData()), strText.size());
}

int KxUtf8ToInt(const char* pszUtf8)
{
    if (!pszUtf8)
        return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(pszUtf8);
    // QString::fromUtf8 drops a byte order mark that opens the text, so the
    // text reads as the same number in both forms.
    if (p[0] == 0xef && p[1] == 0xbb && p[2] == 0xbf)
        p += 3;
    // The closing NUL is no blank, sign or digit: it ends the number as the
    // end of the text would.
    return ParseInt(p, std::numeric_limits<qsizetype>::max());
}

#include "KxTextChars.h"

#include <QSet>
#include <QStringList>

namespace
{
bool IsKept(char32_t c)
{
    if (c == u'\t' || c == u'\n' || c == u'\r')
        return true;
    return !(c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0xfffe || c == 0xffff);
}

// The length in units of the character at nPos, 0 for a lone surrogate half.
qsizetype CharLength(QStringView text, qsizetype nPos)
{
    const QChar c = text[nPos];
    if (!c.isSurrogate())
        return 1;
    if (c.isHighSurrogate() && nPos + 1 < text.size() && text[nPos + 1].isLowSurrogate())
        return 2;
    return 0;
}
} // namespace

QString KxDropControlChars(QString* pText)
{
    QString strDropped;
    if (!pText)
        return strDropped;
    const QStringView text(*pText);
    // Every stored text passes here on each load and save, and almost all
    // are clean: units that are a kept character by themselves are skipped
    // without the checks below.
    const char16_t* const pUnits = text.utf16();
    const qsizetype nSize = text.size();
    qsizetype nClean = 0;
    for (; nClean < nSize; ++nClean)
    {
        const char16_t c = pUnits[nClean];
        if (char16_t(c - 0x20) < 0x5f) // printable ASCII, the most of most texts
            continue;
        if (c < 0xa0 || (c >= 0xd800 && c <= 0xdfff) || c >= 0xfffe)
            break;
    }
    QString strKept;
    for (qsizetype i = nClean; i < text.size();)
    {
        const qsizetype n = CharLength(text, i);
        if (n == 0 || !IsKept(text[i].unicode()))
        {
            // Only now is a copy made: almost every text is clean.
            if (strKept.isNull())
                strKept = text.left(i).toString();
            strDropped += text[i];
            ++i;
            continue;
        }
        if (!strKept.isNull())
            strKept += text.mid(i, n);
        i += n;
    }
    if (!strDropped.isEmpty())
        *pText = strKept;
    return strDropped;
}

void KxAppendKeptUtf8(QStringView text, QByteArray* pUtf8)
{
    if (!pUtf8)
        return;
    // A unit takes at most three bytes; a pair of two units takes four.
    const qsizetype nStart = pUtf8->size();
    pUtf8->resize(nStart + text.size() * 3);
    char* const pBegin = pUtf8->data();
    char* pOut = pBegin + nStart;
    for (qsizetype i = 0; i < text.size();)
    {
        const char16_t u = text[i].unicode();
        if (u >= 0x20 && u < 0x7f)
        {
            *pOut++ = char(u);
            ++i;
            continue;
        }
        const qsizetype n = CharLength(text, i);
        if (n == 0)
        {
            ++i;
            continue;
        }
        const char32_t c = n == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : u;
        i += n;
        if (!IsKept(c))
            continue;
        if (c < 0x80)
            *pOut++ = char(c);
        else if (c < 0x800)
        {
            *pOut++ = char(0xc0 | (c >> 6));
            *pOut++ = char(0x80 | (c & 0x3f));
        }
        else if (c < 0x10000)
        {
            *pOut++ = char(0xe0 | (c >> 12));
            *pOut++ = char(0x80 | ((c >> 6) & 0x3f));
            *pOut++ = char(0x80 | (c & 0x3f));
        }
        else
        {
            *pOut++ = char(0xf0 | (c >> 18));
            *pOut++ = char(0x80 | ((c >> 12) & 0x3f));
            *pOut++ = char(0x80 | ((c >> 6) & 0x3f));
            *pOut++ = char(0x80 | (c & 0x3f));
        }
    }
    pUtf8->resize(pOut - pBegin);
}

QString KxDescribeChars(QStringView chars)
{
    QStringList names;
    QSet<char32_t> seen;
    for (qsizetype i = 0; i < chars.size();)
    {
        const qsizetype n = qMax<qsizetype>(1, CharLength(chars, i));
        const QStringView one = chars.mid(i, n);
        i += n;
        const char32_t c = n == 2 ? QChar::surrogateToUcs4(one[0], one[1]) : one[0].unicode();
        if (seen.contains(c))
            continue;
        seen.insert(c);
        QString strName = QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        if (IsKept(c) && (n == 2 || !one[0].isSurrogate()) && QChar::isPrint(c))
            strName = u'“' + one.toString() + QStringLiteral("” ") + strName;
        names.append(strName);
    }
    return names.join(QStringLiteral(", "));
}

/*
 * Splits option lists the way the drop-down filler does, and builds the lists made in code:
 * speeds, stay times, and brightness levels whose two ends carry words from the string table.
 */
#include "Global.h"

#include "KxStr.h"

QString IntToText(int n)
{
    return QString::number(n);
}

namespace
{
// Walks the pieces of an option list in the manner of the drop-down filler.
template <typename Fn> int ForEachPiece(const QString& strList, Fn fn)
{
    QString text = strList;
    if (!text.endsWith(u'|'))
        text += u'|';
    int nCount = 0;
    qsizetype nPos = 0;
    for (;;)
    {
        const qsizetype nBar = text.indexOf(u'|', nPos);
        // indexOf gives 0 for a leading bar and -1 once past the last bar; either ends the walk,
        // so an empty list yields no items.
        if (nBar <= 0)
            break;
        fn(nCount, text.mid(nPos, nBar - nPos));
        ++nCount;
        nPos = nBar + 1;
    }
    return nCount;
}
} // namespace

int SplitComboList(const QString& strList, QStringList* pItems)
{
    if (pItems)
        pItems->clear();
    return ForEachPiece(strList,
                        [&](int, const QString& piece)
                        {
                            if (pItems)
                                pItems->append(piece);
                        });
}

int SplitBorderList(const QString& strList, QStringList* pItems)
{
    if (pItems)
        pItems->clear();
    return ForEachPiece(strList,
                        [&](int nIndex, const QString& piece)
                        {
                            if (!pItems)
                                return;
                            if (nIndex == 0)
                            {
                                pItems->append(piece);
                                return;
                            }
                            // Each piece after the first becomes six items: "x|y|z|" gives x, "y
                            // 1".."y 6" and "z 1".."z 6", 13 items from 3 pieces.
                            for (int v = 1; v <= 6; ++v)
                                pItems->append(piece + u' ' + QString::number(v));
                        });
}

QString SpeedOptionList()
{
    return QStringLiteral(
        "0|1|2|3|4|5|6|7|8|9|a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v|w|x|y|z|");
}

QStringList StayOptionItems()
{
    QStringList items;
    for (int i = 0; i < 10; ++i)
        items.append(IntToText(i));
    // Ten single seconds, then 24 steps of 5 from 10 to 125: 34 items, positions 0 to 33.
    for (int s = 10; s <= 125; s += 5)
        items.append(IntToText(s));
    return items;
}

QString BrightnessOptionList()
{
    return QStringLiteral("0(%1)|1|2|3|4|5|6|7|8|9|A|B|C|D|E|F(%2)|")
        .arg(CKxStr(42015).GetText(), CKxStr(42016).GetText());
}

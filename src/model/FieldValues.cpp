/*
 * Turns the name of a value into its number for an integer field, using the same option lists the
 * panels show, in every language the program knows. RangeOf picks the field's range, Names splits
 * one language's list into names by position, and ValueOf tries each known list in turn,
 * collecting every value whose name matches. A name is taken only when all matches agree on a
 * single value.
 */
#include "FieldValues.h"

#include "Global.h"
#include "KxKnownTexts.h"
#include "KxStr.h"
#include "SendModes.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace
{
QString Normal(const QString& strName)
{
    // simplified() trims and collapses inner runs of whitespace and toCaseFolded() drops letter
    // case, so "  Move   LEFT " compares as "move left".
    return strName.simplified().toCaseFolded();
}

// A scan mode reads "4.1  1/4 scan, ...": its code names it too. Empty for
// an option without such a code.
QString Code(const QString& strOption)
{
    // Exactly two spaces must follow the code, so an option that starts with a number followed by
    // a single space has no code.
    static const QRegularExpression s_code(QStringLiteral("^(\\d+\\.\\d+)  "));
    const QRegularExpressionMatch match = s_code.match(strOption);
    return match.hasMatch() ? match.captured(1) : QString();
}
} // namespace

std::optional<KxFieldRange> CFieldValues::RangeOf(Record eRecord, const QString& strField)
{
    // No card is at hand, so messages get the widest zone range, -1 taking any zone a card can
    // have.
    return eRecord == Card ? CFieldRules::CardRange(strField)
                           : CFieldRules::PageRange(strField, -1);
}

QStringList CFieldValues::Names(const KxFieldRange& range, const QString& strList)
{
    QStringList names;
    switch (range.eNames)
    {
    case KxFieldRange::Numbers:
    case KxFieldRange::Ticks:
        break;
    case KxFieldRange::List:
        SplitComboList(strList, &names);
        break;
    case KxFieldRange::BorderList:
        SplitBorderList(strList, &names);
        break;
    case KxFieldRange::SendModes:
        SplitComboList(KxSendModeList(), &names);
        break;
    case KxFieldRange::Speeds:
        SplitComboList(SpeedOptionList(), &names);
        break;
    case KxFieldRange::Stays:
        // The drop-down list shows the seconds alone, which a number given
        // for the field would not mean (it is the position): the name says
        // the unit.
        for (const QString& strSeconds : StayOptionItems())
            names.append(strSeconds + u' ' + strList.trimmed());
        break;
    }
    return names;
}

QStringList CFieldValues::Names(const KxFieldRange& range)
{
    if (range.eNames == KxFieldRange::SendModes)
        return Names(range, KxSendModeList());
    // For nList 0, as with the speeds, no string table is read; Names ignores the text for those
    // anyway.
    return Names(range, range.nList ? CKxStr(range.nList, range.nCapacity).GetText() : QString());
}

std::optional<int> CFieldValues::ValueOf(Record eRecord, const QString& strField,
                                         const QString& strName, QString* pWhy)
{
    auto fail = [&](const QString& strWhy) -> std::optional<int>
    {
        if (pWhy)
            *pWhy = strWhy;
        return std::nullopt;
    };
    const std::optional<KxFieldRange> range = RangeOf(eRecord, strField);
    // Ticks are numbers already; their words are the reference's, not the
    // panels'.
    if (!range || range->eNames == KxFieldRange::Numbers || range->eNames == KxFieldRange::Ticks)
        return fail(QStringLiteral("%1 takes a whole number, not %2").arg(strField, strName));

    const QString strWanted = Normal(strName);
    QStringList lists;
    // An empty or all-space name leaves no list to search and falls through to the refusal for a
    // name that no value goes by.
    if (!strWanted.isEmpty())
        lists = range->eNames == KxFieldRange::Speeds      ? QStringList{QString()}
                : range->eNames == KxFieldRange::SendModes ? KxKnownSendModeLists()
                                                           : KxKnownTexts(range->nList);
    QSet<int> found;
    for (const QString& strList : lists)
    {
        const QStringList names = Names(*range, strList);
        // Names past nMax are ignored, so a language whose list runs longer than the range cannot
        // name a value the range refuses.
        for (qsizetype i = 0; i < names.size() && range->nMin + i <= range->nMax; ++i)
        {
            // Code() is empty for options without a code, but strWanted is never empty inside this
            // loop, so such options match by name alone.
            if (Normal(names[i]) == strWanted || Code(names[i]) == strWanted)
                found.insert(range->nMin + int(i));
        }
    }
    // The set folds the same value found in several languages into one entry; only distinct values
    // make a name ambiguous.
    if (found.size() == 1)
        return *found.cbegin();
    if (found.isEmpty())
        return fail(QStringLiteral("%1 takes a whole number or the name of one of its values, "
                                   "not %2")
                        .arg(strField, strName));
    // Sorting keeps the message stable: a name matching 5 in one language and 2 in another reports
    // "the values 2, 5".
    QList<int> values(found.cbegin(), found.cend());
    std::sort(values.begin(), values.end());
    QStringList numbers;
    for (int n : values)
        numbers.append(QString::number(n));
    return fail(QStringLiteral("%1: \"%2\" names the values %3 in different languages; give "
                               "the number")
                    .arg(strField, strName, numbers.join(QStringLiteral(", "))));
}

#pragma once

#include "FieldRules.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the values of an integer field mean, and a value given by its name
// rather than its number: the names are the options the panels show, so a
// script may say eff="move left" or eff=连续左移 whatever the locale.
class CFieldValues
{
public:
    enum Record
    {
        Card,
        Page
    };

    // The range of a field of a card or message (any zone a card can have).
    static std::optional<KxFieldRange> RangeOf(Record eRecord, const QString& strField);

    // The names of the values of an integer field, in the language of
    // strList (the text of the field's option list, or the unit of the stay
    // times; unused for the speeds): position i names value nMin + i. Empty
    // for plain numbers and ticks.
    static QStringList Names(const KxFieldRange& range, const QString& strList);
    // The same in the active language.
    static QStringList Names(const KxFieldRange& range);

    // The value that strName stands for, in any language the program knows
    // (KxKnownTexts), letter case and runs of spaces aside; a scan mode also
    // answers to its code ("4.1"). Nothing, with the reason in *pWhy, when
    // the field has no named values, no value goes by that name, or the name
    // means different values in different languages.
    static std::optional<int> ValueOf(Record eRecord, const QString& strField,
                                      const QString& strName, QString* pWhy);
};

#pragma once

#include <QString>
#include <QVariant>

class CGsmCard;
class CGsmPage;

// Sets a stored field of a card or message by its element name, taking only
// what the GUI could have stored: the panels' ranges (CFieldRules) and the
// card's own setters, which may refuse a value. A refused value leaves the
// record as it was and says why, naming the field.
class CFieldEdit
{
public:
    // value: an int for an integer field, a QString for a text field; a
    // QString for an integer field is a whole decimal number or the name of
    // one of the field's values in any known language (CFieldValues). A text
    // loses its control characters (KxDropControlChars) and is stored
    // without them; *pDropped (when given) gets what was dropped, so the
    // caller can say so.
    static bool Set(CGsmCard& card, const QString& strName, const QVariant& value, QString* pWhy,
                    QString* pDropped = nullptr);
    // nZones: the zones the message may play in (< 0: any a card can have).
    static bool Set(CGsmPage& page, const QString& strName, const QVariant& value, int nZones,
                    QString* pWhy, QString* pDropped = nullptr);

    // What a caller says of the characters a field's text lost.
    static QString DroppedWarning(const QString& strName, const QString& strDropped);

    // A whole decimal number: an optional sign, then digits only.
    static bool ParseInt(const QString& strText, int* pValue);
};

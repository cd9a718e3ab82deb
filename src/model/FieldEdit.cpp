#include "FieldEdit.h"

#include "FieldRules.h"
#include "FieldValues.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxTextChars.h"
#include "ProjectFields.h"
#include "SendModes.h"

#include <QStringList>

#include <functional>

namespace
{
template <typename T> QString FieldList(const QList<KxField<T>>& fields)
{
    QStringList names;
    for (const KxField<T>& f : fields)
        names.append(f.Name());
    return names.join(u' ');
}

// What the record keeps of a text: the DTU targets always end with a bar.
bool StoredAsGiven(const QString& strName, const QString& strStored, const QString& strGiven)
{
    if (strName == QLatin1String("dph") && !strGiven.endsWith(u'|'))
        return strStored == strGiven + u'|';
    return strStored == strGiven;
}

template <typename T>
bool Store(T& record, const QList<KxField<T>>& fields, const QString& strName,
           const QVariant& value, CFieldValues::Record eRecord,
           const std::function<bool(int, QString*)>& checkInt, QString* pWhy, QString* pDropped)
{
    auto fail = [&](const QString& strWhy)
    {
        if (pWhy)
            *pWhy = strWhy;
        return false;
    };
    const KxField<T>* pField = CProjectFields::Find(fields, strName);
    if (!pField)
        return fail(
            QStringLiteral("no field %1 (the fields are %2)").arg(strName, FieldList(fields)));
    QString strWhy;
    if (pField->IsText())
    {
        if (value.typeId() != QMetaType::QString)
            return fail(QStringLiteral("%1 takes a text").arg(strName));
        QString strText = value.toString();
        const QString strDropped = KxDropControlChars(&strText);
        if (pDropped)
            *pDropped = strDropped;
        if (!CFieldRules::CheckText(strName, strText, &strWhy))
            return fail(QStringLiteral("%1 %2").arg(strName, strWhy));
        const QString strBefore = pField->getText(record);
        // What the record holds already is not set again: a new card's
        // empty DTU text would become "|" (the same targets, another file).
        if (strBefore == strText)
            return true;
        pField->setText(record, strText);
        if (!StoredAsGiven(strName, pField->getText(record), strText))
        {
            pField->setText(record, strBefore);
            return fail(QStringLiteral("%1 does not take \"%2\"").arg(strName, strText));
        }
        return true;
    }

    int nValue = 0;
    if (value.typeId() == QMetaType::Int)
    {
        nValue = value.toInt();
    }
    else if (value.typeId() != QMetaType::QString)
    {
        return fail(
            QStringLiteral("%1 takes a whole number, not %2").arg(strName, value.toString()));
    }
    else if (!CFieldEdit::ParseInt(value.toString(), &nValue))
    {
        // A value's name, in any language, stands for its number.
        const std::optional<int> named =
            CFieldValues::ValueOf(eRecord, strName, value.toString(), &strWhy);
        if (!named)
            return fail(strWhy);
        nValue = *named;
    }
    if (!checkInt(nValue, &strWhy))
        return fail(QStringLiteral("%1 %2, not %3").arg(strName, strWhy).arg(nValue));
    // The card's setters keep what they do not take (an ID under 1).
    pField->setInt(record, nValue);
    // "sm" reads back in the file's form: an SMS card is stored as the
    // UTF-16 DTU mode (with "sms" beside it), so that is what it must read.
    const int nStored = strName == QLatin1String("sm") ? KxStoredSendMode(nValue) : nValue;
    if (pField->getInt(record) != nStored)
        return fail(QStringLiteral("%1 does not take %2").arg(strName).arg(nValue));
    return true;
}
} // namespace

bool CFieldEdit::Set(CGsmCard& card, const QString& strName, const QVariant& value, QString* pWhy,
                     QString* pDropped)
{
    return Store<CGsmCard>(
        card, CProjectFields::Card(), strName, value, CFieldValues::Card,
        [&](int n, QString* p) { return CFieldRules::CheckCard(strName, n, p); }, pWhy, pDropped);
}

bool CFieldEdit::Set(CGsmPage& page, const QString& strName, const QVariant& value, int nZones,
                     QString* pWhy, QString* pDropped)
{
    return Store<CGsmPage>(
        page, CProjectFields::Page(), strName, value, CFieldValues::Page,
        [&](int n, QString* p) { return CFieldRules::CheckPage(strName, n, nZones, p); }, pWhy,
        pDropped);
}

QString CFieldEdit::DroppedWarning(const QString& strName, const QString& strDropped)
{
    return QStringLiteral("%1: dropped %2 (a project file keeps no control characters)")
        .arg(strName, KxDescribeChars(strDropped));
}

bool CFieldEdit::ParseInt(const QString& strText, int* pValue)
{
    bool bOk = false;
    const int n = strText.trimmed() == strText ? strText.toInt(&bOk, 10) : 0;
    if (bOk && pValue)
        *pValue = n;
    return bOk;
}

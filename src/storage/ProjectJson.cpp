/*
 * Converts a project's cards, with their zones and messages, to a JSON object and builds cards
 * back from one. ToJson walks each card and its zone and message lists through FieldsOf, using the
 * field lists of CProjectFields. Load empties the project, checks the top-level keys and "ver",
 * then gives each card to CReader, which checks the keys and sets the card's fields, then its
 * zones, then its messages. That order matters because zones are checked against the card's size
 * and a message's zone against the card's zone count. CReader stops at the first refused value and
 * writes "where: why" to the caller's string.
 */
#include "ProjectJson.h"

#include "DivObj.h"
#include "FieldEdit.h"
#include "FieldRules.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxProject.h"
#include "ProjectFields.h"
#include "ProjectFile.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace
{
// The JSON keys for the card list, the zone and message lists and the version; CheckKeys accepts
// the two list keys beside a card's fields.
const char kCards[] = "gsmcard";
const char kZones[] = "zone";
const char kPages[] = "gsmpage";
const char kVer[] = "ver";

// Puts one member per field that is not omitted for this record: text fields as strings, all
// others as whole numbers.
template <typename T> QJsonObject FieldsOf(const T& record, const QList<KxField<T>>& fields)
{
    QJsonObject o;
    for (const KxField<T>& f : fields)
    {
        if (f.Omitted(record))
            continue;
        if (f.IsText())
            o.insert(f.Name(), f.getText(record));
        else
            o.insert(f.Name(), f.getInt(record));
    }
    return o;
}

// A JSON value as CFieldEdit takes it: a whole number as int, a string as
// text; anything else is passed on as a string that no number field takes.
bool ToFieldValue(const QJsonValue& v, QVariant* pValue)
{
    if (v.isString())
    {
        *pValue = v.toString();
        return true;
    }
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // Keeps only whole numbers within int: 3.0 becomes 3, while 3.5 and 3e10 are refused, as are
    // bools, null, arrays and objects.
    if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return false;
    *pValue = int(d);
    return true;
}

// Shows a refused value in an error message: a string in quotes, a number as QString::number
// prints it (2.5 gives 2.5), a list or object only by its kind.
QString Describe(const QJsonValue& v)
{
    if (v.isString())
        return u'"' + v.toString() + u'"';
    if (v.isDouble())
        return QString::number(v.toDouble());
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.isNull())
        return QStringLiteral("null");
    return v.isArray() ? QStringLiteral("an array") : QStringLiteral("an object");
}

// Every method returns false once it calls Fail, so the callers can chain them with && and stop at
// the first refusal.
class CReader
{
public:
    CReader(QString* pWhy, QStringList* pWarnings) : m_pWhy(pWhy), m_pWarnings(pWarnings) {}

    // Always returns false so that "return Fail(...)" ends the caller; *m_pWhy is only written
    // when a string was given.
    bool Fail(const QString& strWhere, const QString& strWhy)
    {
        if (m_pWhy)
            *m_pWhy = strWhere + QStringLiteral(": ") + strWhy;
        return false;
    }

    // Every key is a field, or one of the lists named in lists.
    template <typename T>
    bool CheckKeys(const QJsonObject& o, const QList<KxField<T>>& fields, const QStringList& lists,
                   const QString& strWhere)
    {
        // A key that is neither a field nor an allowed list is refused, not ignored, so a
        // misspelled field cannot quietly leave the default in place.
        for (auto it = o.begin(); it != o.end(); ++it)
        {
            if (!CProjectFields::Find(fields, it.key()) && !lists.contains(it.key()))
                return Fail(strWhere, QStringLiteral("no field %1").arg(it.key()));
        }
        return true;
    }

    // The object's fields in file order, through the same checks as a field
    // set on the command line.
    template <typename T, typename SetFn>
    bool SetFields(const QJsonObject& o, const QList<KxField<T>>& fields, const QString& strWhere,
                   SetFn set)
    {
        // Walks the field list and looks each field up in the object, so an absent field keeps the
        // default of the new record.
        for (const KxField<T>& f : fields)
        {
            const QJsonValue v = o.value(f.Name());
            if (v.isUndefined())
                continue;
            QVariant value;
            QString strWhy;
            QString strDropped;
            // A text field given 5, or a number field given "5", is refused here, before set sees
            // the value.
            if (!ToFieldValue(v, &value) || f.IsText() != v.isString())
                return Fail(strWhere, QStringLiteral("%1 takes %2, not %3")
                                          .arg(f.Name(),
                                               f.IsText() ? QStringLiteral("a text")
                                                          : QStringLiteral("a whole number"),
                                               Describe(v)));
            // Set may still refuse a value it does not allow; when it accepts one but strips
            // characters, strDropped names them and a warning is added.
            if (!set(f.Name(), value, &strWhy, &strDropped))
                return Fail(strWhere, strWhy);
            if (!strDropped.isEmpty() && m_pWarnings)
                m_pWarnings->append(strWhere + QStringLiteral(": ") +
                                    CFieldEdit::DroppedWarning(f.Name(), strDropped));
        }
        return true;
    }

    // A missing key is undefined, not an array, so it fails the same way as a value of the wrong
    // type.
    bool Array(const QJsonObject& o, const char* pszKey, const QString& strWhere,
               QJsonArray* pArray)
    {
        const QJsonValue v = o.value(QLatin1String(pszKey));
        if (!v.isArray())
            return Fail(strWhere, QStringLiteral("%1 takes an array").arg(QLatin1String(pszKey)));
        *pArray = v.toArray();
        return true;
    }

    // With no "zone" key the card keeps the zones a new card has; with the key, even as an empty
    // array, that list replaces them.
    bool Zones(const QJsonObject& o, CGsmCard* pCard, const QString& strWhere)
    {
        if (!o.contains(QLatin1String(kZones)))
            return true; // the new card's zone
        QJsonArray zones;
        if (!Array(o, kZones, strWhere, &zones))
            return false;
        // Checked before the zones are removed, so a list that is too long is refused while the
        // card still has its default zones.
        if (zones.size() > CGsmCard::kMaxZones)
            return Fail(strWhere, QStringLiteral("a card has at most %1 zones, not %2")
                                      .arg(CGsmCard::kMaxZones)
                                      .arg(zones.size()));
        pCard->RemoveAllZones();
        for (qsizetype i = 0; i < zones.size(); ++i)
        {
            const QString strZone = strWhere + QStringLiteral(" zone %1").arg(i);
            if (!zones[i].isObject())
                return Fail(strZone, QStringLiteral("takes an object"));
            const QJsonObject z = zones[i].toObject();
            // The zone is added to the card before its fields are checked, so a failure leaves it
            // in the card's list with the rest of the half-built card.
            auto* pZone = new CDivObj;
            pCard->AddZone(pZone);
            if (!CheckKeys(z, CProjectFields::Zone(), {}, strZone))
                return false;
            const bool bSet =
                SetFields(z, CProjectFields::Zone(), strZone,
                          [&](const QString& strName, const QVariant& v, QString* p, QString*)
                          {
                              const auto* pField =
                                  CProjectFields::Find(CProjectFields::Zone(), strName);
                              // Zone fields take numbers only; a text zone field reaches this
                              // point holding a string and is refused.
                              if (v.typeId() != QMetaType::Int)
                              {
                                  *p = strName + QStringLiteral(" takes a number");
                                  return false;
                              }
                              pField->setInt(*pZone, v.toInt());
                              return true;
                          });
            if (!bSet)
                return false;
            QString strWhy;
            // The card's own fields were set before Zones runs, so the zone is checked against the
            // width and height given in the JSON.
            if (!CFieldRules::CheckZone(*pZone, pCard->GetWidth(), pCard->GetHeight(), &strWhy))
                return Fail(strZone, strWhy);
        }
        return true;
    }

    bool Pages(const QJsonObject& o, CGsmCard* pCard, const QString& strWhere)
    {
        // Unlike zones, the messages are cleared even when the key is absent: a card without
        // "gsmpage" has no messages.
        pCard->RemoveAllPages();
        if (!o.contains(QLatin1String(kPages)))
            return true;
        QJsonArray pages;
        if (!Array(o, kPages, strWhere, &pages))
            return false;
        // As the tree has it: a message is shown in a zone, so a card with
        // messages keeps at least one.
        if (!pages.isEmpty() && pCard->GetZoneCount() == 0)
            return Fail(strWhere, QStringLiteral("a card with messages needs at least one zone"));
        for (qsizetype i = 0; i < pages.size(); ++i)
        {
            const QString strPage = strWhere + QStringLiteral(" message %1").arg(i);
            if (!pages[i].isObject())
                return Fail(strPage, QStringLiteral("takes an object"));
            const QJsonObject p = pages[i].toObject();
            // Made before it is appended, so its default name counts the
            // messages before it, as the loader names them.
            auto* pPage = new CGsmPage(pCard);
            pCard->AddPage(pPage);
            if (!CheckKeys(p, CProjectFields::Page(), {}, strPage))
                return false;
            // The zones are read by now: a message names one of them, as
            // set checks it.
            if (!SetFields(p, CProjectFields::Page(), strPage,
                           [&](const QString& strName, const QVariant& v, QString* pWhy,
                               QString* pDropped) {
                               // The zone count is passed so that a message naming a zone beyond
                               // the card's list is refused.
                               return CFieldEdit::Set(*pPage, strName, v, pCard->GetZoneCount(),
                                                      pWhy, pDropped);
                           }))
                return false;
            // A caption left out is made as the message editor makes it; one
            // given, even empty, is kept, so show --json and apply give the
            // same file back.
            if (!p.contains(QStringLiteral("sum")))
                pPage->UpdateCaption();
        }
        return true;
    }

    // The card is added to the project before anything in it is checked; the && chain runs key
    // check, card fields, zones and messages in that order and stops at the first false.
    bool Card(CKxProject& project, const QJsonValue& v, int nIndex)
    {
        const QString strWhere = QStringLiteral("card %1").arg(nIndex);
        if (!v.isObject())
            return Fail(strWhere, QStringLiteral("takes an object"));
        const QJsonObject o = v.toObject();
        // A card the JSON names not is named for its place.
        auto* pCard = new CGsmCard(project.NewCardName());
        project.AddCard(pCard);
        return CheckKeys(o, CProjectFields::Card(), {kZones, kPages}, strWhere) &&
               SetFields(o, CProjectFields::Card(), strWhere,
                         [&](const QString& strName, const QVariant& value, QString* pWhy,
                             QString* pDropped)
                         { return CFieldEdit::Set(*pCard, strName, value, pWhy, pDropped); }) &&
               Zones(o, pCard, strWhere) && Pages(o, pCard, strWhere);
    }

private:
    QString* m_pWhy;
    QStringList* m_pWarnings;
};
} // namespace

// The zone and message arrays are written even when empty, so reading the object back clears a new
// card's default zone instead of keeping it.
QJsonObject CProjectJson::ToJson(const QList<CGsmCard*>& cards, int nVer)
{
    QJsonArray jsonCards;
    for (const CGsmCard* pCard : cards)
    {
        QJsonObject card = FieldsOf(*pCard, CProjectFields::Card());
        QJsonArray zones;
        for (const CDivObj* pZone : pCard->GetZoneList())
            zones.append(FieldsOf(*pZone, CProjectFields::Zone()));
        card.insert(QLatin1String(kZones), zones);
        QJsonArray pages;
        for (const CGsmPage* pPage : pCard->GetPageList())
            pages.append(FieldsOf(*pPage, CProjectFields::Page()));
        card.insert(QLatin1String(kPages), pages);
        jsonCards.append(card);
    }
    QJsonObject project;
    project.insert(QLatin1String(kVer), nVer);
    project.insert(QLatin1String(kCards), jsonCards);
    return project;
}

// The hold lives until the function returns, so it covers every early failure as well as success.
bool CProjectJson::Load(CKxProject& project, const QJsonObject& json, QString* pWhy,
                        QStringList* pWarnings)
{
    CKxProject::CHoldChanges hold(project);
    CReader reader(pWhy, pWarnings);
    // The project is emptied and its version reset before any check, so even a refused top-level
    // key leaves no cards and version 0.
    project.RemoveAllCards();
    project.SetProjectVer(0);
    for (auto it = json.begin(); it != json.end(); ++it)
    {
        if (it.key() != QLatin1String(kVer) && it.key() != QLatin1String(kCards))
            return reader.Fail(
                QStringLiteral("project"),
                QStringLiteral("no field %1 (the fields are ver and gsmcard)").arg(it.key()));
    }
    if (json.contains(QLatin1String(kVer)))
    {
        QVariant ver;
        // "ver": 2 is taken; "2" becomes a string and fails the int test, and 2.5 fails
        // ToFieldValue.
        if (!ToFieldValue(json.value(QLatin1String(kVer)), &ver) || ver.typeId() != QMetaType::Int)
            return reader.Fail(QStringLiteral("project"),
                               QStringLiteral("ver takes a whole number, not %1")
                                   .arg(Describe(json.value(QLatin1String(kVer)))));
        project.SetProjectVer(ver.toInt());
    }
    QJsonArray cards;
    // A missing "gsmcard" fails here, since Array treats an absent key as a value that is not an
    // array.
    if (!reader.Array(json, kCards, QStringLiteral("project"), &cards))
        return false;
    // As in the tree: a project keeps at least one card.
    if (cards.isEmpty())
        return reader.Fail(QStringLiteral("project"),
                           QStringLiteral("gsmcard needs at least one card"));
    for (qsizetype i = 0; i < cards.size(); ++i)
    {
        // The list position names the card in any error; cards read before a refused one stay in
        // the project.
        if (!reader.Card(project, cards[i], int(i)))
            return false;
    }
    return true;
}

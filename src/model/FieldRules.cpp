/*
 * Checks values for card and message fields, command arguments and zones against the limits the
 * panels themselves impose, so an editor fed from elsewhere refuses what no panel could produce.
 * Each range table is built again on every call from the string table's option lists in the active
 * language, so list lengths follow the loaded language. A field with no entry in a table gets no
 * range and passes here, leaving its setter to decide. A refusal fills *pWhy with a phrase saying
 * what the field takes.
 */
#include "FieldRules.h"

#include "DivObj.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxStr.h"
#include "SendModes.h"

#include <QMap>

namespace
{
using Range = KxFieldRange;

// The number of options of a list from the string table, as the panels
// fill their drop-down lists from it.
int Options(int nList, int nCapacity = 256)
{
    // Passing no item list only counts; the split matches the drop-down filler, so two bars in a
    // row count as one more (empty) option.
    return SplitComboList(CKxStr(nList, nCapacity).GetText(), nullptr);
}

Range Choice(int nCount, Range::Names eNames = Range::Numbers)
{
    // nCount options map to 0..nCount-1; a count of 0 gives nMax -1, below nMin, which InRange
    // reports as taking no value here.
    return {0, nCount - 1, 1, eNames};
}

Range ListChoice(int nList, int nCapacity = 256)
{
    return {0, Options(nList, nCapacity) - 1, 1, Range::List, nList, nCapacity};
}

bool InRange(const Range& r, int nValue, QString* pWhy)
{
    // Steps count from nMin, not from zero: for the width range 16..1600 step 16, 64 passes
    // because (64-16)%16 is 0, while 40 fails with "takes 16 to 1600 in steps of 16".
    if (nValue >= r.nMin && nValue <= r.nMax && (nValue - r.nMin) % r.nStep == 0)
        return true;
    if (pWhy)
    {
        if (r.nMax < r.nMin)
            *pWhy = QStringLiteral("takes no value here");
        else if (r.nStep > 1)
            *pWhy = QStringLiteral("takes %1 to %2 in steps of %3")
                        .arg(r.nMin)
                        .arg(r.nMax)
                        .arg(r.nStep);
        else
            *pWhy = QStringLiteral("takes %1 to %2").arg(r.nMin).arg(r.nMax);
    }
    return false;
}

// Fields without a range of their own here (the card's ID) are checked by
// their setters.
bool CheckIn(const std::optional<Range>& range, int nValue, QString* pWhy)
{
    return !range || InRange(*range, nValue, pWhy);
}

std::optional<Range> Find(const QMap<QString, Range>& ranges, const QString& strName)
{
    const auto it = ranges.constFind(strName);
    // The range is returned by value because the map it comes from is local to the caller.
    return it == ranges.constEnd() ? std::nullopt : std::optional<Range>(*it);
}
} // namespace

std::optional<KxFieldRange> CFieldRules::CardRange(const QString& strName)
{
    const QMap<QString, Range> ranges = {
        {QStringLiteral("ct"), ListChoice(42000)},
        {QStringLiteral("sm"), Choice(kSmsSendMode + 1, Range::SendModes)},
        {QStringLiteral("sms"), Choice(2, Range::Ticks)},
        {QStringLiteral("chk"), Choice(2, Range::Ticks)},
        {QStringLiteral("nw"), {CGsmCard::kMinWidth, CGsmCard::kMaxWidth, CGsmCard::kSizeStep}},
        {QStringLiteral("nh"), {CGsmCard::kMinHeight, CGsmCard::kMaxHeight, CGsmCard::kSizeStep}},
        {QStringLiteral("dp"), ListChoice(42008)},
        {QStringLiteral("oe"), ListChoice(42009)},
        {QStringLiteral("clr"), ListChoice(42006)},
        {QStringLiteral("row"), ListChoice(42007)},
        {QStringLiteral("scan"), ListChoice(42010, 512)},
    };
    return Find(ranges, strName);
}

std::optional<KxFieldRange> CFieldRules::PageRange(const QString& strName, int nZones)
{
    QStringList borders;
    SplitBorderList(CKxStr(42005, 512).GetText(), &borders);
    const QMap<QString, Range> ranges = {
        {QStringLiteral("chk"), Choice(2, Range::Ticks)},
        {QStringLiteral("clr"), ListChoice(42002)},
        {QStringLiteral("dly"), {0, int(StayOptionItems().size()) - 1, 1, Range::Stays, 41030}},
        {QStringLiteral("div"), Choice(nZones < 0 ? CGsmCard::kMaxZones : nZones)},
        {QStringLiteral("edg"), {0, int(borders.size()) - 1, 1, Range::BorderList, 42005, 512}},
        {QStringLiteral("eff"), ListChoice(42004, 512)},
        {QStringLiteral("ft"), Choice(CGsmPage::kFontCount)},
        {QStringLiteral("spd"), Choice(SplitComboList(SpeedOptionList(), nullptr), Range::Speeds)},
        {QStringLiteral("type"), ListChoice(42003)},
    };
    return Find(ranges, strName);
}

bool CFieldRules::CheckCard(const QString& strName, int nValue, QString* pWhy)
{
    return CheckIn(CardRange(strName), nValue, pWhy);
}

bool CFieldRules::CheckPage(const QString& strName, int nValue, int nZones, QString* pWhy)
{
    return CheckIn(PageRange(strName, nZones), nValue, pWhy);
}

bool CFieldRules::CheckText(const QString& strName, const QString& strText, QString* pWhy)
{
    auto fail = [pWhy](const QString& strWhy)
    {
        if (pWhy)
            *pWhy = strWhy;
        return false;
    };
    // The file keeps a text up to its first NUL, so such a text would not
    // come back as it was saved.
    if (strText.contains(QChar(0)))
        return fail(QStringLiteral("takes no NUL character"));
    // Lengths are QString code units, as size() counts them; every other text field is held only
    // to the NUL rule above.
    if (strName == QLatin1String("bph") && strText.size() > CGsmCard::kMaxBindPhones)
        return fail(QStringLiteral("takes at most %1 characters").arg(CGsmCard::kMaxBindPhones));
    if (strName == QLatin1String("dph") && strText.size() > CGsmCard::kMaxDtuPhones)
        return fail(QStringLiteral("takes at most %1 characters").arg(CGsmCard::kMaxDtuPhones));
    return true;
}

bool CFieldRules::CheckCommandArgument(const QString& strCommand, int nArg, int nValue,
                                       QString* pWhy)
{
    // The delete panel turns an ID outside 0-399 into 0, and the advance
    // spin box of the clock runs from 0 to 60 seconds; the others are the
    // panel's drop-down lists (the echo command takes the buzzer first).
    const QMap<QString, QList<Range>> ranges = {
        {QStringLiteral("delete"), {{0, 399, 1}}},
        {QStringLiteral("clock"), {{0, 60, 1}}},
        {QStringLiteral("brightness"), {Choice(SplitComboList(BrightnessOptionList(), nullptr))}},
        {QStringLiteral("power"), {Choice(Options(42012))}},
        {QStringLiteral("echo"), {Choice(Options(42014)), Choice(Options(42013))}},
    };
    const auto it = ranges.constFind(strCommand);
    // A command without a table entry, or an argument index outside its listed ones, is let
    // through: only the listed arguments are limited.
    if (it == ranges.constEnd() || nArg < 0 || nArg >= it->size())
        return true;
    return InRange(it->at(nArg), nValue, pWhy);
}

bool CFieldRules::CheckZone(const CDivObj& zone, int nScreenWidth, int nScreenHeight, QString* pWhy)
{
    // KeepOnScreen runs on a copy holding only the geometry, and the zone passes only when nothing
    // was moved or resized, so the caller's zone is never altered.
    CDivObj kept;
    kept.SetX(zone.GetX());
    kept.SetY(zone.GetY());
    kept.SetCx(zone.GetCx());
    kept.SetCy(zone.GetCy());
    kept.KeepOnScreen(nScreenWidth, nScreenHeight);
    if (kept.GetX() == zone.GetX() && kept.GetY() == zone.GetY() && kept.GetCx() == zone.GetCx() &&
        kept.GetCy() == zone.GetCy())
        return true;
    if (pWhy)
        *pWhy = QStringLiteral("does not fit the %1x%2 screen: a zone is at least %3x%3 and "
                               "lies within the screen")
                    .arg(nScreenWidth)
                    .arg(nScreenHeight)
                    .arg(CDivObj::kMinSize);
    return false;
}

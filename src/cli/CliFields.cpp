/*
 * Builds the fields verb's reference from the field lists of CProjectFields. Each record kind,
 * card, message and zone, gets a heading and a line per field with its label and what it takes,
 * then one line per named value. Wordings come in both languages through KxUiText or from CKxStr
 * keys, while ranges and value names come from CFieldValues. Run prints the whole reference, or
 * checks every named field before printing any.
 */
#include "CliFields.h"

#include "DivObj.h"
#include "FieldValues.h"
#include "GsmCard.h"
#include "KxStr.h"
#include "KxUiText.h"
#include "ProjectFields.h"

#include <QMap>

namespace
{
using Record = CFieldValues::Record;

// What the reference calls a field: the label the panel shows it under,
// where the panel has one.
QString Label(Record eRecord, const QString& strName)
{
    // Keys for CKxStr, whose text, trimmed, becomes the panel's label; a name not in the map gets
    // an empty label. chk, sms, nm, nme and sum are answered before the map is searched.
    static const QMap<QString, int> s_panelLabels = {
        {QStringLiteral("id"), 41040},   {QStringLiteral("ct"), 41012},
        {QStringLiteral("sm"), 41013},   {QStringLiteral("nw"), 41037},
        {QStringLiteral("nh"), 41038},   {QStringLiteral("dp"), 41035},
        {QStringLiteral("oe"), 41033},   {QStringLiteral("clr"), 41021},
        {QStringLiteral("row"), 41034},  {QStringLiteral("scan"), 41036},
        {QStringLiteral("bph"), 41017},  {QStringLiteral("dph"), 41041},
        {QStringLiteral("dly"), 41023},  {QStringLiteral("div"), 41019},
        {QStringLiteral("edg"), 41026},  {QStringLiteral("eff"), 41022},
        {QStringLiteral("ft"), 41020},   {QStringLiteral("spd"), 41025},
        {QStringLiteral("type"), 41024}, {QStringLiteral("cont"), 41028},
        {QStringLiteral("fmt"), 41031},
    };
    // chk is worded per record, since it ticks either a card or a message.
    if (strName == QLatin1String("chk"))
        return eRecord == CFieldValues::Card
                   ? KxUiText(u"勾选（发送和导出这张控制卡）",
                              "Ticked (the card is sent and exported)")
                   : KxUiText(u"勾选（发送和导出这条文本）",
                              "Ticked (the message is sent and exported)");
    if (strName == QLatin1String("sms"))
        return KxUiText(u"通过短信发送（保存为 DTU 模式 -U 加上这一项）",
                        "Sent by SMS (stored as DTU mode -U plus this field)");
    if (strName == QLatin1String("nm") || strName == QLatin1String("nme"))
        return KxUiText(u"名称", "Name");
    if (strName == QLatin1String("sum"))
        return KxUiText(u"标题（树中显示的文字；不给出时由名称和内容生成）",
                        "Caption (what the tree shows; made from the name and content unless "
                        "given)");
    const auto it = s_panelLabels.constFind(strName);
    return it == s_panelLabels.constEnd() ? QString() : CKxStr(*it).GetText().trimmed();
}

// What a field takes, in words.
QString Takes(Record eRecord, const QString& strName, bool bText)
{
    if (bText)
    {
        // bph and dph are text fields whose limit is the card's matching maximum, put into the
        // words.
        if (strName == QLatin1String("bph") || strName == QLatin1String("dph"))
            return KxUiText(u"文本，最多 %1 个字符", "a text of at most %1 characters")
                .arg(strName == QLatin1String("bph") ? CGsmCard::kMaxBindPhones
                                                     : CGsmCard::kMaxDtuPhones);
        return KxUiText(u"文本", "a text");
    }
    // Number fields describe their range: min 1, max 10, step 1 gives "1 to 10"; min 0, max 100,
    // step 5 gives "0 to 100 in steps of 5".
    const std::optional<KxFieldRange> range = CFieldValues::RangeOf(eRecord, strName);
    if (!range) // the card's ID, which its setter checks
        return KxUiText(u"从 1 起的整数", "a whole number from 1");
    QString strTakes = range->nStep > 1
                           ? KxUiText(u"%1 至 %2，步长 %3", "%1 to %2 in steps of %3")
                                 .arg(range->nMin)
                                 .arg(range->nMax)
                                 .arg(range->nStep)
                           : KxUiText(u"%1 至 %2", "%1 to %2").arg(range->nMin).arg(range->nMax);
    // div gets the card's zone count as an extra bound, which the range alone does not hold.
    if (strName == QLatin1String("div"))
        strTakes += KxUiText(u"，小于所在控制卡的分区数", ", below the card's number of zones");
    return strTakes;
}

QStringList ValueNames(const KxFieldRange& range)
{
    // Tick fields name their two values here; every other range's names come from CFieldValues.
    if (range.eNames == KxFieldRange::Ticks)
        return {KxUiText(u"不勾选", "not ticked"), KxUiText(u"勾选", "ticked")};
    return CFieldValues::Names(range);
}

QString FieldLine(const QString& strField, const QString& strLabel, const QString& strTakes)
{
    // The field name is padded to six characters, not cut, so the labels line up: eff becomes "eff
    // " before its label, and a longer name pushes its label right.
    return QStringLiteral("  %1%2: %3\n").arg(strField.leftJustified(6), strLabel, strTakes);
}

// A field of a card or message: its line, then one for each named value.
QString FieldLines(Record eRecord, const QString& strField, bool bText)
{
    QString strLines =
        FieldLine(strField, Label(eRecord, strField), Takes(eRecord, strField, bText));
    // Text fields have no named values; a number field without a range, the card's ID, has none
    // either.
    const std::optional<KxFieldRange> range =
        bText ? std::nullopt : CFieldValues::RangeOf(eRecord, strField);
    const QStringList names = range ? ValueNames(*range) : QStringList();
    // The names are numbered from the range's minimum, one apart: with nMin 0, the second name is
    // listed as value 1.
    for (qsizetype i = 0; i < names.size(); ++i)
        strLines += QStringLiteral("        %1  %2\n")
                        .arg(QString::number(range->nMin + i).rightJustified(2), names[i]);
    return strLines;
}

// A field of a zone, as the zone editor checks it (CFieldRules::CheckZone).
QString ZoneLines(const QString& strField)
{
    const bool bSize = strField == QLatin1String("cx") || strField == QLatin1String("cy");
    // x, y, cx and cy each pick their label key; any other name falls to the last key.
    const int nLabel = strField == QLatin1String("x")    ? 41045
                       : strField == QLatin1String("y")  ? 41046
                       : strField == QLatin1String("cx") ? 41047
                                                         : 41048;
    return FieldLine(
        strField, CKxStr(nLabel).GetText().trimmed(),
        bSize ? KxUiText(u"至少 %1；分区在屏幕之内", "at least %1; the zone lies within the screen")
                    .arg(CDivObj::kMinSize)
              : KxUiText(u"从 0 起；分区在屏幕之内", "from 0; the zone lies within the screen"));
}

template <typename T, typename Lines>
void AddRecord(QString* pText, const QList<KxField<T>>& fields, const QString& strName,
               const QString& strHeading, Lines lines)
{
    QString strLines;
    // An empty strName keeps every field; otherwise only the field of that name is kept.
    for (const KxField<T>& f : fields)
    {
        if (strName.isEmpty() || f.Name() == strName)
            strLines += lines(f.Name(), f.IsText());
    }
    // A record without a matching field adds no heading, which is how an unknown name yields an
    // empty reference.
    if (strLines.isEmpty())
        return;
    // Sections after the first are set apart by a blank line.
    if (!pText->isEmpty())
        *pText += u'\n';
    *pText += strHeading + u'\n' + strLines;
}
} // namespace

QString CCliFields::Description() const
{
    return QStringLiteral(
        "Lists the fields that add-card, add-message and set take (and the zones' fields of\n"
        "apply's JSON), by their element names in the project file: what each takes and what\n"
        "each of its values means, in the tool's language. A value may also be given by its\n"
        "name in any language (eff=\"move left\").");
}

QList<CCliVerb::Operand> CCliFields::Operands() const
{
    return {{QStringLiteral("FIELD"), QStringLiteral("Only this field (eff, scan, ...)."),
             QStringLiteral("[FIELD]...")}};
}

QString CCliFields::Reference(const QString& strName)
{
    QString strText;
    // Card, message and zone records come in that order; a name that both a card and a message
    // have appears under both headings.
    AddRecord(&strText, CProjectFields::Card(), strName,
              KxUiText(u"控制卡的字段（add-card，set --card N）：",
                       "Card fields (add-card, set --card N):"),
              [](const QString& strField, bool bText)
              { return FieldLines(CFieldValues::Card, strField, bText); });
    AddRecord(&strText, CProjectFields::Page(), strName,
              KxUiText(u"文本的字段（add-message，set --card N --message M）：",
                       "Message fields (add-message, set --card N --message M):"),
              [](const QString& strField, bool bText)
              { return FieldLines(CFieldValues::Page, strField, bText); });
    // The zones are set only through apply: its JSON gives each card its
    // "zone" list.
    AddRecord(&strText, CProjectFields::Zone(), strName,
              KxUiText(u"分区的字段（只在 apply 的 JSON 中，控制卡的 \"zone\" 列表）：",
                       "Zone fields (only in apply's JSON, a card's \"zone\" list):"),
              [](const QString& strField, bool) { return ZoneLines(strField); });
    return strText;
}

int CCliFields::Run(const QCommandLineParser& parser)
{
    // With no operand, the whole reference is printed.
    const QStringList names = parser.positionalArguments();
    if (names.isEmpty())
    {
        m_context.Out() << Reference();
        return CCliContext::kExitOk;
    }
    // Every name is checked before anything is printed, so a typo is not
    // lost under a page of output.
    QStringList texts;
    for (const QString& strName : names)
    {
        texts.append(Reference(strName));
        // An empty reference means the name matches no field of any record, the only usage error
        // of this verb.
        if (texts.last().isEmpty())
            return m_context.Usage(
                QStringLiteral("no field %1; \"fields\" alone lists them all").arg(strName));
    }
    // Each name's reference is printed in the order given, with a blank line between; a name given
    // twice is printed twice.
    m_context.Out() << texts.join(u'\n');
    return CCliContext::kExitOk;
}

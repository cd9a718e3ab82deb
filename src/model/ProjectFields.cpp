#include "ProjectFields.h"

#include "DivObj.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "SendModes.h"

namespace
{
template <typename T>
constexpr KxField<T> Text(const char16_t* pszName, QString (*get)(const T&),
                          void (*set)(T&, const QString&))
{
    return {pszName, get, set, nullptr, nullptr};
}

template <typename T>
constexpr KxField<T> Int(const char16_t* pszName, int (*get)(const T&), void (*set)(T&, int))
{
    return {pszName, nullptr, nullptr, get, set};
}

template <typename T>
constexpr KxField<T> IntOmitZero(const char16_t* pszName, int (*get)(const T&),
                                 void (*set)(T&, int))
{
    return {pszName, nullptr, nullptr, get, set, true};
}

using C = CGsmCard;
using Z = CDivObj;
using P = CGsmPage;
} // namespace

// Card type, send mode and ID go through their setters, which refuse values
// outside their ranges: such a value keeps what the card had.
const QList<KxField<CGsmCard>>& CProjectFields::Card()
{
    static const QList<KxField<C>> s_fields = {
        Text<C>(
            u"nm", [](const C& c) { return c.GetName(); },
            [](C& c, const QString& s) { c.SetName(s); }),
        Int<C>(
            u"id", [](const C& c) { return c.GetId(); }, [](C& c, int n) { c.SetId(n); }),
        Int<C>(
            u"ct", [](const C& c) { return c.GetCardType(); },
            [](C& c, int n) { c.SetCardType(n); }),
        // An SMS card is stored as a DTU card plus "sms" (SendModes.h).
        Int<C>(
            u"sm", [](const C& c) { return KxStoredSendMode(c.GetSendMode()); },
            [](C& c, int n) { c.SetSendMode(n); }),
        Int<C>(
            u"chk", [](const C& c) { return c.IsChecked(); }, [](C& c, int n) { c.SetChecked(n); }),
        Int<C>(
            u"nw", [](const C& c) { return c.GetWidth(); }, [](C& c, int n) { c.SetWidth(n); }),
        Int<C>(
            u"nh", [](const C& c) { return c.GetHeight(); }, [](C& c, int n) { c.SetHeight(n); }),
        Int<C>(
            u"dp", [](const C& c) { return c.GetDataPolarity(); },
            [](C& c, int n) { c.SetDataPolarity(n); }),
        Int<C>(
            u"oe", [](const C& c) { return c.GetOePolarity(); },
            [](C& c, int n) { c.SetOePolarity(n); }),
        Int<C>(
            u"clr", [](const C& c) { return c.GetColorType(); },
            [](C& c, int n) { c.SetColorType(n); }),
        Int<C>(
            u"row", [](const C& c) { return c.GetRowOrder(); },
            [](C& c, int n) { c.SetRowOrder(n); }),
        Int<C>(
            u"scan", [](const C& c) { return c.GetScanMode(); },
            [](C& c, int n) { c.SetScanMode(n); }),
        // A text of fewer than 2 characters keeps the default (SetBindPhones).
        Text<C>(
            u"bph", [](const C& c) { return c.GetBindPhones(); },
            [](C& c, const QString& s) { c.SetBindPhones(s); }),
        // Stored with a closing "|" and split into the DTU targets (SetDtuPhones).
        // A new card has no text at all, which reads back as "|" (one empty
        // target); it is written in that form, so that a saved project reads
        // and saves again to the same file.
        Text<C>(
            u"dph",
            [](const C& c)
            { return c.GetDtuPhones().isEmpty() ? QStringLiteral("|") : c.GetDtuPhones(); },
            [](C& c, const QString& s) { c.SetDtuPhones(s); }),
        // Last, after everything a program that knows four send modes looks
        // for, and only on SMS cards. Cleared, the card stays a DTU card.
        IntOmitZero<C>(
            u"sms", [](const C& c) { return int(c.GetSendMode() == kSmsSendMode); },
            [](C& c, int n)
            {
                if (n)
                    c.SetSendMode(kSmsSendMode);
                else if (c.GetSendMode() == kSmsSendMode)
                    c.SetSendMode(KxStoredSendMode(kSmsSendMode));
            }),
    };
    return s_fields;
}

const QList<KxField<CDivObj>>& CProjectFields::Zone()
{
    static const QList<KxField<Z>> s_fields = {
        Int<Z>(
            u"x", [](const Z& z) { return z.GetX(); }, [](Z& z, int n) { z.SetX(n); }),
        Int<Z>(
            u"y", [](const Z& z) { return z.GetY(); }, [](Z& z, int n) { z.SetY(n); }),
        Int<Z>(
            u"cx", [](const Z& z) { return z.GetCx(); }, [](Z& z, int n) { z.SetCx(n); }),
        Int<Z>(
            u"cy", [](const Z& z) { return z.GetCy(); }, [](Z& z, int n) { z.SetCy(n); }),
    };
    return s_fields;
}

// The caption "sum" is stored as it stands, not worked out again on load.
const QList<KxField<CGsmPage>>& CProjectFields::Page()
{
    static const QList<KxField<P>> s_fields = {
        Int<P>(
            u"chk", [](const P& p) { return p.IsChecked(); }, [](P& p, int n) { p.SetChecked(n); }),
        Text<P>(
            u"nme", [](const P& p) { return p.GetName(); },
            [](P& p, const QString& s) { p.SetName(s); }),
        Text<P>(
            u"sum", [](const P& p) { return p.GetCaption(); },
            [](P& p, const QString& s) { p.SetCaption(s); }),
        Int<P>(
            u"clr", [](const P& p) { return p.GetColor(); }, [](P& p, int n) { p.SetColor(n); }),
        Int<P>(
            u"dly", [](const P& p) { return p.GetStay(); }, [](P& p, int n) { p.SetStay(n); }),
        Int<P>(
            u"div", [](const P& p) { return p.GetZone(); }, [](P& p, int n) { p.SetZone(n); }),
        Int<P>(
            u"edg", [](const P& p) { return p.GetBorder(); }, [](P& p, int n) { p.SetBorder(n); }),
        Int<P>(
            u"eff", [](const P& p) { return p.GetEffect(); }, [](P& p, int n) { p.SetEffect(n); }),
        Int<P>(
            u"ft", [](const P& p) { return p.GetFont(); }, [](P& p, int n) { p.SetFont(n); }),
        Int<P>(
            u"spd", [](const P& p) { return p.GetSpeed(); }, [](P& p, int n) { p.SetSpeed(n); }),
        Int<P>(
            u"type", [](const P& p) { return p.GetType(); }, [](P& p, int n) { p.SetType(n); }),
        Text<P>(
            u"cont", [](const P& p) { return p.GetContent(); },
            [](P& p, const QString& s) { p.SetContent(s); }),
        Text<P>(
            u"fmt", [](const P& p) { return p.GetTimeFormat(); },
            [](P& p, const QString& s) { p.SetTimeFormat(s); }),
    };
    return s_fields;
}

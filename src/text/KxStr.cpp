#include "KxStr.h"

#include "KxStrTable.h"

namespace
{
KxTextLookup& Lookup()
{
    static KxTextLookup s_fnLookup;
    return s_fnLookup;
}
} // namespace

void KxSetTextLookup(KxTextLookup fnLookup)
{
    Lookup() = std::move(fnLookup);
}

CKxStr::CKxStr(int nId, int nCapacity)
{
    const KxTextLookup& fnLookup = Lookup();
    if (auto text = fnLookup ? fnLookup(nId - 40000) : std::nullopt)
    {
        m_strText = *text;
        return;
    }
    if (const char16_t* builtin = KxBuiltinString(nId))
    {
        // The table lives as long as the program, so its text is used in
        // place: a card or message made for a large project takes its
        // default texts without copying them.
        const QStringView view(builtin);
        const QString text = QString::fromRawData(view.data(), view.size());
        m_strText = text.left(qMax(0, nCapacity - 1));
    }
}

CKxStr::~CKxStr() = default;

/*
 * Turns the simulated card's state into the renderer's types: the screen's size, colour type, card
 * type and zones are copied over, then the stored messages are walked in ID order. Each message's
 * eight attribute characters are decoded with SimDecodeAttributes, and a message whose attributes
 * fail to decode is skipped. A type-0 piece is joined onto the previous output message only when
 * three things hold: its ID follows the previous one directly, its attributes are identical, and
 * the previous piece filled kMaxBody characters, or one less when this piece opens with a low
 * surrogate.
 */
#include "SimSign.h"

namespace
{
const int kMaxBody = 185; // a message command of 200 characters less its prefix

// Gives the position of c in the null-terminated table, or -1 when it is not there, so one check
// of < 0 catches any character outside its table.
int IndexIn(const char* pszSymbols, QChar c)
{
    for (int i = 0; pszSymbols[i]; ++i)
        if (c == QLatin1Char(pszSymbols[i]))
            return i;
    return -1;
}
} // namespace

bool SimDecodeAttributes(const QString& a, CSignMessage* pMessage)
{
    static const char kCode36[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static const char kStay[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWX";
    // The length check comes first so that a[0] to a[7] are always in range.
    if (a.size() != 8)
        return false;
    CSignMessage m;
    m.nType = IndexIn("0AB", a[0]);
    m.nEffect = IndexIn(kCode36, a[1]);
    m.nSpeed = IndexIn(kCode36, a[2]);
    m.nStay = IndexIn(kStay, a[3]);
    m.nColor = IndexIn("123", a[4]);
    m.nZone = IndexIn("0123", a[5]);
    m.nFont = IndexIn("0123", a[6]);
    m.nBorder = IndexIn(kCode36, a[7]);
    // The tables hold more entries than some fields accept. An effect runs only up to index 44
    // ('I'), so 'J' (45) is refused. A speed runs up to 35 ('z'), and a border up to 54 ('S').
    if (m.nType < 0 || m.nEffect < 0 || m.nEffect > 44 || m.nSpeed < 0 || m.nSpeed > 35 ||
        m.nStay < 0 || m.nColor < 0 || m.nZone < 0 || m.nFont < 0 || m.nBorder < 0 ||
        m.nBorder > 54)
        return false;
    *pMessage = m;
    return true;
}

void SimSign(const CSimCard& card, CSignScreen* pScreen, QList<CSignMessage>* pMessages)
{
    pScreen->nWidth = card.Width();
    pScreen->nHeight = card.Height();
    // The card's colour type of 1 to 3 becomes 0 to 2; anything below 1 clamps to 0 and anything
    // above 3 clamps to 2.
    pScreen->nColorType = qBound(0, card.ColorType() - 1, 2);
    pScreen->nCardType = card.CardType();
    pScreen->zones.clear();
    for (const CSimCard::Zone& zone : card.Zones())
        pScreen->zones.append(QRect(zone.nX, zone.nY, zone.nCx, zone.nCy));

    pMessages->clear();
    // Starting at -2 keeps the first message from counting as the follower of an earlier one; with
    // nLastPiece at 0, bFull is false anyway.
    int nLastId = -2;
    QString strLastAttributes;
    qsizetype nLastPiece = 0;
    const QMap<int, CSimCard::Message>& stored = card.Messages();
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
    {
        CSignMessage message;
        if (!SimDecodeAttributes(it->strAttributes, &message))
            continue;
        if (message.nType == 0)
            message.strBody = it->strBody;
        else if (message.nType == 2)
            message.strBody = it->strBody;

        // A piece cut one short keeps a two-unit character whole for the next.
        const bool bFull =
            nLastPiece == kMaxBody || (nLastPiece == kMaxBody - 1 && !it->strBody.isEmpty() &&
                                       it->strBody[0].isLowSurrogate());
        // For example, a 185-character type-0 piece under ID 4 followed by ID 5 with the same
        // attributes is read as one text, and a third piece under ID 6 joins too if piece 5 was
        // also full.
        if (message.nType == 0 && it.key() == nLastId + 1 &&
            it->strAttributes == strLastAttributes && bFull && !pMessages->isEmpty())
            pMessages->last().strBody += it->strBody;
        else
            pMessages->append(message);
        nLastId = it.key();
        strLastAttributes = it->strAttributes;
        // Any non-type-0 message resets the length to 0, so nothing is ever joined onto it.
        nLastPiece = message.nType == 0 ? it->strBody.size() : 0;
    }
}

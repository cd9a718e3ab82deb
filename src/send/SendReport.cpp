/*
 * Maps outcomes and report kinds to the words a report file uses and back, each pair of directions
 * going through one shared table so writer and reader agree. It also turns an attempt's reply
 * bytes into text or hex, and orders a report's cards with failures first.
 */
#include "SendReport.h"

#include "KxCodePage.h"

namespace
{
struct OutcomeWord
{
    KxSendOutcome outcome;
    const char* pszWord;
};
// One row per outcome; a word added here is both written and accepted on reading.
const OutcomeWord s_outcomes[] = {
    {KxSendOutcome::Sent, "sent"},
    {KxSendOutcome::Failed, "failed"},
    {KxSendOutcome::Cancelled, "cancelled"},
    {KxSendOutcome::NotSent, "not sent"},
    {KxSendOutcome::NoReply, "sent, no reply"},
};

struct KindWordRow
{
    CSendReport::Kind kind;
    const char* pszWord;
};
const KindWordRow s_kinds[] = {
    {CSendReport::Kind::Project, "project"},
    {CSendReport::Kind::List, "list"},
    {CSendReport::Kind::Command, "command"},
};
} // namespace

QString KxSendOutcomeWord(KxSendOutcome outcome)
{
    for (const OutcomeWord& row : s_outcomes)
        if (row.outcome == outcome)
            return QString::fromLatin1(row.pszWord);
    // An outcome missing from the table gives an empty word, which KxSendOutcomeFromWord does not
    // accept.
    return QString();
}

bool KxSendOutcomeFromWord(const QString& strWord, KxSendOutcome* pOutcome)
{
    for (const OutcomeWord& row : s_outcomes)
        if (strWord == QLatin1String(row.pszWord))
        {
            *pOutcome = row.outcome;
            return true;
        }
    // On false, *pOutcome is left as it was.
    return false;
}

QString CSendAttempt::ReplyText() const
{
    // The link reads a reply as text up to its first zero byte.
    const qsizetype nEnd = reply.indexOf('\0');
    // For reply bytes "OK\0\x01", nEnd is 2 and only "OK" is converted; with no zero byte the
    // whole reply is.
    return KxFromAnsi(QByteArrayView(reply.constData(), nEnd < 0 ? reply.size() : nEnd));
}

QString CSendAttempt::ReplyHex() const
{
    return QString::fromLatin1(reply.toHex(' '));
}

QString CSendReport::KindWord(Kind kind)
{
    for (const KindWordRow& row : s_kinds)
        if (row.kind == kind)
            return QString::fromLatin1(row.pszWord);
    return QString();
}

bool CSendReport::KindFromWord(const QString& strWord, Kind* pKind)
{
    for (const KindWordRow& row : s_kinds)
        if (strWord == QLatin1String(row.pszWord))
        {
            *pKind = row.kind;
            return true;
        }
    return false;
}

QList<const CSendCardRecord*> CSendReport::CardsFailuresFirst() const
{
    QList<const CSendCardRecord*> bad, good;
    for (const CSendCardRecord& card : m_cards)
        (card.outcome == KxSendOutcome::Sent ? good : bad).append(&card);
    // A stable split: cards Sent, Failed, Sent, NotSent come back as Failed, NotSent, Sent, Sent.
    // The pointers point into m_cards.
    return bad + good;
}

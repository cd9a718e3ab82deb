/*
 * Implements the set verb as two hooks of CCliEditVerb. CheckLine validates the command line: it
 * needs a card, needs at least one FIELD=VALUE, and parses every assignment into m_fields. Edit
 * then applies those fields to card N, or to message M of that card when --message is given.
 * m_fields is the state the two hooks share.
 */
#include "CliSet.h"

#include "GsmCard.h"

QString CCliSet::Description() const
{
    return QStringLiteral(
        "Sets fields of card N, or of its message M, by their element names in the project\n"
        "file; each value is checked against what the panels allow. Card fields: nm id ct sm\n"
        "chk nw nh dp oe clr row scan bph dph. Message fields: chk nme sum clr dly div edg eff\n"
        "ft spd type cont fmt (sum, the caption, follows the name and content unless given).");
}

QList<QCommandLineOption> CCliSet::Options() const
{
    return {ProjectOption(), CardOption(),
            MessageOption(QStringLiteral("The message of the card, counted from 0."))};
}

QList<CCliVerb::Operand> CCliSet::Operands() const
{
    return {{QStringLiteral("FIELD=VALUE"), QStringLiteral("A field and its new value."),
             QStringLiteral("FIELD=VALUE...")}};
}

int CCliSet::CheckLine(const QCommandLineParser& parser)
{
    // Any failure of NeedCard becomes the usage status, whatever status it returned.
    if (NeedCard(parser) != CCliContext::kExitOk)
        return CCliContext::kExitUsage;
    if (parser.positionalArguments().isEmpty())
        return m_context.Usage(QStringLiteral("set needs FIELD=VALUE"));
    int nExit = CCliContext::kExitOk;
    // Fills m_fields for Edit. A bad assignment leaves its status in nExit.
    TakeAssignments(parser.positionalArguments(), &nExit);
    return nExit;
}

int CCliSet::Edit(const QCommandLineParser& parser)
{
    int nExit = CCliContext::kExitOk;
    int nCard = 0;
    CGsmCard* pCard = TakeCard(parser, &nCard, &nExit);
    if (!pCard)
        return nExit;
    // Without --message the fields go to the card itself; nCard is passed along for the card's
    // messages.
    if (!parser.isSet(QStringLiteral("message")))
    {
        SetCardFields(*pCard, nCard, m_fields, &nExit);
        return nExit;
    }
    int nPage = 0;
    CGsmPage* pPage = TakePage(parser, *pCard, nCard, &nPage, &nExit);
    // When no page is found, nExit already holds the status TakePage set.
    if (pPage)
        SetPageFields(*pPage, nCard, nPage, m_fields, &nExit);
    // Returns whatever status the setters left, or kExitOk when every field was set.
    return nExit;
}

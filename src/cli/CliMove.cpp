/*
 * Implements the move verb as an edit. CheckLine wants --card and a single up or down. Edit finds
 * the card, and the message when --message is given, and moves it one place; a move past either
 * end is refused with a usage error.
 */
#include "CliMove.h"

#include "GsmCard.h"
#include "KxProject.h"

QString CCliMove::Description() const
{
    return QStringLiteral("Moves card N, or its message M, one place up or down (messages play "
                          "in their order).");
}

QList<QCommandLineOption> CCliMove::Options() const
{
    return {ProjectOption(), CardOption(),
            MessageOption(QStringLiteral("Move this message of the card, counted from 0."))};
}

QList<CCliVerb::Operand> CCliMove::Operands() const
{
    return {
        {QStringLiteral("up|down"), QStringLiteral("The direction."), QStringLiteral("up|down")}};
}

int CCliMove::CheckLine(const QCommandLineParser& parser)
{
    if (NeedCard(parser) != CCliContext::kExitOk)
        return CCliContext::kExitUsage;
    const QStringList operands = parser.positionalArguments();
    // Exactly one operand is accepted: a missing one or extra ones are refused, with all of them
    // quoted, for example "up down".
    if (operands.size() != 1 ||
        (operands[0] != QLatin1String("up") && operands[0] != QLatin1String("down")))
        return m_context.Usage(
            QStringLiteral("move takes up or down, not %1").arg(operands.join(u' ')));
    return CCliContext::kExitOk;
}

int CCliMove::Edit(const QCommandLineParser& parser)
{
    int nExit = CCliContext::kExitOk;
    int nCard = 0;
    CGsmCard* pCard = TakeCard(parser, &nCard, &nExit);
    if (!pCard)
        return nExit;
    // up steps one place toward 0, down one place away from it.
    const int nStep = parser.positionalArguments().first() == QLatin1String("up") ? -1 : 1;
    if (parser.isSet(QStringLiteral("message")))
    {
        int nPage = 0;
        if (!TakePage(parser, *pCard, nCard, &nPage, &nExit))
            return nExit;
        // MovePage's refusal is reported as the message being first or last already.
        if (!pCard->MovePage(nPage, nPage + nStep))
            return m_context.Usage(QStringLiteral("message %1 of card %2 is the %3 already")
                                       .arg(nPage)
                                       .arg(nCard)
                                       .arg(nStep < 0 ? "first" : "last"));
        return nExit;
    }
    const int nTo = nCard + nStep;
    CKxProject& project = m_context.Project();
    if (nTo < 0 || nTo >= project.GetCardCount())
        return m_context.Usage(QStringLiteral("card %1 is the %2 already")
                                   .arg(nCard)
                                   .arg(nStep < 0 ? "first" : "last"));
    // The card comes out of the list and goes back at nTo: card 2 moved up is taken out and
    // inserted at 1, and card 1 moved down lands at 2, past the card that shifted up.
    project.InsertCard(nTo, project.TakeCard(pCard));
    return nExit;
}

/*
 * The add-card verb of the command-line tool. CheckLine collects the FIELD=VALUE operands into
 * m_fields. Edit appends a card with the defaults of a new card, applies those fields to it and
 * prints the new card's position.
 */
#include "CliAddCard.h"

#include "GsmCard.h"
#include "KxProject.h"

QString CCliAddCard::Description() const
{
    return QStringLiteral("Adds a card at the end of the project with the defaults of a new card, "
                          "then the fields given\n(element names of the project file: nm id ct "
                          "sm chk nw nh dp oe clr row scan bph dph).");
}

QList<QCommandLineOption> CCliAddCard::Options() const
{
    return {ProjectOption()};
}

QList<CCliVerb::Operand> CCliAddCard::Operands() const
{
    return {{QStringLiteral("FIELD=VALUE"), QStringLiteral("A field of the new card."),
             QStringLiteral("[FIELD=VALUE...]")}};
}

int CCliAddCard::CheckLine(const QCommandLineParser& parser)
{
    int nExit = CCliContext::kExitOk;
    // TakeAssignments reports a malformed operand through nExit, which becomes the result of
    // CheckLine.
    TakeAssignments(parser.positionalArguments(), &nExit);
    return nExit;
}

int CCliAddCard::Edit(const QCommandLineParser&)
{
    int nExit = CCliContext::kExitOk;
    // Made now, so its default name counts the cards there are now.
    CKxProject& project = m_context.Project();
    // The current count is the new card's position: with 3 cards the new one goes in at 3, and 3
    // is what gets printed.
    const int nCard = project.GetCardCount();
    project.InsertCard(nCard, std::make_unique<CGsmCard>(project.NewCardName()));
    SetCardFields(*project.GetCardList()[nCard], nCard, m_fields, &nExit);
    // The position is printed only when SetCardFields left nExit at kExitOk, so a script reads a
    // number only on success.
    if (nExit == CCliContext::kExitOk)
        m_context.Out() << nCard << "\n";
    return nExit;
}

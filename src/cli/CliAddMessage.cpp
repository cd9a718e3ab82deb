/*
 * The add-message verb of the command-line tool. CheckLine requires the card option and collects
 * the FIELD=VALUE operands. Edit appends a default message to that card, applies the fields and
 * prints the new message's position.
 */
#include "CliAddMessage.h"

#include "GsmCard.h"
#include "GsmPage.h"

QString CCliAddMessage::Description() const
{
    return QStringLiteral("Adds a message at the end of card N with the defaults of a new "
                          "message, then the fields given\n(element names of the project file: "
                          "chk nme sum clr dly div edg eff ft spd type cont fmt).");
}

QList<QCommandLineOption> CCliAddMessage::Options() const
{
    return {ProjectOption(), CardOption()};
}

QList<CCliVerb::Operand> CCliAddMessage::Operands() const
{
    return {{QStringLiteral("FIELD=VALUE"), QStringLiteral("A field of the new message."),
             QStringLiteral("[FIELD=VALUE...]")}};
}

int CCliAddMessage::CheckLine(const QCommandLineParser& parser)
{
    // Any failure that NeedCard reports is turned into the usage exit code.
    if (NeedCard(parser) != CCliContext::kExitOk)
        return CCliContext::kExitUsage;
    int nExit = CCliContext::kExitOk;
    TakeAssignments(parser.positionalArguments(), &nExit);
    return nExit;
}

int CCliAddMessage::Edit(const QCommandLineParser& parser)
{
    int nExit = CCliContext::kExitOk;
    int nCard = 0;
    // When the card cannot be had, TakeCard leaves the exit code in nExit, and that code is
    // returned unchanged.
    CGsmCard* pCard = TakeCard(parser, &nCard, &nExit);
    if (!pCard)
        return nExit;
    // Made now, so its default name counts the card's messages there are now.
    const int nPage = pCard->GetPageCount();
    pCard->InsertPage(nPage, std::make_unique<CGsmPage>(pCard));
    SetPageFields(*pCard->GetPageList()[nPage], nCard, nPage, m_fields, &nExit);
    // The position is printed only when every field was applied without changing nExit.
    if (nExit == CCliContext::kExitOk)
        m_context.Out() << nPage << "\n";
    return nExit;
}

/*
 * Implements the remove verb as an edit: CheckLine wants only --card, and Edit removes the message
 * given by --message, or else the whole card unless it is the project's only one.
 */
#include "CliRemove.h"

#include "GsmCard.h"
#include "KxProject.h"

QString CCliRemove::Description() const
{
    return QStringLiteral("Removes card N with its messages, or its message M. The last card of "
                          "a project stays.");
}

QList<QCommandLineOption> CCliRemove::Options() const
{
    return {ProjectOption(), CardOption(),
            MessageOption(QStringLiteral("Remove this message of the card, counted from 0."))};
}

int CCliRemove::CheckLine(const QCommandLineParser& parser)
{
    if (NeedCard(parser) != CCliContext::kExitOk)
        return CCliContext::kExitUsage;
    return CCliContext::kExitOk;
}

int CCliRemove::Edit(const QCommandLineParser& parser)
{
    int nExit = CCliContext::kExitOk;
    int nCard = 0;
    CGsmCard* pCard = TakeCard(parser, &nCard, &nExit);
    if (!pCard)
        return nExit;
    if (parser.isSet(QStringLiteral("message")))
    {
        int nPage = 0;
        // A null page means TakePage has already set nExit to the error, so nothing is removed and
        // that code is returned.
        CGsmPage* pPage = TakePage(parser, *pCard, nCard, &nPage, &nExit);
        if (pPage)
            pCard->RemovePage(pPage);
        return nExit;
    }
    // As in the tree: a project keeps at least one card.
    CKxProject& project = m_context.Project();
    if (project.GetCardCount() < 2)
        return m_context.Usage(
            QStringLiteral("card %1 is the project's last card; it stays").arg(nCard));
    project.RemoveCard(pCard);
    return nExit;
}

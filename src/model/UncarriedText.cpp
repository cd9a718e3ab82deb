/*
 * Finds the messages whose built commands hold characters their card's send mode cannot carry.
 * OfMessage builds one page's commands and checks them against its card's mode. Find walks the
 * cards and their pages in order and keeps only the non-empty results. Describe turns the kept
 * list into one text line per message.
 */
#include "UncarriedText.h"

#include "GsmCard.h"
#include "GsmPage.h"
#include "KxCodePage.h"
#include "KxTextChars.h"

#include <QStringList>

QString CUncarriedText::OfMessage(const CGsmPage& page)
{
    const CGsmCard* pCard = page.GetCard();
    // A page without a card has no send mode to check against, so it reports nothing.
    if (!pCard)
        return QString();
    QStringList commands;
    page.BuildCommands(&commands, 0);
    return KxUncarriedChars(commands.join(QString()), pCard->GetSendMode());
}

QList<CUncarriedText::Message> CUncarriedText::Find(const QList<CGsmCard*>& cards, bool bAll)
{
    QList<Message> found;
    for (int nCard = 0; nCard < cards.size(); ++nCard)
    {
        const CGsmCard* pCard = cards[nCard];
        // A null card is skipped whatever bAll says, yet nCard still counts it, so the stored
        // position matches the list given.
        if (!pCard || (!bAll && !pCard->IsChecked()))
            continue;
        const QList<CGsmPage*>& pages = pCard->GetPageList();
        for (int nPage = 0; nPage < pages.size(); ++nPage)
        {
            const CGsmPage* pPage = pages[nPage];
            if (!pPage || (!bAll && !pPage->IsChecked()))
                continue;
            const QString strChars = OfMessage(*pPage);
            if (!strChars.isEmpty())
                found.append({nCard, nPage, pCard->GetName(), pPage->GetName(), strChars});
        }
    }
    return found;
}

QString CUncarriedText::Describe(const QList<Message>& messages)
{
    QStringList lines;
    for (const Message& m : messages)
        lines.append(
            QStringLiteral("%1, %2: %3").arg(m.strCard, m.strMessage, KxDescribeChars(m.strChars)));
    return lines.join(u'\n');
}

/*
 * Turns the messages of cards (all of them, or only the ticked ones) into numbered commands,
 * either as one text listing or as separate commands with their card and message. Both outputs
 * build their commands through BuildCardCommands, so they number and order the same commands
 * alike. The listing is a UTF-16LE byte-order mark followed by each card's block.
 */
#include "ExportList.h"

#include "GsmCard.h"
#include "GsmPage.h"
#include "KxCodePage.h"

namespace
{
// Builds a card's commands as the listing numbers them; *pFrom (when
// given) gets the message of each, in the same order.
QStringList BuildCardCommands(CGsmCard* pCard, bool bAll, int* pMessages,
                              QList<const CGsmPage*>* pFrom)
{
    QStringList cmdList;
    if (!pCard)
        return cmdList;
    for (const CGsmPage* pPage : pCard->GetPageList())
    {
        if (!pPage || (!bAll && !pPage->IsChecked()))
            continue;
        if (pMessages)
            ++*pMessages;
        // Each page numbers its commands from the count already built, so numbers run on across
        // the card: pages with 2 and 3 commands get 0–1 and 2–4.
        pPage->BuildCommands(&cmdList, int(cmdList.size()));
        if (pFrom)
            while (pFrom->size() < cmdList.size())
                pFrom->append(pPage);
    }
    return cmdList;
}
} // namespace

QString CardExportBlock(CGsmCard* pCard, bool bAll, int* pMessages)
{
    const QStringList cmdList = BuildCardCommands(pCard, bAll, pMessages, nullptr);
    if (!pCard)
        return QString();

    QString strBlock = QStringLiteral("控制卡(%1)内容指令如下:\r\n").arg(pCard->GetName());
    for (const QString& strCmd : cmdList)
        strBlock += strCmd + QStringLiteral("\r\n");
    return strBlock;
}

QByteArray ExportListing(const QList<CGsmCard*>& cards, bool bAll, int* pMessages)
{
    int nMessages = 0;
    // With no card taking part, the result is only these two bytes.
    QByteArray listing("\xff\xfe", 2);
    for (CGsmCard* pCard : cards)
    {
        if (!pCard || (!bAll && !pCard->IsChecked()))
            continue;
        listing += KxToUtf16Le(CardExportBlock(pCard, bAll, &nMessages));
    }
    if (pMessages)
        *pMessages = nMessages;
    return listing;
}

QList<CExportCommand> ExportCommands(const QList<CGsmCard*>& cards, bool bAll, int* pMessages)
{
    int nMessages = 0;
    QList<CExportCommand> commands;
    for (CGsmCard* pCard : cards)
    {
        if (!pCard || (!bAll && !pCard->IsChecked()))
            continue;
        QList<const CGsmPage*> from;
        const QStringList cmdList = BuildCardCommands(pCard, bAll, &nMessages, &from);
        QStringList targets;
        for (const QString& strPhone : pCard->GetDtuPhoneArray())
            if (!strPhone.trimmed().isEmpty())
                targets.append(strPhone.trimmed());
        for (qsizetype i = 0; i < cmdList.size(); ++i)
            commands.append(
                CExportCommand{pCard->GetName(), from[i]->GetName(), int(i), cmdList[i], targets});
    }
    if (pMessages)
        *pMessages = nMessages;
    return commands;
}

/*
 * Builds the command listing that export writes. Each card's block comes from its messages'
 * commands, and the card blocks are joined into one UTF-16LE byte array.
 */
#include "ObjectData/ExportList.h"

#include "ObjectData/GsmCard.h"
#include "ObjectData/GsmPage.h"
#include "Pub/KxCodePage.h"

QString CardExportBlock(CGsmCard* pCard, bool bAll, int* pMessages)
{
    if (!pCard)
        return QString();
    QStringList cmdList;
    for (const CGsmPage* pPage : pCard->GetPageList())
    {
        if (!pPage || (!bAll && !pPage->IsChecked()))
            continue;
        if (pMessages)
            ++*pMessages;
        // The count of commands built so far is passed as the start, so the numbering carries on
        // from one message to the next within the card.
        pPage->BuildCommands(&cmdList, int(cmdList.size()));
    }

    QString strBlock = QStringLiteral("控制卡(%1)内容指令如下:\r\n").arg(pCard->GetName());
    for (const QString& strCmd : std::as_const(cmdList))
        strBlock += strCmd + QStringLiteral("\r\n");
    return strBlock;
}

QByteArray ExportListing(const QList<CGsmCard*>& cards, bool bAll, int* pMessages)
{
    int nMessages = 0;
    QByteArray listing("\xff\xfe", 2);
    for (CGsmCard* pCard : cards)
    {
        if (!pCard || (!bAll && !pCard->IsChecked()))
            continue;
        // The count runs on across cards through CardExportBlock. *pMessages is then set once, so
        // it is replaced rather than added to.
        listing += KxToUtf16Le(CardExportBlock(pCard, bAll, &nMessages));
    }
    if (pMessages)
        *pMessages = nMessages;
    return listing;
}

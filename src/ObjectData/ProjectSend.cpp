#include "ObjectData/ProjectSend.h"

#include "ObjectData/Global.h"
#include "ObjectData/GsmCard.h"
#include "ObjectData/GsmPage.h"
#include "Pub/KxMsgBox.h"
#include "Pub/KxSendProgress.h"

#include <QStringList>

#include <algorithm>

namespace
{
// The commands of a card's checked messages, numbered from 000, and for
// each the message it comes from with its ID, as the tree shows them.
void BuildCardCommands(const CGsmCard& card, QStringList* pCommands, QStringList* pSources)
{
    for (const CGsmPage* pPage : card.GetPageList())
    {
        if (!pPage || !pPage->IsChecked())
            continue;
        const int nFirst = int(pCommands->size());
        pPage->BuildCommands(pCommands, nFirst);
        for (int nId = nFirst; nId < pCommands->size(); ++nId)
            pSources->append(pPage->GetName() + QString::asprintf(", ID %03d", nId));
    }
}
} // namespace

KxProjectSend SendCheckedCards(const QList<CGsmCard*>& cards)
{
    QList<CGsmCard*> checked;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(checked),
                 [](const CGsmCard* c) { return c && c->IsChecked(); });
    // Nothing ticked sends nothing, and says so rather than "done".
    const bool bAnything = std::any_of(checked.begin(), checked.end(),
                                       [](const CGsmCard* c)
                                       {
                                           QStringList commands, sources;
                                           BuildCardCommands(*c, &commands, &sources);
                                           return !commands.isEmpty();
                                       });
    if (!bAnything)
    {
        KxMessageBox(QString::fromUtf16(kNothingSelectedText), KxMsgIcon::Warning);
        return KxProjectSend::NothingToSend;
    }

    KxProjectSend result = KxProjectSend::Sent;
    int nCard = 0;
    for (CGsmCard* pCard : checked)
    {
        KxSetSendCard(++nCard, int(checked.size()));
        FreeCommandList();
        QStringList sources;
        BuildCardCommands(*pCard, &g_cmdList, &sources);
        if (!pCard->SendCommandList(&g_cmdList, &sources))
        {
            result = KxProjectSend::Failed;
            break;
        }
    }
    KxSetSendCard(0, 0);
    return result;
}

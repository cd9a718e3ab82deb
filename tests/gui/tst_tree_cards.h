#pragma once

// Cards for the project tree's tests, made as the tree would find them.

#include "GsmCard.h"
#include "GsmPage.h"
#include "KxProject.h"

#include <QString>

// A card named "卡<n>" with nPages messages "内容0".., appended to the
// project's card list.
inline CGsmCard* AddCard(CKxProject& project, int nPages)
{
    auto* pCard = new CGsmCard;
    project.AddCard(pCard);
    pCard->SetName(QStringLiteral("卡%1").arg(project.GetCardCount()));
    for (int i = 0; i < nPages; ++i)
    {
        auto* pPage = new CGsmPage(pCard);
        pCard->AddPage(pPage);
        pPage->SetContent(QStringLiteral("内容%1").arg(i));
        pPage->UpdateCaption();
    }
    return pCard;
}

#include "TreeCommands.h"

#include "GsmCard.h"
#include "GsmPage.h"
#include "KxLinkText.h"
#include "KxProject.h"
#include "TreeUndo.h"

namespace
{
// What the tree selects once the item at nIndex of a list has gone: the item
// that took its place, else the one before it, as the tree does when a
// selected row is deleted.
template <typename T> const T* Neighbour(const QList<T*>& list, int nIndex)
{
    if (list.isEmpty())
        return nullptr;
    return list[qBound(0, nIndex, int(list.size()) - 1)];
}

} // namespace

CTreeStep::CTreeStep(CTreeUndo& undo, int nTextId) : m_undo(undo), m_nTextId(nTextId)
{
    Retranslate();
}

bool CTreeStep::IsLive(const CGsmCard* pCard) const
{
    return m_undo.GetProject().GetCardList().contains(pCard);
}

bool CTreeStep::IsLive(const CGsmCard* pCard, const CGsmPage* pPage) const
{
    return IsLive(pCard) && pCard->GetPageList().contains(pPage);
}

void CTreeStep::Show(const void* pRecord) const
{
    m_undo.Applied(pRecord);
}

void CTreeStep::Retranslate()
{
    setText(KxLinkString(m_nTextId));
}

// --- cards in and out of the list ---

CInsertCardCommand::CInsertCardCommand(CTreeUndo& undo, int nTextId,
                                       std::unique_ptr<CGsmCard> pCard, int nIndex)
    : CTreeStep(undo, nTextId), m_pCard(pCard.get()), m_pHeld(std::move(pCard)), m_nIndex(nIndex)
{
}

CInsertCardCommand::~CInsertCardCommand() = default;

void CInsertCardCommand::redo()
{
    if (!m_pHeld)
        return;
    m_undo.GetProject().InsertCard(m_nIndex, std::move(m_pHeld));
    m_nIndex = int(m_undo.GetProject().GetCardList().indexOf(m_pCard));
    Show(m_pCard);
}

void CInsertCardCommand::undo()
{
    m_pHeld = m_undo.GetProject().TakeCard(m_pCard);
    if (!m_pHeld)
        return;
    // The card before it: the original of a copy, the last card before a
    // new one.
    Show(Neighbour(m_undo.GetProject().GetCardList(), m_nIndex - 1));
}

CRemoveCardCommand::CRemoveCardCommand(CTreeUndo& undo, int nTextId, CGsmCard* pCard)
    : CTreeStep(undo, nTextId), m_pCard(pCard)
{
}

CRemoveCardCommand::~CRemoveCardCommand() = default;

void CRemoveCardCommand::redo()
{
    m_nIndex = int(m_undo.GetProject().GetCardList().indexOf(m_pCard));
    // The last card stays; the tree never asks, but a stale step must not
    // empty the project either.
    if (m_nIndex < 0 || m_undo.GetProject().GetCardCount() < 2)
    {
        setObsolete(true);
        return;
    }
    m_pHeld = m_undo.GetProject().TakeCard(m_pCard);
    Show(Neighbour(m_undo.GetProject().GetCardList(), m_nIndex));
}

void CRemoveCardCommand::undo()
{
    if (!m_pHeld)
        return;
    // Back in its place with its zones, messages and ticks: it is the same
    // record.
    m_undo.GetProject().InsertCard(m_nIndex, std::move(m_pHeld));
    Show(m_pCard);
}

// --- messages in and out of their card ---

CInsertPageCommand::CInsertPageCommand(CTreeUndo& undo, int nTextId,
                                       std::unique_ptr<CGsmPage> pPage, int nIndex)
    : CTreeStep(undo, nTextId), m_pCard(pPage->GetCard()), m_pPage(pPage.get()),
      m_pHeld(std::move(pPage)), m_nIndex(nIndex)
{
}

CInsertPageCommand::~CInsertPageCommand() = default;

void CInsertPageCommand::redo()
{
    if (!m_pHeld || !IsLive(m_pCard))
        return;
    m_pCard->InsertPage(m_nIndex, std::move(m_pHeld));
    m_nIndex = int(m_pCard->GetPageList().indexOf(m_pPage));
    Show(m_pPage);
}

void CInsertPageCommand::undo()
{
    if (!IsLive(m_pCard))
        return;
    m_pHeld = m_pCard->TakePage(m_pPage);
    if (!m_pHeld)
        return;
    // The message before it: the original of a copy, the last message
    // before a new one; else the card.
    const void* pSelect = m_nIndex > 0 ? Neighbour(m_pCard->GetPageList(), m_nIndex - 1) : nullptr;
    Show(pSelect ? pSelect : m_pCard);
}

CRemovePageCommand::CRemovePageCommand(CTreeUndo& undo, int nTextId, CGsmPage* pPage)
    : CTreeStep(undo, nTextId), m_pCard(pPage->GetCard()), m_pPage(pPage)
{
}

CRemovePageCommand::~CRemovePageCommand() = default;

void CRemovePageCommand::redo()
{
    m_nIndex = IsLive(m_pCard) ? int(m_pCard->GetPageList().indexOf(m_pPage)) : -1;
    if (m_nIndex < 0)
    {
        setObsolete(true);
        return;
    }
    m_pHeld = m_pCard->TakePage(m_pPage);
    const void* pSelect = Neighbour(m_pCard->GetPageList(), m_nIndex);
    Show(pSelect ? pSelect : m_pCard);
}

void CRemovePageCommand::undo()
{
    if (!m_pHeld || !IsLive(m_pCard))
        return;
    m_pCard->InsertPage(m_nIndex, std::move(m_pHeld));
    Show(m_pPage);
}

// --- moves, names and ticks ---

CMovePageCommand::CMovePageCommand(CTreeUndo& undo, int nTextId, CGsmPage* pPage, int nFrom,
                                   int nTo)
    : CTreeStep(undo, nTextId), m_pCard(pPage->GetCard()), m_pPage(pPage), m_nFrom(nFrom),
      m_nTo(nTo)
{
}

void CMovePageCommand::redo()
{
    if (!IsLive(m_pCard) || m_pCard->GetPageList().value(m_nFrom) != m_pPage ||
        !m_pCard->MovePage(m_nFrom, m_nTo))
    {
        setObsolete(true);
        return;
    }
    Show(m_pPage);
}

void CMovePageCommand::undo()
{
    if (!IsLive(m_pCard) || m_pCard->GetPageList().value(m_nTo) != m_pPage)
        return;
    m_pCard->MovePage(m_nTo, m_nFrom);
    Show(m_pPage);
}

CRenameCardCommand::CRenameCardCommand(CTreeUndo& undo, int nTextId, CGsmCard* pCard,
                                       const QString& strName)
    : CTreeStep(undo, nTextId), m_pCard(pCard), m_strOld(pCard->GetName()), m_strNew(strName)
{
}

void CRenameCardCommand::redo()
{
    if (!IsLive(m_pCard))
        return;
    m_pCard->SetName(m_strNew);
    Show(m_pCard);
}

void CRenameCardCommand::undo()
{
    if (!IsLive(m_pCard))
        return;
    m_pCard->SetName(m_strOld);
    Show(m_pCard);
}

CTickCommand::CTickCommand(CTreeUndo& undo, int nTextId, CGsmCard* pCard, bool bChecked)
    : CTreeStep(undo, nTextId), m_pCard(pCard), m_bChecked(bChecked ? 1 : 0),
      m_bOld(pCard->IsChecked())
{
    for (CGsmPage* pPage : pCard->GetPageList())
        m_oldPages.append({pPage, pPage->IsChecked()});
}

CTickCommand::CTickCommand(CTreeUndo& undo, int nTextId, CGsmPage* pPage, bool bChecked)
    : CTreeStep(undo, nTextId), m_pCard(pPage->GetCard()), m_pPage(pPage),
      m_bChecked(bChecked ? 1 : 0), m_bOld(pPage->IsChecked())
{
}

void CTickCommand::redo()
{
    if (m_pPage)
    {
        if (!IsLive(m_pCard, m_pPage))
            return;
        m_pPage->SetChecked(m_bChecked);
        Show(m_pPage);
        return;
    }
    if (!IsLive(m_pCard))
        return;
    // A card's box carries all its messages with it.
    m_pCard->SetChecked(m_bChecked);
    for (CGsmPage* pPage : m_pCard->GetPageList())
        pPage->SetChecked(m_bChecked);
    Show(m_pCard);
}

void CTickCommand::undo()
{
    if (m_pPage)
    {
        if (!IsLive(m_pCard, m_pPage))
            return;
        m_pPage->SetChecked(m_bOld);
        Show(m_pPage);
        return;
    }
    if (!IsLive(m_pCard))
        return;
    m_pCard->SetChecked(m_bOld);
    for (const auto& [pPage, bChecked] : std::as_const(m_oldPages))
        if (m_pCard->GetPageList().contains(pPage))
            pPage->SetChecked(bChecked);
    Show(m_pCard);
}

/*
 * Keeps the project's cards in list order as owned raw pointers and reports edits through
 * MarkChanged. A card going in or out has its project pointer set or cleared, so a card outside
 * the list reports its edits nowhere. CHoldChanges counts nested holds; while any hold is active,
 * MarkChanged does nothing.
 */
#include "KxProject.h"

#include "GsmCard.h"

CKxProject::CKxProject(QObject* pParent) : QObject(pParent) {}

CKxProject::~CKxProject()
{
    // Quietly: whoever listens to the project is going with it.
    const QList<CGsmCard*> cards = std::exchange(m_cardList, {});
    m_pCurCard = nullptr;
    qDeleteAll(cards);
}

void CKxProject::AddCard(CGsmCard* pCard)
{
    if (!pCard)
        return;
    pCard->SetProject(this);
    m_cardList.append(pCard);
}

void CKxProject::InsertCard(int nIndex, std::unique_ptr<CGsmCard> pCard)
{
    if (!pCard)
        return;
    pCard->SetProject(this);
    // The index is clamped: -3 puts the card at the front, and 10 in a list of four appends it.
    m_cardList.insert(qBound(0, nIndex, int(m_cardList.size())), pCard.release());
    MarkChanged();
}

std::unique_ptr<CGsmCard> CKxProject::TakeCard(CGsmCard* pCard)
{
    if (!pCard || !m_cardList.removeOne(pCard))
        return nullptr;
    // Cleared so GetCurCard does not return the card taken out; the card's project pointer is
    // cleared too, so its later edits report nowhere.
    if (m_pCurCard == pCard)
        m_pCurCard = nullptr;
    pCard->SetProject(nullptr);
    MarkChanged();
    return std::unique_ptr<CGsmCard>(pCard);
}

void CKxProject::RemoveCard(CGsmCard* pCard)
{
    // Destroyed outside the project, so its own teardown edits nothing.
    TakeCard(pCard).reset();
}

void CKxProject::RemoveAllCards()
{
    // Take the cards out first, so nothing reaches a half-destroyed list.
    const QList<CGsmCard*> cards = std::exchange(m_cardList, {});
    m_pCurCard = nullptr;
    // Detached before deletion, so edits made during a card's teardown reach no project.
    for (CGsmCard* pCard : cards)
        pCard->SetProject(nullptr);
    qDeleteAll(cards);
    emit cardsCleared();
}

QString CKxProject::NewCardName() const
{
    return CGsmCard::NewName(int(m_cardList.size()) + 1);
}

void CKxProject::SetPath(const QString& strPath)
{
    if (m_strPath == strPath)
        return;
    m_strPath = strPath;
    emit pathChanged(m_strPath);
}

void CKxProject::SetModified(bool bModified)
{
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    emit modifiedChanged(m_bModified);
}

void CKxProject::SetReadOnly(bool bReadOnly)
{
    m_bReadOnly = bReadOnly;
}

void CKxProject::MarkChanged()
{
    // While any hold lives the edit is dropped entirely: neither the generation nor the modified
    // flag moves, and no signal is sent.
    if (m_nHeld > 0)
        return;
    ++m_nGeneration;
    SetModified(true);
    emit changed();
}

CKxProject::CHoldChanges::CHoldChanges(CKxProject& project) : m_project(project)
{
    ++m_project.m_nHeld;
}

CKxProject::CHoldChanges::~CHoldChanges()
{
    --m_project.m_nHeld;
}

void KxModelTouched(CKxProject* pProject)
{
    if (pProject)
        pProject->MarkChanged();
}

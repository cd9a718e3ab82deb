#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QUndoCommand>

#include <memory>

class CGsmCard;
class CGsmPage;
class CTreeUndo;

// The project tree's edits as undo steps, one class for each kind of edit.
// Each changes only the model; CTreeUndo then tells the tree what to show
// and select. The history is linear, so when a step is undone or redone
// the project is as the step left it or found it: the records it names are
// where it expects them. Still, a step checks that its card is in the
// project before it touches it, and a message is reached through its card's
// list, so a step that was somehow left behind does nothing rather than
// touch a freed record. A record a step has taken out of the project is
// owned by that step until it is put back, and freed with the step.

// What every step has: its name, a UI string id, so that the undo entries
// follow a language switch made after the step.
class CTreeStep : public QUndoCommand
{
public:
    // undo: the history of the project the step edits.
    CTreeStep(CTreeUndo& undo, int nTextId);
    void Retranslate();

protected:
    // Whether the card is (still) in the project; and the message on it.
    bool IsLive(const CGsmCard* pCard) const;
    bool IsLive(const CGsmCard* pCard, const CGsmPage* pPage) const;
    // Tells the tree to show the project as it now is and select pRecord.
    void Show(const void* pRecord) const;
    CTreeUndo& m_undo;

private:
    int m_nTextId;
};

// A card put into the card list: a new card, or the copy of one.
class CInsertCardCommand : public CTreeStep
{
public:
    CInsertCardCommand(CTreeUndo& undo, int nTextId, std::unique_ptr<CGsmCard> pCard, int nIndex);
    ~CInsertCardCommand() override;
    void redo() override;
    void undo() override;

private:
    CGsmCard* m_pCard;
    std::unique_ptr<CGsmCard> m_pHeld; // while the card is out of the list
    int m_nIndex;
};

// A card taken out of the card list with its zones and messages.
class CRemoveCardCommand : public CTreeStep
{
public:
    CRemoveCardCommand(CTreeUndo& undo, int nTextId, CGsmCard* pCard);
    ~CRemoveCardCommand() override;
    void redo() override;
    void undo() override;

private:
    CGsmCard* m_pCard;
    std::unique_ptr<CGsmCard> m_pHeld;
    int m_nIndex = -1;
};

// A message put into its card's list: a new message, or the copy of one.
class CInsertPageCommand : public CTreeStep
{
public:
    CInsertPageCommand(CTreeUndo& undo, int nTextId, std::unique_ptr<CGsmPage> pPage, int nIndex);
    ~CInsertPageCommand() override;
    void redo() override;
    void undo() override;

private:
    CGsmCard* m_pCard;
    CGsmPage* m_pPage;
    std::unique_ptr<CGsmPage> m_pHeld;
    int m_nIndex;
};

// A message taken out of its card's list.
class CRemovePageCommand : public CTreeStep
{
public:
    CRemovePageCommand(CTreeUndo& undo, int nTextId, CGsmPage* pPage);
    ~CRemovePageCommand() override;
    void redo() override;
    void undo() override;

private:
    CGsmCard* m_pCard;
    CGsmPage* m_pPage;
    std::unique_ptr<CGsmPage> m_pHeld;
    int m_nIndex = -1;
};

// A message moved to another place on its card.
class CMovePageCommand : public CTreeStep
{
public:
    CMovePageCommand(CTreeUndo& undo, int nTextId, CGsmPage* pPage, int nFrom, int nTo);
    void redo() override;
    void undo() override;

private:
    CGsmCard* m_pCard;
    CGsmPage* m_pPage;
    int m_nFrom;
    int m_nTo;
};

// A card renamed in the tree.
class CRenameCardCommand : public CTreeStep
{
public:
    CRenameCardCommand(CTreeUndo& undo, int nTextId, CGsmCard* pCard, const QString& strName);
    void redo() override;
    void undo() override;

private:
    CGsmCard* m_pCard;
    QString m_strOld;
    QString m_strNew;
};

// A box ticked or cleared: a message's alone, or a card's with all its
// messages. Undo gives every message back the tick it had, so a card whose
// messages were ticked one by one comes back as it was.
class CTickCommand : public CTreeStep
{
public:
    CTickCommand(CTreeUndo& undo, int nTextId, CGsmCard* pCard, bool bChecked);
    CTickCommand(CTreeUndo& undo, int nTextId, CGsmPage* pPage, bool bChecked);
    void redo() override;
    void undo() override;

private:
    CGsmCard* m_pCard = nullptr;
    CGsmPage* m_pPage = nullptr;
    int m_bChecked;
    int m_bOld = 0;
    QList<QPair<CGsmPage*, int>> m_oldPages; // a card's messages and their ticks
};

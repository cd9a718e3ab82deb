#pragma once

#include <QWidget>

#include <memory>

class CKxProject;
class CTreeUndo;
class CGsmCard;
class CGsmPage;
class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QUndoCommand;
class QUndoStack;

namespace Ui
{
class CDlgLeft;
}

// The project tree: one item per card, one child per message of the card,
// with check boxes that choose what is sent and exported. It carries out the
// structural edits the toolbar asks for, changing the model and the tree
// together, renames cards in place and reports every change of selection.
// It holds pointers only; the card list owns the cards, a card its messages.
// Every edit it makes is an undo step (CTreeUndo): the step changes the
// model, and the tree follows and selects the item concerned.
class CDlgLeft : public QWidget
{
    Q_OBJECT

public:
    enum Kind
    {
        NoSelection = 0,
        CardItem = 1,
        MessageItem = 2
    };

    explicit CDlgLeft(CKxProject& project, QWidget* pParent = nullptr);
    ~CDlgLeft() override;

    QTreeWidget* GetTree() const;

    // 0 nothing selected, 1 a card, 2 a message.
    int GetSelectionKind() const;
    CGsmCard* GetSelectedCard() const;
    CGsmPage* GetSelectedPage() const;

    // The tree item of a card or a message (null when the tree has none).
    QTreeWidgetItem* FindItem(const void* pRecord) const;

    // The history of the tree's edits. It belongs to the open project and
    // survives this panel (a language switch makes a new one).
    QUndoStack* GetUndoStack() const;
    // The tree's actions, for a menu elsewhere: they act only while the tree
    // is shown. Undo and redo carry Ctrl+Z and Ctrl+Shift+Z for the whole
    // window; a second action with the same keys would silence both.
    QAction* GetUndoAction() const { return m_pActUndo; }
    QAction* GetRedoAction() const { return m_pActRedo; }
    QAction* GetDuplicateAction() const { return m_pActDuplicate; }
    // The context menu with the tree's actions (Menu key, Shift+F10, right
    // click).
    QMenu* GetContextMenu() const { return m_pMenu; }

public slots:
    // Fills the tree from the card list, dropping whatever it showed before,
    // and selects the last message of the last card that has messages, or
    // else the last card. The undo history is left alone: a language switch
    // refills a new tree for the same project.
    void Rebuild();
    // Empties the tree (reported as no selection), so that no item, and no
    // panel that follows the selection, keeps a record of a project that is
    // about to be freed.
    void Release();
    void AddCard();
    void AddText();
    void DeleteItem();
    void MoveUp();
    void MoveDown();
    // Copies the selected card (after it, named as a new card) or message
    // (right after it on its card).
    void Duplicate();
    // Take back or do again the last edit of the tree. Nothing happens while
    // the tree is hidden (the settings view): the step would change the
    // selection, and with it the card the shown panel writes to.
    void Undo();
    void Redo();
    // Sets the selected item's label to its message's caption.
    void RefreshItemLabel();

signals:
    // nKind 1: pCard is the selected card; 2: pPage the selected message and
    // pCard its card.
    void treeSelected(int nKind, CGsmCard* pCard, CGsmPage* pPage);

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    // A taller panel (a grown window) gives the tree the height.
    void resizeEvent(QResizeEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    QTreeWidgetItem* MakeCardItem(CGsmCard* pCard);
    QTreeWidgetItem* MakePageItem(CGsmPage* pPage, const QString& strLabel);
    void SetItemChecked(QTreeWidgetItem* pItem, bool bChecked);
    void MoveSelected(int nStep);
    void Push(QUndoCommand* pCommand);
    // Brings the tree in line with the card list after an undo step, keeping
    // the items of records that stayed, and selects pSelect (reported even
    // when it was selected before: the panels show it as it now is).
    void SyncWithModel(const void* pSelect);
    void SyncChildren(QTreeWidgetItem* pParent, const QList<void*>& records, bool bCards);
    void CreateActions();
    void UpdateActions();
    void ShowContextMenu(bool bAtItem, const QPoint& ptGlobal);
    void OnCurrentItemChanged(QTreeWidgetItem* pCurrent);
    void OnItemChanged(QTreeWidgetItem* pItem);
    // Opens the current item's card and closes the others; while a mouse
    // button is held on the tree, only once it is released.
    void OpenCurrentCard();

    CKxProject& m_project;
    CTreeUndo& m_undo; // the project's, which outlives the panel
    std::unique_ptr<Ui::CDlgLeft> m_pUi;
    // Set while the code itself changes items, so only the user's edits and
    // check box toggles reach the model.
    int m_nUpdating = 0;
    // A mouse button is held on the tree; cards open and close on release.
    bool m_bMouseHeld = false;
    int m_nTreeMargin = 0; // under the tree, as the template has it
    int m_nTreeTemplateHeight = 0;

    QAction* m_pActAddCard = nullptr;
    QAction* m_pActAddText = nullptr;
    QAction* m_pActDelete = nullptr;
    QAction* m_pActMoveUp = nullptr;
    QAction* m_pActMoveDown = nullptr;
    QAction* m_pActDuplicate = nullptr;
    QAction* m_pActUndo = nullptr;
    QAction* m_pActRedo = nullptr;
    QMenu* m_pMenu = nullptr;
};

#include "DlgLeft.h"

#include "DialogTexts.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxLinkText.h"
#include "KxMsgBox.h"
#include "KxProject.h"
#include "KxStr.h"
#include "KxTextChars.h"
#include "MenuKeys.h"
#include "TickTreeAccessible.h"
#include "TreeCommands.h"
#include "TreeRowDelegate.h"
#include "TreeUndo.h"
#include "ui_DlgLeft.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

namespace
{
const int kTreeGroup = 3;
// Item data: the record and whether it is a card.
const int kRecordRole = Qt::UserRole;
const int kIsCardRole = Qt::UserRole + 1;

CGsmCard* CardOf(const QTreeWidgetItem* pItem)
{
    if (!pItem || !pItem->data(0, kIsCardRole).toBool())
        return nullptr;
    return static_cast<CGsmCard*>(pItem->data(0, kRecordRole).value<void*>());
}

CGsmPage* PageOf(const QTreeWidgetItem* pItem)
{
    if (!pItem || pItem->data(0, kIsCardRole).toBool())
        return nullptr;
    return static_cast<CGsmPage*>(pItem->data(0, kRecordRole).value<void*>());
}

// The card item of an item: itself for a card, its parent for a message.
QTreeWidgetItem* CardItemOf(QTreeWidgetItem* pItem)
{
    if (!pItem)
        return nullptr;
    QTreeWidgetItem* pParent = pItem->parent();
    if (!pParent)
        return pItem;
    Q_ASSERT(!pParent->parent()); // the tree has two levels
    return pParent;
}

const void* RecordOf(const QTreeWidgetItem* pItem)
{
    return pItem ? pItem->data(0, kRecordRole).value<void*>() : nullptr;
}

// The toolbar's names for the tree's edits.
enum
{
    kStrAddCard = 41003,
    kStrAddText = 41004,
    kStrDelete = 41005,
    kStrMoveUp = 41006,
    kStrMoveDown = 41007
};

// Guards a change the code makes itself.
class CUpdating
{
public:
    explicit CUpdating(int& n) : m_n(n) { ++m_n; }
    ~CUpdating() { --m_n; }

private:
    int& m_n;
};

// A message's row: its caption, or its name while it has none (a message
// without text, or one from a file that stores no captions), so no row is
// blank. The record itself is left alone: showing it changes nothing.
QString PageLabel(const CGsmPage* pPage)
{
    return pPage->GetCaption().isEmpty() ? pPage->GetName() : pPage->GetCaption();
}
} // namespace

CDlgLeft::CDlgLeft(CKxProject& project, QWidget* pParent)
    : QWidget(pParent), m_project(project), m_undo(CTreeUndo::Of(project)),
      m_pUi(std::make_unique<Ui::CDlgLeft>())
{
    m_pUi->setupUi(this);
    ApplyDialogTexts(this, kTreeGroup);
    QTreeWidget* pTree = m_pUi->treeProject;
    CTickTreeAccessible::SetWanted(pTree);
    pTree->setAccessibleName(KxUiText(u"项目", "Project"));
    pTree->setItemDelegate(new CTreeRowDelegate(pTree));
    m_nTreeMargin = height() - (pTree->y() + pTree->height());
    m_nTreeTemplateHeight = pTree->height();
    connect(pTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* pCurrent) { OnCurrentItemChanged(pCurrent); });
    connect(pTree, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* pItem) { OnItemChanged(pItem); });
    pTree->viewport()->installEventFilter(this);
    pTree->installEventFilter(this);

    CTreeUndo& undo = m_undo;
    // A new panel may speak another language than the steps were named in.
    undo.Retranslate();
    CreateActions();
    connect(&undo, &CTreeUndo::applied, this, &CDlgLeft::SyncWithModel);
    QUndoStack* pStack = undo.GetStack();
    connect(pStack, &QUndoStack::canUndoChanged, this, &CDlgLeft::UpdateActions);
    connect(pStack, &QUndoStack::canRedoChanged, this, &CDlgLeft::UpdateActions);
    connect(pStack, &QUndoStack::undoTextChanged, this, &CDlgLeft::UpdateActions);
    connect(pStack, &QUndoStack::redoTextChanged, this, &CDlgLeft::UpdateActions);
}

CDlgLeft::~CDlgLeft() = default;

QTreeWidget* CDlgLeft::GetTree() const
{
    return m_pUi->treeProject;
}

void CDlgLeft::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    // The margin under the tree stays the template's.
    QTreeWidget* pTree = m_pUi->treeProject;
    // Never smaller than the template's tree.
    pTree->resize(pTree->width(),
                  qMax(m_nTreeTemplateHeight, height() - pTree->y() - m_nTreeMargin));
}

void CDlgLeft::keyPressEvent(QKeyEvent* pEvent)
{
    // Enter on the panel does nothing (the tree has its own keys).
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter)
    {
        pEvent->accept();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

bool CDlgLeft::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    QTreeWidget* pTree = m_pUi->treeProject;
    if (pEvent->type() == QEvent::ContextMenu &&
        (pWatched == pTree || pWatched == pTree->viewport()))
    {
        // The press that opened the menu does not see its release: the
        // cards follow the selection now.
        m_bMouseHeld = false;
        OpenCurrentCard();
        auto* pMenuEvent = static_cast<QContextMenuEvent*>(pEvent);
        ShowContextMenu(pMenuEvent->reason() != QContextMenuEvent::Mouse, pMenuEvent->globalPos());
        return true;
    }
    // Shift+F10 opens the menu as the Menu key does, where the platform
    // leaves it to the program.
    if (pWatched == pTree && pEvent->type() == QEvent::KeyPress)
    {
        auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() == Qt::Key_F10 && pKey->modifiers() == Qt::ShiftModifier)
        {
            ShowContextMenu(true, QPoint());
            return true;
        }
        // Ctrl+Up and Ctrl+Down move a message. Where it cannot move (the
        // first or last message, or a card), their actions are off and the
        // keys would reach the tree, which moves the selection instead.
        if ((pKey->key() == Qt::Key_Up || pKey->key() == Qt::Key_Down) &&
            pKey->modifiers() == Qt::ControlModifier)
            return true;
    }
    // The tree selects the pressed row in the middle of handling the press
    // and then goes on with the row it finds at the pointer. Closing cards
    // at that moment would move another row (or none) under the pointer, so
    // the cards follow the selection once the button is released.
    if (pWatched == m_pUi->treeProject->viewport())
    {
        switch (pEvent->type())
        {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_bMouseHeld = true;
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::Hide:
            if (m_bMouseHeld)
            {
                // After the tree has handled the release itself.
                QTimer::singleShot(0, this,
                                   [this]()
                                   {
                                       m_bMouseHeld = false;
                                       OpenCurrentCard();
                                   });
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

int CDlgLeft::GetSelectionKind() const
{
    const QTreeWidgetItem* pItem = m_pUi->treeProject->currentItem();
    if (!pItem)
        return NoSelection;
    return pItem->parent() ? MessageItem : CardItem;
}

CGsmCard* CDlgLeft::GetSelectedCard() const
{
    return CardOf(CardItemOf(m_pUi->treeProject->currentItem()));
}

CGsmPage* CDlgLeft::GetSelectedPage() const
{
    return PageOf(m_pUi->treeProject->currentItem());
}

QTreeWidgetItem* CDlgLeft::FindItem(const void* pRecord) const
{
    QTreeWidget* pTree = m_pUi->treeProject;
    for (int i = 0; i < pTree->topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* pCardItem = pTree->topLevelItem(i);
        if (pCardItem->data(0, kRecordRole).value<void*>() == pRecord)
            return pCardItem;
        for (int j = 0; j < pCardItem->childCount(); ++j)
        {
            if (pCardItem->child(j)->data(0, kRecordRole).value<void*>() == pRecord)
                return pCardItem->child(j);
        }
    }
    return nullptr;
}

void CDlgLeft::SetItemChecked(QTreeWidgetItem* pItem, bool bChecked)
{
    const Qt::CheckState eState = bChecked ? Qt::Checked : Qt::Unchecked;
    if (pItem->checkState(0) == eState)
        return;
    CUpdating guard(m_nUpdating);
    pItem->setCheckState(0, eState);
}

QTreeWidgetItem* CDlgLeft::MakeCardItem(CGsmCard* pCard)
{
    auto* pItem = new QTreeWidgetItem(QStringList(pCard->GetName()));
    pItem->setData(0, kRecordRole, QVariant::fromValue<void*>(pCard));
    pItem->setData(0, kIsCardRole, true);
    // Cards are renamed in place; messages take their label from the editor.
    pItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable |
                    Qt::ItemIsEditable);
    pItem->setCheckState(0, Qt::Unchecked);
    return pItem;
}

QTreeWidgetItem* CDlgLeft::MakePageItem(CGsmPage* pPage, const QString& strLabel)
{
    auto* pItem = new QTreeWidgetItem(QStringList(strLabel));
    pItem->setData(0, kRecordRole, QVariant::fromValue<void*>(pPage));
    pItem->setData(0, kIsCardRole, false);
    pItem->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    pItem->setCheckState(0, Qt::Unchecked);
    return pItem;
}

void CDlgLeft::Release()
{
    m_pUi->treeProject->clear();
}

void CDlgLeft::Rebuild()
{
    QTreeWidget* pTree = m_pUi->treeProject;
    // A tree that shows another project lets go of it first.
    Release();
    QTreeWidgetItem* pLastCard = nullptr;
    QTreeWidgetItem* pLastPage = nullptr;
    {
        CUpdating guard(m_nUpdating);
        for (CGsmCard* pCard : m_project.GetCardList())
        {
            Q_ASSERT(pCard);
            if (!pCard)
                continue;
            pLastCard = MakeCardItem(pCard);
            pTree->addTopLevelItem(pLastCard);
            SetItemChecked(pLastCard, pCard->IsChecked());
            for (CGsmPage* pPage : pCard->GetPageList())
            {
                Q_ASSERT(pPage);
                if (!pPage)
                    continue;
                pLastPage = MakePageItem(pPage, PageLabel(pPage));
                pLastCard->addChild(pLastPage);
                SetItemChecked(pLastPage, pPage->IsChecked());
            }
        }
    }
    if (pLastCard)
        pTree->setCurrentItem(pLastCard);
    if (pLastPage)
        pTree->setCurrentItem(pLastPage);
    UpdateActions();
}

QUndoStack* CDlgLeft::GetUndoStack() const
{
    return m_undo.GetStack();
}

void CDlgLeft::Push(QUndoCommand* pCommand)
{
    m_undo.Push(pCommand);
}

void CDlgLeft::AddCard()
{
    // Named now, for the place it takes at the end.
    Push(new CInsertCardCommand(m_undo, kStrAddCard,
                                std::make_unique<CGsmCard>(m_project.NewCardName()),
                                m_project.GetCardCount()));
}

void CDlgLeft::AddText()
{
    CGsmCard* pCard = CardOf(CardItemOf(m_pUi->treeProject->currentItem()));
    if (!pCard)
        return;
    Push(new CInsertPageCommand(m_undo, kStrAddText, std::make_unique<CGsmPage>(pCard),
                                pCard->GetPageCount()));
}

void CDlgLeft::DeleteItem()
{
    QTreeWidgetItem* pItem = m_pUi->treeProject->currentItem();
    if (!pItem)
        return;
    if (CGsmPage* pPage = PageOf(pItem))
    {
        Push(new CRemovePageCommand(m_undo, kStrDelete, pPage));
        return;
    }
    // The last card stays.
    CGsmCard* pCard = CardOf(pItem);
    if (pCard && m_project.GetCardCount() >= 2)
        Push(new CRemoveCardCommand(m_undo, kStrDelete, pCard));
}

void CDlgLeft::MoveUp()
{
    MoveSelected(-1);
}

void CDlgLeft::MoveDown()
{
    MoveSelected(+1);
}

void CDlgLeft::MoveSelected(int nStep)
{
    // Only a message moves, within its card. It moves in the card's own list
    // as well, with its label and its check box, so the tree, send, export
    // and the project file agree.
    CGsmPage* pPage = PageOf(m_pUi->treeProject->currentItem());
    CGsmCard* pCard = pPage ? pPage->GetCard() : nullptr;
    if (!pCard)
        return;
    const int nFrom = int(pCard->GetPageList().indexOf(pPage));
    const int nTo = nFrom + nStep;
    if (nFrom < 0 || nTo < 0 || nTo >= pCard->GetPageCount())
        return;
    Push(new CMovePageCommand(m_undo, nStep < 0 ? kStrMoveUp : kStrMoveDown, pPage, nFrom, nTo));
}

void CDlgLeft::Duplicate()
{
    QTreeWidgetItem* pItem = m_pUi->treeProject->currentItem();
    if (CGsmPage* pPage = PageOf(pItem))
    {
        CGsmCard* pCard = pPage->GetCard();
        const int nIndex = int(pCard->GetPageList().indexOf(pPage));
        if (nIndex < 0)
            return;
        // A new message of the card with the original's contents: named as
        // a new message, so the two can be told apart in the tree.
        std::unique_ptr<CGsmPage> pCopy = pPage->CloneInto(pCard);
        {
            CKxProject::CHoldChanges hold(m_project);
            pCopy->SetName(CGsmPage::NewName(pCard));
            if (!pCopy->GetCaption().isEmpty())
                pCopy->UpdateCaption();
        }
        Push(new CInsertPageCommand(m_undo, KX_STR_DUPLICATE, std::move(pCopy), nIndex + 1));
        return;
    }
    if (CGsmCard* pCard = CardOf(pItem))
    {
        const int nIndex = int(m_project.GetCardList().indexOf(pCard));
        if (nIndex >= 0)
            Push(new CInsertCardCommand(m_undo, KX_STR_DUPLICATE,
                                        pCard->Clone(m_project.NewCardName()), nIndex + 1));
    }
}

void CDlgLeft::Undo()
{
    if (isVisible())
        GetUndoStack()->undo();
}

void CDlgLeft::Redo()
{
    if (isVisible())
        GetUndoStack()->redo();
}

void CDlgLeft::SyncChildren(QTreeWidgetItem* pParent, const QList<void*>& records, bool bCards)
{
    // Nothing moved: the usual case for all the cards a step did not touch.
    const int nRecords = int(records.size());
    if (pParent->childCount() == nRecords)
    {
        int i = 0;
        while (i < nRecords && RecordOf(pParent->child(i)) == records[i])
            ++i;
        if (i == nRecords)
            return;
    }

    // Items of records that left go; the others are kept (with their labels)
    // and put in order; new records get a new item.
    const QSet<const void*> live(records.begin(), records.end());
    for (int i = pParent->childCount() - 1; i >= 0; --i)
        if (!live.contains(RecordOf(pParent->child(i))))
            delete pParent->takeChild(i);
    QHash<const void*, QTreeWidgetItem*> items;
    for (int i = 0; i < pParent->childCount(); ++i)
        items.insert(RecordOf(pParent->child(i)), pParent->child(i));
    for (int i = 0; i < nRecords; ++i)
    {
        if (RecordOf(pParent->child(i)) == records[i])
            continue;
        QTreeWidgetItem* pItem = items.value(records[i]);
        if (pItem)
        {
            pParent->takeChild(pParent->indexOfChild(pItem));
        }
        else if (bCards)
        {
            pItem = MakeCardItem(static_cast<CGsmCard*>(records[i]));
        }
        else
        {
            auto* pPage = static_cast<CGsmPage*>(records[i]);
            pItem = MakePageItem(pPage, PageLabel(pPage));
        }
        pParent->insertChild(i, pItem);
    }
}

void CDlgLeft::SyncWithModel(const void* pSelect)
{
    QTreeWidget* pTree = m_pUi->treeProject;
    {
        CUpdating guard(m_nUpdating);
        const QSignalBlocker blocker(pTree);
        QList<void*> cards;
        cards.reserve(m_project.GetCardCount());
        for (CGsmCard* pCard : m_project.GetCardList())
            cards.append(pCard);
        SyncChildren(pTree->invisibleRootItem(), cards, true);
        for (int i = 0; i < pTree->topLevelItemCount(); ++i)
        {
            QTreeWidgetItem* pCardItem = pTree->topLevelItem(i);
            CGsmCard* pCard = CardOf(pCardItem);
            QList<void*> pages;
            pages.reserve(pCard->GetPageCount());
            for (CGsmPage* pPage : pCard->GetPageList())
                pages.append(pPage);
            SyncChildren(pCardItem, pages, false);

            if (pCardItem->text(0) != pCard->GetName())
                pCardItem->setText(0, pCard->GetName());
            SetItemChecked(pCardItem, pCard->IsChecked());
            for (int j = 0; j < pCardItem->childCount(); ++j)
                SetItemChecked(pCardItem->child(j), PageOf(pCardItem->child(j))->IsChecked());
        }
        QTreeWidgetItem* pTarget = FindItem(pSelect);
        if (!pTarget)
            pTarget = pTree->currentItem();
        pTree->setCurrentItem(pTarget);
    }
    if (QTreeWidgetItem* pCurrent = pTree->currentItem())
        pTree->scrollToItem(pCurrent);
    OnCurrentItemChanged(pTree->currentItem());
}

void CDlgLeft::RefreshItemLabel()
{
    QTreeWidgetItem* pItem = m_pUi->treeProject->currentItem();
    CGsmPage* pPage = PageOf(pItem);
    Q_ASSERT(!pItem || pPage);
    if (!pPage)
        return;
    CUpdating guard(m_nUpdating);
    pItem->setText(0, PageLabel(pPage));
}

void CDlgLeft::OnCurrentItemChanged(QTreeWidgetItem* pCurrent)
{
    UpdateActions();
    if (!pCurrent)
    {
        // The tree lost its selection (its last item went): nothing may keep
        // showing a record that is about to go.
        emit treeSelected(NoSelection, nullptr, nullptr);
        return;
    }
    OpenCurrentCard();
    QTreeWidgetItem* pCardItem = CardItemOf(pCurrent);
    if (pCurrent->parent())
        emit treeSelected(MessageItem, CardOf(pCardItem), PageOf(pCurrent));
    else
        emit treeSelected(CardItem, CardOf(pCurrent), nullptr);
}

void CDlgLeft::OpenCurrentCard()
{
    if (m_bMouseHeld)
        return;
    QTreeWidget* pTree = m_pUi->treeProject;
    QTreeWidgetItem* pCardItem = CardItemOf(pTree->currentItem());
    if (!pCardItem)
        return;
    // One card open at a time: the selected item's card opens, the others
    // close.
    for (int i = 0; i < pTree->topLevelItemCount(); ++i)
    {
        QTreeWidgetItem* pTop = pTree->topLevelItem(i);
        pTop->setExpanded(pTop == pCardItem);
    }
}

void CDlgLeft::OnItemChanged(QTreeWidgetItem* pItem)
{
    if (m_nUpdating || !pItem)
        return;

    const bool bChecked = pItem->checkState(0) == Qt::Checked;
    const int nTick = bChecked ? KX_STR_TICK : KX_STR_UNTICK;
    if (CGsmPage* pPage = PageOf(pItem))
    {
        // A message's box changes that message only.
        if (bool(pPage->IsChecked()) != bChecked)
            Push(new CTickCommand(m_undo, nTick, pPage, bChecked));
        return;
    }

    CGsmCard* pCard = CardOf(pItem);
    if (!pCard)
        return;
    if (bool(pCard->IsChecked()) != bChecked)
    {
        // A card's box carries all its messages with it.
        Push(new CTickCommand(m_undo, nTick, pCard, bChecked));
        return;
    }

    // Not the box: the label was edited. Only card labels can be; an empty
    // name is taken as it is, a pasted control character is not (the
    // project file cannot keep it).
    QString strName = pItem->text(0);
    const QString strDropped = KxDropControlChars(&strName);
    if (!strDropped.isEmpty())
    {
        {
            CUpdating guard(m_nUpdating);
            pItem->setText(0, strName);
        }
        // Said once the editor has closed, not from inside its commit.
        const QString strNote =
            KxUiText(u"已从控制卡名称中删除控制字符 %1：项目文件不能保存它们。",
                     "Removed control characters %1 from the card name: a project file cannot "
                     "keep them.")
                .arg(KxDescribeChars(strDropped));
        QTimer::singleShot(0, this, [strNote]() { KxMessageBox(strNote, KxMsgIcon::Information); });
    }
    if (pCard->GetName() != strName)
        Push(new CRenameCardCommand(m_undo, KX_STR_RENAME, pCard, strName));
}

void CDlgLeft::CreateActions()
{
    QTreeWidget* pTree = m_pUi->treeProject;
    auto make = [&](const QString& strText, const QKeySequence& keys, void (CDlgLeft::*slot)())
    {
        auto* pAction = new QAction(strText, this);
        pAction->setShortcut(keys);
        // The keys act on the tree when it has the focus: Delete in a text
        // field elsewhere deletes text, not a card.
        pAction->setShortcutContext(Qt::WidgetShortcut);
        connect(pAction, &QAction::triggered, this, slot);
        pTree->addAction(pAction);
        return pAction;
    };
    m_pActAddCard = make(CKxStr(kStrAddCard).GetText(), QKeySequence(), &CDlgLeft::AddCard);
    m_pActAddText = make(CKxStr(kStrAddText).GetText(), QKeySequence(), &CDlgLeft::AddText);
    m_pActDelete =
        make(CKxStr(kStrDelete).GetText(), QKeySequence(Qt::Key_Delete), &CDlgLeft::DeleteItem);
    m_pActMoveUp =
        make(CKxStr(kStrMoveUp).GetText(), QKeySequence(Qt::CTRL | Qt::Key_Up), &CDlgLeft::MoveUp);
    m_pActMoveDown = make(CKxStr(kStrMoveDown).GetText(), QKeySequence(Qt::CTRL | Qt::Key_Down),
                          &CDlgLeft::MoveDown);
    m_pActDuplicate = make(KxLinkString(KX_STR_DUPLICATE), QKeySequence(Qt::CTRL | Qt::Key_D),
                           &CDlgLeft::Duplicate);
    m_pActUndo =
        make(KxLinkString(KX_STR_UNDO), QKeySequence(Qt::CTRL | Qt::Key_Z), &CDlgLeft::Undo);
    m_pActRedo = make(KxLinkString(KX_STR_REDO), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                      &CDlgLeft::Redo);
    // Undo and redo also answer while another control of the window has the
    // focus, as long as the tree is shown (an action added to a hidden
    // widget does not fire). A text field keeps the keys for its own text.
    m_pActUndo->setShortcutContext(Qt::WindowShortcut);
    m_pActRedo->setShortcutContext(Qt::WindowShortcut);

    m_pMenu = new QMenu(this);
    m_pMenu->setAccessibleName(pTree->accessibleName());
    m_pMenu->addAction(m_pActAddCard);
    m_pMenu->addAction(m_pActAddText);
    m_pMenu->addAction(m_pActDelete);
    m_pMenu->addSeparator();
    m_pMenu->addAction(m_pActMoveUp);
    m_pMenu->addAction(m_pActMoveDown);
    m_pMenu->addAction(m_pActDuplicate);
    m_pMenu->addSeparator();
    m_pMenu->addAction(m_pActUndo);
    m_pMenu->addAction(m_pActRedo);
    UpdateActions();
}

void CDlgLeft::UpdateActions()
{
    if (!m_pActUndo)
        return;
    QTreeWidgetItem* pItem = m_pUi->treeProject->currentItem();
    QTreeWidgetItem* pParent = pItem ? pItem->parent() : nullptr;
    const int nIndex = pParent ? pParent->indexOfChild(pItem) : -1;
    m_pActAddText->setEnabled(pItem != nullptr);
    m_pActDelete->setEnabled(pParent || (pItem && m_project.GetCardCount() >= 2));
    m_pActMoveUp->setEnabled(pParent && nIndex > 0);
    m_pActMoveDown->setEnabled(pParent && nIndex + 1 < pParent->childCount());
    m_pActDuplicate->setEnabled(pItem != nullptr);

    // The entries say which step they take back or do again.
    const QUndoStack* pStack = GetUndoStack();
    m_pActUndo->setEnabled(pStack->canUndo());
    m_pActUndo->setText(pStack->canUndo() ? KxLinkString(KX_STR_UNDO_STEP).arg(pStack->undoText())
                                          : KxLinkString(KX_STR_UNDO));
    m_pActRedo->setEnabled(pStack->canRedo());
    m_pActRedo->setText(pStack->canRedo() ? KxLinkString(KX_STR_REDO_STEP).arg(pStack->redoText())
                                          : KxLinkString(KX_STR_REDO));
}

void CDlgLeft::ShowContextMenu(bool bAtItem, const QPoint& ptGlobal)
{
    QTreeWidget* pTree = m_pUi->treeProject;
    QPoint pt = ptGlobal;
    if (bAtItem)
    {
        // From the keyboard: beside the selected item rather than wherever
        // the pointer happens to be.
        QRect rc;
        if (QTreeWidgetItem* pItem = pTree->currentItem())
            rc = pTree->visualItemRect(pItem);
        pt = pTree->viewport()->mapToGlobal(rc.isValid() ? rc.bottomLeft() : QPoint(0, 0));
    }
    UpdateActions();
    m_pMenu->popup(pt);
    // From the keyboard the first entry is highlighted, so the arrow keys
    // and Enter work at once and a screen reader names where the user is.
    if (bAtItem)
        KxHighlightFirstEntry(m_pMenu);
}

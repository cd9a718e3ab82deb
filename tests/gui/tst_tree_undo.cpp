// The project tree's undo and redo, duplicate, its keys and its context menu:
// every edit comes undone and redone exactly (the project file before and
// after, the same records in the same places), the tree shows the project as
// it is after each step, and each step marks the project changed.
#include "DivObj.h"
#include "DlgLeft.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxProject.h"
#include "ProjectFile.h"
#include "tst_tree_cards.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(CGsmCard*)
Q_DECLARE_METATYPE(CGsmPage*)

namespace
{
// Three cards: the first with three messages, the second unticked with two
// zones and two messages of which one is ticked, the third without messages.
void MakeProject(CKxProject& project)
{
    CGsmCard* pCard1 = AddCard(project, 3);
    pCard1->GetPageList()[1]->SetChecked(0);
    CGsmCard* pCard2 = AddCard(project, 2);
    pCard2->SetChecked(0);
    pCard2->GetPageList()[0]->SetChecked(0);
    pCard2->SetWidth(128);
    auto* pZone = new CDivObj;
    pCard2->AddZone(pZone);
    pZone->SetX(64);
    AddCard(project, 0);
}

// The project's records in order, to tell that undo brings back the same
// ones rather than look-alikes.
QList<const void*> Records(const CKxProject& project)
{
    QList<const void*> records;
    for (const CGsmCard* pCard : project.GetCardList())
    {
        records << pCard;
        for (const CGsmPage* pPage : pCard->GetPageList())
            records << pPage;
        for (const CDivObj* pZone : pCard->GetZoneList())
            records << pZone;
    }
    return records;
}

enum Action
{
    AddCardAction,
    AddTextAction,
    DeleteMessage,
    DeleteCard,
    MoveUpAction,
    MoveDownAction,
    Rename,
    TickCard,
    UntickMessage,
    DuplicateCard,
    DuplicateMessage
};
} // namespace

Q_DECLARE_METATYPE(Action)

class TestTreeUndo : public QObject
{
    Q_OBJECT

    CKxProject m_project;
    std::unique_ptr<QWidget> m_pWindow;
    CDlgLeft* m_pLeft = nullptr;
    QPushButton* m_pButton = nullptr;
    QLineEdit* m_pEdit = nullptr;

    QTreeWidget* Tree() const { return m_pLeft->GetTree(); }
    QTreeWidgetItem* CardItem(int n) const { return Tree()->topLevelItem(n); }
    QUndoStack* Stack() const { return m_pLeft->GetUndoStack(); }

    // The tree in a window with other controls, as in the main window.
    void Open()
    {
        m_pWindow = std::make_unique<QWidget>();
        auto* pLayout = new QVBoxLayout(m_pWindow.get());
        m_pLeft = new CDlgLeft(m_project, m_pWindow.get());
        m_pButton = new QPushButton(QStringLiteral("button"), m_pWindow.get());
        m_pEdit = new QLineEdit(m_pWindow.get());
        pLayout->addWidget(m_pLeft);
        pLayout->addWidget(m_pButton);
        pLayout->addWidget(m_pEdit);
        m_pWindow->show();
        m_pWindow->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pWindow.get()));
        m_pLeft->Rebuild();
        Tree()->setFocus();
    }

    void Select(const void* pRecord)
    {
        QTreeWidgetItem* pItem = m_pLeft->FindItem(pRecord);
        QVERIFY(pItem);
        Tree()->setCurrentItem(pItem);
    }

    void Key(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Tree(), Qt::Key(nKey), modifiers);
    }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }

    // The tree shows exactly the card list: same records in the same order,
    // card labels, and every box as its record's tick.
    void VerifyTreeMirrorsProject()
    {
        QCOMPARE(Tree()->topLevelItemCount(), m_project.GetCardCount());
        for (int i = 0; i < m_project.GetCardCount(); ++i)
        {
            const CGsmCard* pCard = m_project.GetCardList()[i];
            QTreeWidgetItem* pItem = CardItem(i);
            QCOMPARE(m_pLeft->FindItem(pCard), pItem);
            QCOMPARE(pItem->text(0), pCard->GetName());
            QCOMPARE(pItem->checkState(0) == Qt::Checked, bool(pCard->IsChecked()));
            QCOMPARE(pItem->childCount(), pCard->GetPageCount());
            for (int j = 0; j < pCard->GetPageCount(); ++j)
            {
                const CGsmPage* pPage = pCard->GetPageList()[j];
                QCOMPARE(m_pLeft->FindItem(pPage), pItem->child(j));
                QCOMPARE(pItem->child(j)->checkState(0) == Qt::Checked, bool(pPage->IsChecked()));
                QVERIFY(!pItem->child(j)->text(0).isEmpty());
            }
        }
    }

    // Carries out one tree action the way a user would.
    void Perform(Action eAction)
    {
        CGsmCard* pCard1 = m_project.GetCardList()[0];
        CGsmCard* pCard2 = m_project.GetCardList()[1];
        switch (eAction)
        {
        case AddCardAction:
            m_pLeft->AddCard(); // the toolbar's button
            break;
        case AddTextAction:
            Select(pCard2->GetPageList()[0]);
            m_pLeft->AddText();
            break;
        case DeleteMessage:
            Select(pCard1->GetPageList()[1]);
            Key(Qt::Key_Delete);
            break;
        case DeleteCard:
            Select(pCard2);
            Key(Qt::Key_Delete);
            break;
        case MoveUpAction:
            Select(pCard1->GetPageList()[2]);
            Key(Qt::Key_Up, Qt::ControlModifier);
            break;
        case MoveDownAction:
            Select(pCard1->GetPageList()[0]);
            Key(Qt::Key_Down, Qt::ControlModifier);
            break;
        case Rename:
        {
            Select(pCard2);
            Key(Qt::Key_F2);
            auto* pEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(pEditor);
            pEditor->setText(QStringLiteral("大门屏"));
            QTest::keyClick(pEditor, Qt::Key_Return);
            QCoreApplication::processEvents();
            break;
        }
        case TickCard:
            Select(pCard2);
            Key(Qt::Key_Space);
            break;
        case UntickMessage:
            Select(pCard1->GetPageList()[0]);
            Key(Qt::Key_Space);
            break;
        case DuplicateCard:
            Select(pCard2);
            Key(Qt::Key_D, Qt::ControlModifier);
            break;
        case DuplicateMessage:
            Select(pCard1->GetPageList()[1]);
            Key(Qt::Key_D, Qt::ControlModifier);
            break;
        }
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<CGsmCard*>();
        qRegisterMetaType<CGsmPage*>();
    }
    void init() { m_project.RemoveAllCards(); }
    void cleanup()
    {
        m_pWindow.reset();
        m_project.RemoveAllCards();
        QCOMPARE(m_project.GetCardCount(), 0);
    }

    void undoAndRedoEveryAction_data()
    {
        QTest::addColumn<Action>("eAction");
        QTest::newRow("add card") << AddCardAction;
        QTest::newRow("add text") << AddTextAction;
        QTest::newRow("delete message (Delete)") << DeleteMessage;
        QTest::newRow("delete card (Delete)") << DeleteCard;
        QTest::newRow("move up (Ctrl+Up)") << MoveUpAction;
        QTest::newRow("move down (Ctrl+Down)") << MoveDownAction;
        QTest::newRow("rename (F2)") << Rename;
        QTest::newRow("tick a card (space)") << TickCard;
        QTest::newRow("untick a message (space)") << UntickMessage;
        QTest::newRow("duplicate card (Ctrl+D)") << DuplicateCard;
        QTest::newRow("duplicate message (Ctrl+D)") << DuplicateMessage;
    }
    void undoAndRedoEveryAction()
    {
        QFETCH(Action, eAction);
        MakeProject(m_project);
        Open();
        CKxProject& project = m_project;
        const QByteArray before = ProjectToBytes(m_project);
        const QList<const void*> recordsBefore = Records(m_project);
        project.SetModified(false);
        QSignalSpy changed(&project, &CKxProject::changed);

        Perform(eAction);
        const QByteArray after = ProjectToBytes(m_project);
        const QList<const void*> recordsAfter = Records(m_project);
        QVERIFY(after != before);
        QVERIFY(project.IsModified());
        QVERIFY(!changed.isEmpty());
        QCOMPARE(Stack()->count(), 1);
        VerifyTreeMirrorsProject();

        // Ctrl+Z brings back the project as it was, with the same records.
        for (int nRound = 0; nRound < 2; ++nRound)
        {
            project.SetModified(false);
            changed.clear();
            Undo();
            QCOMPARE(ProjectToBytes(m_project), before);
            QCOMPARE(Records(m_project), recordsBefore);
            QVERIFY(project.IsModified());
            QVERIFY(!changed.isEmpty());
            VerifyTreeMirrorsProject();

            // Ctrl+Shift+Z does it again, to the same records.
            project.SetModified(false);
            Redo();
            QCOMPARE(ProjectToBytes(m_project), after);
            QCOMPARE(Records(m_project), recordsAfter);
            QVERIFY(project.IsModified());
            VerifyTreeMirrorsProject();
        }
    }

    void deletedCardComesBackInPlace()
    {
        MakeProject(m_project);
        CGsmCard* pCard = m_project.GetCardList()[1];
        const QList<CGsmPage*> pages = pCard->GetPageList();
        Open();
        Select(pCard);
        m_project.SetCurCard(pCard);
        QList<CGsmCard*> reported;
        connect(m_pLeft, &CDlgLeft::treeSelected, this,
                [&](int, CGsmCard* pReported, CGsmPage*)
                {
                    // Never a card that is out of the project.
                    QVERIFY(!pReported || m_project.GetCardList().contains(pReported));
                    reported << pReported;
                });

        Key(Qt::Key_Delete);
        QVERIFY(!m_project.GetCardList().contains(pCard));
        QVERIFY(m_project.GetCurCard() != pCard);
        QCOMPARE(Tree()->topLevelItemCount(), 2);
        QVERIFY(!m_pLeft->FindItem(pCard));
        // The card that took its place is selected.
        QCOMPARE(m_pLeft->GetSelectedCard(), m_project.GetCardList()[1]);
        QCOMPARE(reported.last(), m_project.GetCardList()[1]);

        Undo();
        QCOMPARE(m_project.GetCardList().indexOf(pCard), 1);
        QCOMPARE(pCard->GetPageList(), pages);
        QCOMPARE(pCard->GetZoneCount(), 2);
        QCOMPARE(pCard->IsChecked(), 0);
        QCOMPARE(pages[0]->IsChecked(), 0);
        QCOMPARE(pages[1]->IsChecked(), 1);
        QCOMPARE(CardItem(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(CardItem(1)->child(0)->checkState(0), Qt::Unchecked);
        QCOMPARE(CardItem(1)->child(1)->checkState(0), Qt::Checked);
        QCOMPARE(CardItem(1)->child(1)->text(0), pages[1]->GetCaption());
        QCOMPARE(m_pLeft->GetSelectedCard(), pCard);
        QCOMPARE(reported.last(), pCard);
        QVERIFY(CardItem(1)->isExpanded());

        // The last card is never deleted, so there is nothing to undo.
        m_project.RemoveAllCards();
        AddCard(m_project, 1);
        m_pLeft->Rebuild();
        Select(m_project.GetCardList()[0]);
        Key(Qt::Key_Delete);
        QCOMPARE(m_project.GetCardCount(), 1);
        QCOMPARE(Stack()->count(), 0);
    }

    void duplicateCard()
    {
        MakeProject(m_project);
        CGsmCard* pCard = m_project.GetCardList()[1];
        Open();
        Select(pCard);
        Key(Qt::Key_D, Qt::ControlModifier);

        // Right after the original, named as a new card, with everything else.
        QCOMPARE(m_project.GetCardCount(), 4);
        CGsmCard* pCopy = m_project.GetCardList()[2];
        QCOMPARE(pCopy->GetName(), QStringLiteral("控制卡4"));
        QCOMPARE(pCopy->GetWidth(), 128);
        QCOMPARE(pCopy->GetZoneCount(), 2);
        QCOMPARE(pCopy->GetZoneList()[1]->GetX(), 64);
        QCOMPARE(pCopy->IsChecked(), 0);
        QCOMPARE(pCopy->GetPageCount(), 2);
        for (int i = 0; i < 2; ++i)
        {
            CGsmPage* pOriginal = pCard->GetPageList()[i];
            CGsmPage* pPage = pCopy->GetPageList()[i];
            QVERIFY(pPage != pOriginal);
            QCOMPARE(pPage->GetCard(), pCopy);
            QCOMPARE(pPage->GetCaption(), pOriginal->GetCaption());
            QCOMPARE(pPage->IsChecked(), pOriginal->IsChecked());
            QCOMPARE(CardItem(2)->child(i)->text(0), CardItem(1)->child(i)->text(0));
        }
        QCOMPARE(CardItem(2)->text(0), pCopy->GetName());
        QCOMPARE(m_pLeft->GetSelectedCard(), pCopy);
        QCOMPARE(m_pLeft->GetSelectionKind(), int(CDlgLeft::CardItem));
        QCOMPARE(Stack()->undoText(), QStringLiteral("创建副本"));

        // Undone, the original is selected again.
        Undo();
        QCOMPARE(m_project.GetCardCount(), 3);
        QCOMPARE(m_pLeft->GetSelectedCard(), pCard);
    }

    void duplicateMessage()
    {
        MakeProject(m_project);
        CGsmCard* pCard = m_project.GetCardList()[0];
        CGsmPage* pPage = pCard->GetPageList()[1];
        pPage->SetType(2);
        pPage->SetEffect(7);
        Open();
        Select(pPage);
        Key(Qt::Key_D, Qt::ControlModifier);

        // Right after the original on the same card, named as a new message.
        QCOMPARE(pCard->GetPageCount(), 4);
        CGsmPage* pCopy = pCard->GetPageList()[2];
        QVERIFY(pCopy != pPage);
        QCOMPARE(pCopy->GetCard(), pCard);
        QCOMPARE(pCopy->GetName(), QStringLiteral("文本4"));
        QCOMPARE(pCopy->GetCaption(), QStringLiteral("文本4(内容1)"));
        QCOMPARE(pCopy->GetContent(), pPage->GetContent());
        QCOMPARE(pCopy->GetType(), 2);
        QCOMPARE(pCopy->GetEffect(), 7);
        QCOMPARE(pCopy->IsChecked(), 0);
        QCOMPARE(CardItem(0)->child(2)->text(0), pCopy->GetCaption());
        QCOMPARE(CardItem(0)->child(2)->checkState(0), Qt::Unchecked);
        QCOMPARE(m_pLeft->GetSelectedPage(), pCopy);

        Undo();
        QCOMPARE(pCard->GetPageCount(), 3);
        QCOMPARE(m_pLeft->GetSelectedPage(), pPage);
    }

    // A card's box carries its messages; undo gives each its own tick back.
    void untickedCardComesBackWithMixedTicks()
    {
        MakeProject(m_project);
        CGsmCard* pCard = m_project.GetCardList()[0]; // messages ticked, unticked, ticked
        Open();
        Select(pCard);
        Key(Qt::Key_Space);
        QCOMPARE(pCard->IsChecked(), 0);
        for (CGsmPage* pPage : pCard->GetPageList())
            QCOMPARE(pPage->IsChecked(), 0);
        Undo();
        QCOMPARE(pCard->IsChecked(), 1);
        QCOMPARE(pCard->GetPageList()[0]->IsChecked(), 1);
        QCOMPARE(pCard->GetPageList()[1]->IsChecked(), 0);
        QCOMPARE(pCard->GetPageList()[2]->IsChecked(), 1);
        QCOMPARE(CardItem(0)->child(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(CardItem(0)->child(2)->checkState(0), Qt::Checked);
    }

    // Several steps back and forth, and a new step drops what was undone.
    void historyInOrder()
    {
        MakeProject(m_project);
        Open();
        const QByteArray start = ProjectToBytes(m_project);
        Select(m_project.GetCardList()[0]->GetPageList()[0]);
        Key(Qt::Key_Down, Qt::ControlModifier);
        Key(Qt::Key_Down, Qt::ControlModifier);
        Key(Qt::Key_D, Qt::ControlModifier);
        Key(Qt::Key_Delete);
        m_pLeft->AddCard();
        QCOMPARE(Stack()->count(), 5);
        const QByteArray end = ProjectToBytes(m_project);
        for (int i = 0; i < 5; ++i)
            Undo();
        QCOMPARE(ProjectToBytes(m_project), start);
        Undo(); // nothing left: nothing happens
        QCOMPARE(ProjectToBytes(m_project), start);
        for (int i = 0; i < 5; ++i)
            Redo();
        QCOMPARE(ProjectToBytes(m_project), end);
        VerifyTreeMirrorsProject();

        Undo();
        Undo();
        m_pLeft->AddCard();
        QVERIFY(!Stack()->canRedo());
        QCOMPARE(Stack()->count(), 4);
        VerifyTreeMirrorsProject();
    }

    // Undo and redo answer wherever the focus is in the window, except in a
    // text field (its own text's undo) and while the tree is hidden.
    void keysReachTheTreeFromTheWindow()
    {
        MakeProject(m_project);
        Open();
        m_pLeft->AddCard();
        QCOMPARE(m_project.GetCardCount(), 4);

        m_pButton->setFocus();
        QTest::keyClick(m_pButton, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_project.GetCardCount(), 3);
        QTest::keyClick(m_pButton, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_project.GetCardCount(), 4);

        m_pEdit->setFocus();
        QTest::keyClicks(m_pEdit, QStringLiteral("abc"));
        QTest::keyClick(m_pEdit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_project.GetCardCount(), 4);
        QCOMPARE(m_pEdit->text(), QString());

        // Keys of the tree's own edits need the tree's focus: Delete in the
        // text field is the field's.
        m_pEdit->setText(QStringLiteral("abc"));
        m_pEdit->setCursorPosition(0);
        QTest::keyClick(m_pEdit, Qt::Key_Delete);
        QCOMPARE(m_project.GetCardCount(), 4);
        QCOMPARE(m_pEdit->text(), QStringLiteral("bc"));

        m_pLeft->hide();
        m_pButton->setFocus();
        QTest::keyClick(m_pButton, Qt::Key_Z, Qt::ControlModifier);
        m_pLeft->Undo(); // a menu elsewhere is refused as well
        QCOMPARE(m_project.GetCardCount(), 4);
        m_pLeft->show();
        m_pLeft->Undo();
        QCOMPARE(m_project.GetCardCount(), 3);
    }

    void contextMenu_data()
    {
        QTest::addColumn<bool>("bShiftF10");
        QTest::newRow("Menu key") << false;
        QTest::newRow("Shift+F10") << true;
    }
    void contextMenu()
    {
        QFETCH(bool, bShiftF10);
        MakeProject(m_project);
        Open();
        CGsmPage* pPage = m_project.GetCardList()[0]->GetPageList()[2];
        Select(pPage);
        if (bShiftF10)
        {
            Key(Qt::Key_F10, Qt::ShiftModifier);
        }
        else
        {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
            QApplication::sendEvent(Tree(), &event);
        }
        QMenu* pMenu = m_pLeft->GetContextMenu();
        QTRY_VERIFY(pMenu->isVisible());
        // Beside the selected item.
        const QRect rcItem = Tree()->visualItemRect(m_pLeft->FindItem(pPage));
        QCOMPARE(pMenu->pos(), Tree()->viewport()->mapToGlobal(rcItem.bottomLeft()));

        QStringList texts;
        QStringList enabled;
        for (QAction* pAction : pMenu->actions())
        {
            if (pAction->isSeparator())
                continue;
            texts << pAction->text();
            if (pAction->isEnabled())
                enabled << pAction->text();
        }
        QCOMPARE(texts, (QStringList{QStringLiteral("添加卡"), QStringLiteral("添加文本"),
                                     QStringLiteral("删除"), QStringLiteral("上移"),
                                     QStringLiteral("下移"), QStringLiteral("创建副本"),
                                     QStringLiteral("撤销"), QStringLiteral("重做")}));
        // The last message cannot move down; nothing to undo or redo yet.
        QCOMPARE(enabled, (QStringList{QStringLiteral("添加卡"), QStringLiteral("添加文本"),
                                       QStringLiteral("删除"), QStringLiteral("上移"),
                                       QStringLiteral("创建副本")}));

        // Opened from the keyboard, the first entry is highlighted at once;
        // "上移" is the fourth.
        QCOMPARE(pMenu->activeAction(), pMenu->actions().first());
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(pMenu, Qt::Key_Down);
        QTest::keyClick(pMenu, Qt::Key_Return);
        QTRY_VERIFY(!pMenu->isVisible());
        QCOMPARE(m_project.GetCardList()[0]->GetPageList()[1], pPage);
        QCOMPARE(m_pLeft->GetSelectedPage(), pPage);

        // The undo entry names the step it takes back.
        QCOMPARE(m_pLeft->GetUndoAction()->text(), QStringLiteral("撤销“上移”"));
        QVERIFY(m_pLeft->GetUndoAction()->isEnabled());
        m_pLeft->GetUndoAction()->trigger();
        QCOMPARE(m_project.GetCardList()[0]->GetPageList()[2], pPage);
        QCOMPARE(m_pLeft->GetRedoAction()->text(), QStringLiteral("重做“上移”"));
    }

    // A right click picks the row it is on and opens the menu for it.
    void rightClickMenu()
    {
        MakeProject(m_project);
        Open();
        CGsmCard* pCard = m_project.GetCardList()[0]; // closed: the fill opened the second
        QTreeWidgetItem* pItem = m_pLeft->FindItem(pCard);
        QVERIFY(!pItem->isExpanded());
        const QPoint pt = Tree()->visualItemRect(pItem).center();
        QTest::mousePress(Tree()->viewport(), Qt::RightButton, {}, pt);
        // The platform follows the press with the menu request; the release
        // then goes to the menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pt, Tree()->viewport()->mapToGlobal(pt));
        QApplication::sendEvent(Tree()->viewport(), &event);
        QMenu* pMenu = m_pLeft->GetContextMenu();
        QTRY_VERIFY(pMenu->isVisible());
        QCOMPARE(m_pLeft->GetSelectedCard(), pCard);
        QVERIFY(pItem->isExpanded());

        // A card does not move; it can be copied.
        QAction* pDuplicate = m_pLeft->GetDuplicateAction();
        for (QAction* pAction : pMenu->actions())
            if (pAction->text() == QStringLiteral("上移") ||
                pAction->text() == QStringLiteral("下移"))
                QVERIFY(!pAction->isEnabled());
        QVERIFY(pDuplicate->isEnabled());
        QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pDuplicate).center());
        QTRY_VERIFY(!pMenu->isVisible());
        QCOMPARE(m_project.GetCardCount(), 4);
        QCOMPARE(m_pLeft->GetSelectedCard(), m_project.GetCardList()[1]);
        QVERIFY(CardItem(1)->isExpanded() && !CardItem(0)->isExpanded());
    }

    // A language switch makes a new tree panel: the history stays. Another
    // project (every card destroyed) takes it away.
    void historyOutlivesThePanelNotTheProject()
    {
        MakeProject(m_project);
        Open();
        Select(m_project.GetCardList()[1]);
        Key(Qt::Key_Delete);
        QCOMPARE(m_project.GetCardCount(), 2);

        m_pWindow.reset();
        Open();
        Undo();
        QCOMPARE(m_project.GetCardCount(), 3);
        VerifyTreeMirrorsProject();
        Redo();
        QCOMPARE(Stack()->count(), 1);

        // The removed card is held by the step; the new project frees it.
        m_project.RemoveAllCards();
        QCOMPARE(Stack()->count(), 0);
        AddCard(m_project, 2);
        m_pLeft->Rebuild();
        VerifyTreeMirrorsProject();
        QCOMPARE(m_pLeft->GetSelectedPage(), m_project.GetCardList()[0]->GetPageList()[1]);
    }
};

QTEST_MAIN(TestTreeUndo)
#include "tst_tree_undo.moc"

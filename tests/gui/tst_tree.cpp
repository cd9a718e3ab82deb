// The project tree on its own: filling, the structural edits and what they do
// to the card list, check boxes by mouse and keyboard, renaming and the
// message number base.
#include "DialogTexts.h"
#include "DlgLeft.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxLinkEnv.h"
#include "KxMsgBox.h"
#include "KxProject.h"
#include "tst_tree_cards.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(CGsmCard*)
Q_DECLARE_METATYPE(CGsmPage*)

namespace
{
QStringList Labels(const QTreeWidgetItem* pCardItem)
{
    QStringList labels;
    for (int i = 0; i < pCardItem->childCount(); ++i)
        labels << pCardItem->child(i)->text(0);
    return labels;
}
} // namespace

class TestTree : public QObject
{
    Q_OBJECT

    CKxProject m_project;
    std::unique_ptr<CDlgLeft> m_pLeft;

    QTreeWidget* Tree() const { return m_pLeft->GetTree(); }
    QTreeWidgetItem* CardItem(int n) const { return Tree()->topLevelItem(n); }

    void Open()
    {
        m_pLeft = std::make_unique<CDlgLeft>(m_project, nullptr);
        m_pLeft->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pLeft.get()));
        m_pLeft->Rebuild();
    }

    // Where the user clicks to toggle an item's box.
    QPoint CheckBoxPos(QTreeWidgetItem* pItem) const
    {
        Tree()->scrollToItem(pItem);
        QStyleOptionViewItem opt;
        opt.initFrom(Tree()->viewport());
        opt.rect = Tree()->visualItemRect(pItem);
        opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        opt.text = pItem->text(0);
        return Tree()
            ->style()
            ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, Tree())
            .center();
    }
    void ClickBox(QTreeWidgetItem* pItem)
    {
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, CheckBoxPos(pItem));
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
        m_pLeft.reset();
        m_project.RemoveAllCards();
    }

    void fillMirrorsTheProject()
    {
        CGsmCard* pCard1 = AddCard(m_project, 2);
        CGsmCard* pCard2 = AddCard(m_project, 0);
        pCard1->GetPageList()[1]->SetChecked(0);
        pCard2->SetChecked(0);
        Open();

        QCOMPARE(Tree()->topLevelItemCount(), 2);
        QCOMPARE(CardItem(0)->text(0), QStringLiteral("卡1"));
        QCOMPARE(Labels(CardItem(0)),
                 (QStringList{QStringLiteral("文本1(内容0)"), QStringLiteral("文本2(内容1)")}));
        QCOMPARE(CardItem(0)->child(0)->checkState(0), Qt::Checked);
        QCOMPARE(CardItem(0)->child(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(CardItem(1)->checkState(0), Qt::Unchecked);
        // The last message of the last card that has messages ends selected,
        // although a later card has none.
        QCOMPARE(m_pLeft->GetSelectionKind(), int(CDlgLeft::MessageItem));
        QCOMPARE(m_pLeft->GetSelectedPage(), pCard1->GetPageList()[1]);
    }

    // A message without a caption (a file that stores none, a message with
    // no text) shows its name, and showing it changes nothing in the project.
    void messageWithoutCaptionShowsItsName()
    {
        CGsmCard* pCard = AddCard(m_project, 1);
        CGsmPage* pPage = pCard->GetPageList()[0];
        pPage->SetCaption(QString());
        m_project.SetModified(false);
        Open();
        QCOMPARE(Labels(CardItem(0)), QStringList{pPage->GetName()});
        QVERIFY(pPage->GetCaption().isEmpty());
        QVERIFY(!m_project.IsModified());

        pPage->SetContent(QString());
        pPage->UpdateCaption();
        m_pLeft->RefreshItemLabel();
        QCOMPARE(Labels(CardItem(0)), QStringList{pPage->GetName()});
    }

    void fillWithoutMessagesSelectsLastCard()
    {
        AddCard(m_project, 0);
        CGsmCard* pLast = AddCard(m_project, 0);
        Open();
        QCOMPARE(m_pLeft->GetSelectionKind(), int(CDlgLeft::CardItem));
        QCOMPARE(m_pLeft->GetSelectedCard(), pLast);
    }

    void addCardAndMessage()
    {
        CGsmCard* pCard1 = AddCard(m_project, 1);
        AddCard(m_project, 0);
        Open();
        QSignalSpy spy(m_pLeft.get(), &CDlgLeft::treeSelected);

        m_pLeft->AddCard();
        QCOMPARE(m_project.GetCardCount(), 3);
        CGsmCard* pNew = m_project.GetCardList().last();
        QCOMPARE(CardItem(2)->text(0), pNew->GetName());
        QCOMPARE(CardItem(2)->checkState(0), Qt::Checked);
        QCOMPARE(m_pLeft->GetSelectedCard(), pNew);
        QVERIFY(!spy.isEmpty());
        QCOMPARE(spy.last().at(0).toInt(), int(CDlgLeft::CardItem));

        // With a message selected, the new message goes to that message's
        // card, at the end, labelled with its name.
        Tree()->setCurrentItem(CardItem(0)->child(0));
        m_pLeft->AddText();
        QCOMPARE(pCard1->GetPageCount(), 2);
        CGsmPage* pPage = pCard1->GetPageList().last();
        QCOMPARE(CardItem(0)->child(1)->text(0), pPage->GetName());
        QCOMPARE(CardItem(0)->child(1)->checkState(0), Qt::Checked);
        QCOMPARE(m_pLeft->GetSelectedPage(), pPage);
        QCOMPARE(spy.last().at(0).toInt(), int(CDlgLeft::MessageItem));
        QCOMPARE(spy.last().at(1).value<CGsmCard*>(), pCard1);
    }

    void addMessageNeedsSelection()
    {
        Open(); // an empty project: no card, no selection
        m_pLeft->AddText();
        QCOMPARE(Tree()->topLevelItemCount(), 0);
    }

    void deleteItems()
    {
        CGsmCard* pCard1 = AddCard(m_project, 2);
        CGsmCard* pCard2 = AddCard(m_project, 3);
        Open();
        // Every report names a record that still exists.
        QList<CGsmCard*> reported;
        connect(m_pLeft.get(), &CDlgLeft::treeSelected, this,
                [&](int, CGsmCard* pCard, CGsmPage*)
                {
                    if (pCard)
                        QVERIFY(m_project.GetCardList().contains(pCard));
                    reported << pCard;
                });

        CGsmPage* pKept = pCard1->GetPageList()[1];
        Tree()->setCurrentItem(CardItem(0)->child(0));
        m_pLeft->DeleteItem();
        QCOMPARE(pCard1->GetPageCount(), 1);
        QCOMPARE(pCard1->GetPageList()[0], pKept);
        QCOMPARE(CardItem(0)->childCount(), 1);

        // A card goes with all its messages; the tree selects another item
        // first.
        Tree()->setCurrentItem(CardItem(1));
        reported.clear();
        m_pLeft->DeleteItem();
        QCOMPARE(m_project.GetCardList(), QList<CGsmCard*>{pCard1});
        QCOMPARE(Tree()->topLevelItemCount(), 1);
        QVERIFY(!reported.isEmpty());
        QVERIFY(!reported.contains(pCard2));

        // The last card stays.
        Tree()->setCurrentItem(CardItem(0));
        m_pLeft->DeleteItem();
        QCOMPARE(m_project.GetCardCount(), 1);
        QCOMPARE(Tree()->topLevelItemCount(), 1);
    }

    void moveUpAndDown()
    {
        CGsmCard* pCard = AddCard(m_project, 3);
        Open();
        const QList<CGsmPage*> before = pCard->GetPageList();
        before[0]->SetChecked(0);
        m_pLeft.reset();
        Open();
        const QStringList labels = Labels(CardItem(0));

        // The first message moves down: list, label and box go with it.
        Tree()->setCurrentItem(CardItem(0)->child(0));
        m_pLeft->MoveDown();
        QCOMPARE(pCard->GetPageList(), (QList<CGsmPage*>{before[1], before[0], before[2]}));
        QCOMPARE(Labels(CardItem(0)), (QStringList{labels[1], labels[0], labels[2]}));
        QCOMPARE(CardItem(0)->child(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(CardItem(0)->child(0)->checkState(0), Qt::Checked);
        QCOMPARE(m_pLeft->GetSelectedPage(), before[0]);

        m_pLeft->MoveUp();
        QCOMPARE(pCard->GetPageList(), before);
        QCOMPARE(Labels(CardItem(0)), labels);

        // At the ends, and with a card selected, nothing moves.
        m_pLeft->MoveUp();
        QCOMPARE(pCard->GetPageList(), before);
        Tree()->setCurrentItem(CardItem(0)->child(2));
        m_pLeft->MoveDown();
        QCOMPARE(pCard->GetPageList(), before);
        Tree()->setCurrentItem(CardItem(0));
        m_pLeft->MoveDown();
        m_pLeft->MoveUp();
        QCOMPARE(pCard->GetPageList(), before);
    }

    // Ctrl+Up and Ctrl+Down where nothing can move leave the selection where
    // it is: the tree must not take the keys as a move of the cursor.
    void moveKeysAtTheEnds_data()
    {
        QTest::addColumn<int>("nKey");
        QTest::addColumn<int>("nSelected"); // a message of the card, or -1 for the card
        QTest::newRow("up on the first message") << int(Qt::Key_Up) << 0;
        QTest::newRow("down on the last message") << int(Qt::Key_Down) << 1;
        QTest::newRow("up on a card") << int(Qt::Key_Up) << -1;
        QTest::newRow("down on a card") << int(Qt::Key_Down) << -1;
    }
    void moveKeysAtTheEnds()
    {
        QFETCH(int, nKey);
        QFETCH(int, nSelected);
        AddCard(m_project, 2);
        CGsmCard* pCard = AddCard(m_project, 2);
        Open();
        const QList<CGsmPage*> before = pCard->GetPageList();
        QTreeWidgetItem* pItem = nSelected < 0 ? CardItem(1) : CardItem(1)->child(nSelected);
        Tree()->setCurrentItem(pItem);
        Tree()->setFocus();
        QApplication::setActiveWindow(m_pLeft.get());
        QTest::keyClick(Tree(), Qt::Key(nKey), Qt::ControlModifier);
        QCOMPARE(Tree()->currentItem(), pItem);
        QCOMPARE(pCard->GetPageList(), before);
    }

    // Rows of Latin and of Chinese text stand equally tall.
    void rowsOfOneHeight()
    {
        CGsmCard* pCard = AddCard(m_project, 1);
        pCard->SetName(QStringLiteral("Ax"));
        AddCard(m_project, 1)->SetName(QStringLiteral("东门"));
        Open();
        Tree()->expandAll();
        QList<int> heights;
        for (QTreeWidgetItem* pItem : {CardItem(0), CardItem(0)->child(0), CardItem(1)})
            heights << Tree()->visualItemRect(pItem).height();
        QCOMPARE(heights, QList<int>(3, heights.first()));
    }

    void cardBoxCarriesItsMessages_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("click") << false;
        QTest::newRow("space bar") << true;
    }
    void cardBoxCarriesItsMessages()
    {
        QFETCH(bool, keyboard);
        CGsmCard* pCard = AddCard(m_project, 2);
        AddCard(m_project, 1);
        Open();
        QTreeWidgetItem* pCardItem = CardItem(0);
        auto toggle = [&](QTreeWidgetItem* pItem)
        {
            if (keyboard)
            {
                Tree()->setCurrentItem(pItem);
                QTest::keyClick(Tree(), Qt::Key_Space);
            }
            else
            {
                ClickBox(pItem);
            }
        };

        toggle(pCardItem);
        QCOMPARE(pCard->IsChecked(), 0);
        for (CGsmPage* pPage : pCard->GetPageList())
            QCOMPARE(pPage->IsChecked(), 0);
        QCOMPARE(pCardItem->child(0)->checkState(0), Qt::Unchecked);
        QCOMPARE(pCardItem->child(1)->checkState(0), Qt::Unchecked);
        QCOMPARE(m_pLeft->GetSelectedCard(), pCard);
        // The other card is untouched.
        QCOMPARE(m_project.GetCardList()[1]->GetPageList()[0]->IsChecked(), 1);

        // A message's box changes that message only.
        pCardItem->setExpanded(true);
        toggle(pCardItem->child(1));
        QCOMPARE(pCard->GetPageList()[1]->IsChecked(), 1);
        QCOMPARE(pCard->GetPageList()[0]->IsChecked(), 0);
        QCOMPARE(pCard->IsChecked(), 0);
        QCOMPARE(pCardItem->checkState(0), Qt::Unchecked);
        QCOMPARE(m_pLeft->GetSelectedPage(), pCard->GetPageList()[1]);

        toggle(pCardItem);
        QCOMPARE(pCard->IsChecked(), 1);
        QCOMPARE(pCard->GetPageList()[0]->IsChecked(), 1);
        QCOMPARE(pCard->GetPageList()[1]->IsChecked(), 1);
    }

    void clickOnTextChangesNoFlag()
    {
        CGsmCard* pCard = AddCard(m_project, 1);
        AddCard(m_project, 0);
        Open();
        const QRect rc = Tree()->visualItemRect(CardItem(0));
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {},
                          QPoint(rc.right() - 5, rc.center().y()));
        QCOMPARE(m_pLeft->GetSelectedCard(), pCard);
        QCOMPARE(pCard->IsChecked(), 1);
        QCOMPARE(CardItem(0)->checkState(0), Qt::Checked);
    }

    // Selecting a card closes the others. The rows move during the press,
    // but the click still selects the row that was under the pointer.
    void clickSelectsTheRowUnderThePointer_data()
    {
        QTest::addColumn<int>("nCard");
        QTest::addColumn<bool>("bMoveWhileHeld");
        QTest::newRow("next card") << 1 << false;
        QTest::newRow("last card") << 2 << false;
        QTest::newRow("last card, pointer moved while held") << 2 << true;
    }
    void clickSelectsTheRowUnderThePointer()
    {
        QFETCH(int, nCard);
        QFETCH(bool, bMoveWhileHeld);
        AddCard(m_project, 3);
        AddCard(m_project, 2);
        AddCard(m_project, 1);
        Open();
        CGsmCard* pTarget = m_project.GetCardList()[nCard];
        Tree()->setCurrentItem(CardItem(0)->child(1));
        QVERIFY(CardItem(0)->isExpanded() && !CardItem(nCard)->isExpanded());
        QSignalSpy spy(m_pLeft.get(), &CDlgLeft::treeSelected);

        const QPoint pt = Tree()->visualItemRect(CardItem(nCard)).center();
        QTest::mousePress(Tree()->viewport(), Qt::LeftButton, {}, pt);
        if (bMoveWhileHeld)
        {
            QMouseEvent move(QEvent::MouseMove, pt + QPoint(3, 2),
                             Tree()->viewport()->mapToGlobal(pt + QPoint(3, 2)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Tree()->viewport(), &move);
        }
        QTest::mouseRelease(Tree()->viewport(), Qt::LeftButton, {}, pt);
        QCoreApplication::processEvents();

        QCOMPARE(Tree()->currentItem(), CardItem(nCard));
        QCOMPARE(Tree()->selectedItems(), QList<QTreeWidgetItem*>{CardItem(nCard)});
        QCOMPARE(m_pLeft->GetSelectedCard(), pTarget);
        QVERIFY(!spy.isEmpty());
        QCOMPARE(spy.last().at(1).value<CGsmCard*>(), pTarget);
        // The card that was chosen is the one that opens.
        QVERIFY(CardItem(nCard)->isExpanded() && !CardItem(0)->isExpanded());

        // "添加文本" then adds to that card.
        const qsizetype nBefore = pTarget->GetPageList().size();
        m_pLeft->AddText();
        QCOMPARE(pTarget->GetPageList().size(), nBefore + 1);
    }

    // What a screen reader reaches: the rows in the order shown (after
    // Qt's hidden header), each with its box's state; Toggle ticks a box as
    // Space does, SetFocus makes a row current, and an open rename box is
    // one of the tree's children, named for what it sets.
    void rowsThroughTheAccessibleInterface()
    {
        CGsmCard* pCard = AddCard(m_project, 2);
        AddCard(m_project, 1);
        Open();
        Tree()->setCurrentItem(CardItem(0));
        QAccessibleInterface* pTree = QAccessible::queryAccessibleInterface(Tree());
        QVERIFY(pTree);
        QCOMPARE(pTree->role(), QAccessible::Tree);
        QStringList names;
        for (int i = 1; i < pTree->childCount(); ++i)
            names << pTree->child(i)->text(QAccessible::Name);
        QCOMPARE(names, (QStringList{CardItem(0)->text(0), CardItem(0)->child(0)->text(0),
                                     CardItem(0)->child(1)->text(0), CardItem(1)->text(0)}));

        QAccessibleInterface* pRow = pTree->child(3); // the second message
        CGsmPage* pPage = pCard->GetPageList()[1];
        QCOMPARE(pTree->indexOfChild(pRow), 3);
        QVERIFY(pRow->state().checkable);
        const bool bWas = pPage->IsChecked();
        QCOMPARE(bool(pRow->state().checked), bWas);
        QVERIFY(pRow->actionInterface());
        pRow->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(bool(pPage->IsChecked()), !bWas);
        QCOMPARE(bool(pRow->state().checked), !bWas);
        m_pLeft->Undo(); // an undo step as any tick
        QCOMPARE(bool(pPage->IsChecked()), bWas);

        pRow->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        QCOMPARE(m_pLeft->GetSelectedPage(), pPage);
        QCOMPARE(pTree->focusChild(), pRow);

        Tree()->setCurrentItem(CardItem(0));
        QTest::keyClick(Tree(), Qt::Key_F2);
        auto* pEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(pEditor);
        QAccessibleInterface* pLast = pTree->child(pTree->childCount() - 1);
        QCOMPARE(pLast->object(), pEditor);
        QCOMPARE(pLast->text(QAccessible::Name), KxUiText(u"控制卡名称", "Card name"));
        QCOMPARE(pTree->focusChild(), pLast);
        QTest::keyClick(pEditor, Qt::Key_Escape);
    }

    void renameCardsOnly()
    {
        CGsmCard* pCard = AddCard(m_project, 1);
        Open();
        QVERIFY(!(CardItem(0)->child(0)->flags() & Qt::ItemIsEditable));
        QVERIFY(CardItem(0)->flags() & Qt::ItemIsEditable);

        Tree()->setCurrentItem(CardItem(0));
        QTest::keyClick(Tree(), Qt::Key_F2);
        auto* pEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(pEditor);
        pEditor->setText(QStringLiteral("大门屏"));
        QTest::keyClick(pEditor, Qt::Key_Return);
        // The delegate commits once the key has been handled.
        QCoreApplication::processEvents();
        QCOMPARE(pCard->GetName(), QStringLiteral("大门屏"));
        QCOMPARE(CardItem(0)->text(0), QStringLiteral("大门屏"));

        // An empty name is taken as it is.
        QTest::keyClick(Tree(), Qt::Key_F2);
        pEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(pEditor);
        pEditor->clear();
        QTest::keyClick(pEditor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(pCard->GetName(), QString());

        // A pasted control character is dropped, and the user is told.
        QStringList said;
        CKxLinkEnv env;
        env.fnMessage = [&said](const QString& strText, KxMsgIcon) { said << strText; };
        CKxLinkEnv::CUse use(std::move(env));
        QTest::keyClick(Tree(), Qt::Key_F2);
        pEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(pEditor);
        pEditor->setText(QStringLiteral("东\x1b门"));
        QTest::keyClick(pEditor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(pCard->GetName(), QStringLiteral("东门"));
        QCOMPARE(CardItem(0)->text(0), QStringLiteral("东门"));
        QTRY_COMPARE(said.size(), 1); // once the editor has closed
        QVERIFY2(said.first().contains(QStringLiteral("U+001B")), qPrintable(said.first()));

        // F2 on a message opens no editor.
        Tree()->setCurrentItem(CardItem(0)->child(0));
        QTest::keyClick(Tree(), Qt::Key_F2);
        pEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(!pEditor || !pEditor->isVisible());
    }

    void refreshLabel()
    {
        CGsmCard* pCard = AddCard(m_project, 1);
        Open();
        CGsmPage* pPage = pCard->GetPageList()[0];
        pPage->SetContent(QStringLiteral("新的内容很长很长"));
        pPage->UpdateCaption();
        m_pLeft->RefreshItemLabel();
        QCOMPARE(CardItem(0)->child(0)->text(0), pPage->GetCaption());
    }
};

QTEST_MAIN(TestTree)
#include "tst_tree.moc"

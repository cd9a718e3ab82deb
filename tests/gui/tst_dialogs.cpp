// The small pieces of the main window: the export and password dialogs, the
// image button, the toolbar and the card settings bar, and the helpers every
// dialog uses (finding controls by id, language texts, list filling).
#include "tst_main_modal.h"

#include "ButtonEx.h"
#include "ComboFill.h"
#include "CtrlId.h"
#include "DialogTexts.h"
#include "DlgButton.h"
#include "DlgInst.h"
#include "DlgMenu.h"
#include "DlgPwd.h"
#include "Global.h"
#include "GsmCard.h"
#include "KxLinkEnv.h"
#include "KxLinkText.h"
#include "KxMsgBox.h"
#include "KxProject.h"
#include "KxStr.h"
#include "LanguageManager.h"
#include "SendModes.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace
{
// Looks up the control by id and casts it, so the result is null both when no control has that id
// and when the control found is not a T.
template <typename T> T* Ctrl(QWidget* pDlg, int nId)
{
    return qobject_cast<T*>(FindCtrl(pDlg, nId));
}

// The event goes through sendEvent, which delivers it at once, so the button's state can be
// checked on the very next line. The default point (10, 10) lies inside every button these tests
// build.
void SendMouse(QWidget* pWidget, QEvent::Type type, Qt::MouseButton button,
               Qt::MouseButtons buttons, QPoint pt = QPoint(10, 10))
{
    QMouseEvent event(type, pt, pWidget->mapToGlobal(pt), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &event);
}

// How far a colour is from grey.
int Saturation(QRgb rgb)
{
    // Ranges from 0 to 255, with 0 for black, white and every grey. This is what lets the drawing
    // test tell a coloured icon from a greyed one.
    return QColor(rgb).hsvSaturation();
}
} // namespace

// The init and cleanup slots run around every test, so each test starts with no captured messages,
// the built-in language and a project without cards.
class TestDialogs : public QObject
{
    Q_OBJECT

    CKxProject m_project;

    // Receives the text of each message box the code under test raises, so a test can compare what
    // would have been said without showing a box.
    QList<QString> m_boxes;
    // Keeps the message environment installed for the length of one test; cleanup resets it.
    std::unique_ptr<CKxLinkEnv::CUse> m_pEnv;

private slots:
    void init()
    {
        m_boxes.clear();
        CKxLinkEnv env;
        // Only the text is captured; the icon is ignored.
        env.fnMessage = [this](const QString& strText, KxMsgIcon) { m_boxes << strText; };
        m_pEnv = std::make_unique<CKxLinkEnv::CUse>(std::move(env));
        // An empty text table means the built-in language. Tests that call SetString rely on
        // starting from this state.
        g_langManager.ClearStrings();
    }
    void cleanup()
    {
        EndWatches();
        m_pEnv.reset();
        g_langManager.ClearStrings();
        // Drops the cards that a test added, so the project's current card cannot carry over into
        // the next test.
        m_project.RemoveAllCards();
    }

    // --- export dialog ---

    void exportDialog_data()
    {
        QTest::addColumn<bool>("chooseAll");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("flag");
        // The flag starts at 7 and radio 1186 is never touched in this row, so the default choice
        // (1185) must write 1.
        QTest::newRow("OK without a change: only the checked content") << false << true << 1;
        QTest::newRow("all content") << true << true << 0;
        // Cancel must leave the starting 7 alone, even after the other choice was clicked.
        QTest::newRow("cancel leaves the flag") << true << false << 7;
    }
    void exportDialog()
    {
        QFETCH(bool, chooseAll);
        QFETCH(bool, ok);
        QFETCH(int, flag);
        // No accepted row expects 7, so any write by OK shows up in the final comparison.
        int nFlag = 7;
        CDlgInst dlg(&nFlag);
        // This is the template caption, since init left the text table empty.
        QCOMPARE(dlg.windowTitle(), QStringLiteral("导出指令对话框"));
        bool bDefault = false;
        // The callback has to end the dialog with OK or Cancel; otherwise the exec call below
        // would never return.
        WhenModal<CDlgInst>(
            [&](CDlgInst* pDlg)
            {
                // Read before any click, so this checks the dialog's default choice and not one
                // made by the test.
                bDefault = Ctrl<QRadioButton>(pDlg, 1185)->isChecked();
                if (chooseAll)
                    QTest::mouseClick(Ctrl<QRadioButton>(pDlg, 1186), Qt::LeftButton);
                // Ids 1 and 2 are the dialog's OK and Cancel buttons, as in its group of the
                // binding table.
                QTest::mouseClick(Ctrl<QPushButton>(pDlg, ok ? 1 : 2), Qt::LeftButton);
            });
        QCOMPARE(dlg.exec(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QVERIFY(bDefault);
        QCOMPARE(nFlag, flag);
    }

    // --- password gate ---

    void passwordCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("unlocks");
        // Only the exact code unlocks. The blank rows show the typed text is not trimmed, and the
        // longer row shows a matching prefix is not enough.
        QTest::newRow("the code") << QStringLiteral("735") << true;
        QTest::newRow("leading blank") << QStringLiteral(" 735") << false;
        QTest::newRow("trailing blank") << QStringLiteral("735 ") << false;
        QTest::newRow("longer") << QStringLiteral("7350") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void passwordCodes()
    {
        QFETCH(QString, typed);
        QFETCH(bool, unlocks);
        bool bStayedOpen = false;
        QString strKept;
        WhenModal<CDlgPwd>(
            [&](CDlgPwd* pDlg)
            {
                auto* pEdit = Ctrl<QLineEdit>(pDlg, 1135);
                QTest::keyClicks(pEdit, typed);
                QTest::keyClick(pEdit, Qt::Key_Return);
                // Read right after Return, so a refused code is seen to leave the dialog open.
                bStayedOpen = pDlg->isVisible();
                strKept = pEdit->text();
                // Cancel is needed here so that CheckPassword can return after a refused code.
                if (bStayedOpen)
                    QTest::mouseClick(Ctrl<QPushButton>(pDlg, 2), Qt::LeftButton);
            });
        bool bUnlocked = false;
        // The return value and the flag passed in must agree on the outcome.
        QCOMPARE(CheckPassword(&bUnlocked), unlocks);
        QCOMPARE(bUnlocked, unlocks);
        QCOMPARE(bStayedOpen, !unlocks);
        if (!unlocks)
        {
            // Said once, with the text kept for another try.
            QCOMPARE(m_boxes, QList<QString>{QStringLiteral("输入的密码不正确！请重新输入。")});
            QCOMPARE(strKept, typed);
        }
    }

    void passwordRetryCancelAndOnce()
    {
        // A wrong code, then the right one in the same dialog.
        WhenModal<CDlgPwd>(
            [](CDlgPwd* pDlg)
            {
                auto* pEdit = Ctrl<QLineEdit>(pDlg, 1135);
                QVERIFY(pEdit->echoMode() == QLineEdit::Password);
                // Twenty digits are typed. The check below expects the edit to hold only the first
                // 16, and OK then refuses that code.
                QTest::keyClicks(pEdit, QStringLiteral("12345678901234567890"));
                QTest::mouseClick(Ctrl<QPushButton>(pDlg, 1), Qt::LeftButton);
                // At most 16 characters go in.
                if (pEdit->text().size() != 16)
                    return;
                // Replaces the text kept after the refusal, so the second OK tries exactly the
                // code.
                pEdit->setText(QStringLiteral("735"));
                QTest::mouseClick(Ctrl<QPushButton>(pDlg, 1), Qt::LeftButton);
            });
        bool bUnlocked = false;
        QCOMPARE(CheckPassword(&bUnlocked), true);
        // Exactly one message: the refusal of the 16-digit try, and nothing for the success.
        QCOMPARE(m_boxes.size(), 1);
        // Unlocked for the run: no dialog any more.
        QVERIFY(!QApplication::activeModalWidget());
        // No modal callback is set up for this call, so it can only succeed without showing the
        // dialog.
        QCOMPARE(CheckPassword(&bUnlocked), true);

        // Cancel refuses, and the next request asks again.
        bUnlocked = false;
        int nAsked = 0;
        // Kept in a variable so the same callback serves both calls. nAsked then proves that each
        // call really showed the dialog.
        std::function<void(CDlgPwd*)> cancel = [&](CDlgPwd* pDlg)
        {
            ++nAsked;
            QTest::keyClick(pDlg, Qt::Key_Escape);
        };
        WhenModal<CDlgPwd>(cancel);
        QCOMPARE(CheckPassword(&bUnlocked), false);
        WhenModal<CDlgPwd>(cancel);
        QCOMPARE(CheckPassword(&bUnlocked), false);
        QCOMPARE(nAsked, 2);
        // Escape leaves the flag as it was.
        QCOMPARE(bUnlocked, false);
    }

    // --- image button ---

    void buttonStates()
    {
        QWidget parent;
        parent.resize(100, 100);
        // The parent owns the button and deletes it. Showing the parent gives the button a real,
        // exposed window to receive events.
        auto* pButton = new CButtonEx(&parent);
        pButton->setGeometry(10, 10, 42, 42);
        pButton->SetIcons(140, 0);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QCOMPARE(pButton->GetState(), int(CButtonEx::Normal));

        // A move with no button held is what enters the hover state.
        SendMouse(pButton, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        QCOMPARE(pButton->GetState(), int(CButtonEx::Hover));
        QVERIFY(pButton->IsHover());
        SendMouse(pButton, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(pButton->GetState(), int(CButtonEx::Pressed));
        SendMouse(pButton, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        // Released stays until the pointer leaves.
        QCOMPARE(pButton->GetState(), int(CButtonEx::Released));
        // Sent directly because no real pointer leaves. The same event object is sent again
        // further down.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(pButton, &leave);
        QCOMPARE(pButton->GetState(), int(CButtonEx::Normal));
        QVERIFY(!pButton->IsHover());

        // A drag with the left button held changes no hover.
        SendMouse(pButton, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        // The third argument holds the left button down, so this is a drag. The state must stay
        // Pressed and must not turn into hover.
        SendMouse(pButton, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(20, 20));
        QCOMPARE(pButton->GetState(), int(CButtonEx::Pressed));
        QVERIFY(!pButton->IsHover());
        // Ends the drag so that the disabled part starts from a released button.
        SendMouse(pButton, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);

        // A disabled button never hovers.
        QApplication::sendEvent(pButton, &leave);
        pButton->setEnabled(false);
        SendMouse(pButton, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        QCOMPARE(pButton->GetState(), int(CButtonEx::Normal));
        QVERIFY(!pButton->IsHover());
    }

    void buttonDrawing()
    {
        QWidget parent;
        parent.resize(100, 100);
        auto* pButton = new CButtonEx(&parent);
        pButton->setGeometry(0, 0, 42, 42);
        pButton->setFocusPolicy(Qt::NoFocus);
        pButton->SetIcons(140, 0); // the red cross
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        const QSize icon = pButton->GetIconSize();

        const QImage normal = pButton->grab().toImage();
        // The icon is centred. For example, a 32 by 32 icon would sit at (5, 5), since (42 - 32) /
        // 2 = 5.
        QCOMPARE(pButton->GetIconPos(), QPoint((42 - icon.width()) / 2, (42 - icon.height()) / 2));
        // Row 21 is the middle of the 42-pixel height. Column 0 and column 41 are the left and
        // right edges, where a frame would be drawn.
        const QRgb clrLight = pButton->palette().color(QPalette::Light).rgb();
        const QRgb clrDark = pButton->palette().color(QPalette::Dark).rgb();
        // Flat and normal: no frame.
        QVERIFY(normal.pixel(0, 21) != clrLight && normal.pixel(0, 21) != clrDark);

        SendMouse(pButton, QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
        QImage img = pButton->grab().toImage();
        // Raised means light on the left and dark on the right. Pressing swaps the two, giving the
        // sunken look.
        QCOMPARE(img.pixel(0, 21), clrLight); // raised
        QCOMPARE(img.pixel(41, 21), clrDark);
        SendMouse(pButton, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        img = pButton->grab().toImage();
        QCOMPARE(img.pixel(0, 21), clrDark); // sunken
        QCOMPARE(img.pixel(41, 21), clrLight);
        SendMouse(pButton, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);

        // Disabled: no frame, the icon greyed.
        pButton->setEnabled(false);
        const QImage disabled = pButton->grab().toImage();
        QVERIFY(disabled.pixel(0, 21) != clrLight);
        int nMaxNormal = 0;
        int nMaxDisabled = 0;
        // Takes the highest saturation over every pixel of each image, so a single coloured pixel
        // is enough to count.
        for (int y = 0; y < 42; ++y)
        {
            for (int x = 0; x < 42; ++x)
            {
                nMaxNormal = qMax(nMaxNormal, Saturation(normal.pixel(x, y)));
                nMaxDisabled = qMax(nMaxDisabled, Saturation(disabled.pixel(x, y)));
            }
        }
        // The red cross must be strongly coloured when enabled and close to grey when disabled;
        // the two limits leave a wide margin between them.
        QVERIFY(nMaxNormal > 150);
        QVERIFY(nMaxDisabled < 60);
    }

    void buttonTextPlacement()
    {
        // Not shown at all. The grab calls below paint the button, and that painting is what sets
        // the icon and text positions checked here.
        CButtonEx button;
        button.resize(80, 80);
        button.SetIcons(147, 0);
        button.SetFlatAndText(true, true);
        const QSize icon = button.GetIconSize();
        // An empty caption leaves no text gap: the icon is centred.
        button.grab();
        QCOMPARE(button.GetIconPos(), QPoint((80 - icon.width()) / 2, (80 - icon.height()) / 2));

        button.setText(QStringLiteral("添加卡"));
        button.grab();
        // Icon and text are centred together as one block. For example, with an icon 32 high and
        // text 16 high, the icon's y is (80 - 32 - 16) / 2 = 16 and the text starts at 16 + 32 =
        // 48.
        const int nText = QFontMetrics(button.font()).height();
        QCOMPARE(button.GetIconPos(),
                 QPoint((80 - icon.width()) / 2, (80 - icon.height() - nText) / 2));
        QCOMPARE(button.GetTextPos(),
                 QPoint((80 - icon.width()) / 2, button.GetIconPos().y() + icon.height()));
    }

    // --- toolbar and card settings bar ---

    void toolbarButtonsAndLayout()
    {
        CDlgMenu menu(m_project);
        menu.resize(800, 60);
        // Each click must emit the id of the button that was clicked.
        QSignalSpy spy(&menu, &CDlgMenu::toolbarCommand);
        // The project button comes before the language button.
        const int ids[] = {1005, 1006, 1007, 1012, 1013, 1008, 1009, 1018, 1010, 1011};
        const int names[] = {41003, 41004, 41005,          41006, 41007,
                             41008, 41009, KX_STR_PROJECT, 41010, 41011};
        menu.LayoutButtons();
        // Each pass adds the button's own width plus a 6-pixel gap. With every button 40 wide, the
        // first lands at x 11 and each next one 46 further on. The check assumes all the buttons
        // are equally wide.
        int x = -35;
        for (int i = 0; i < 10; ++i)
        {
            CButtonEx* pButton = menu.GetButton(ids[i]);
            QVERIFY(pButton);
            QVERIFY(pButton->HasIcon());
            QCOMPARE(pButton->toolTip(), KxLinkString(names[i]));
            QCOMPARE(pButton->accessibleName(), KxLinkString(names[i]));
            x += pButton->width() + 6;
            // Centred in the bar's 60-pixel height, then moved 6 pixels down.
            QCOMPARE(pButton->pos(), QPoint(x, (60 - pButton->height()) / 2 + 6));
            QTest::mouseClick(pButton, Qt::LeftButton);
            QCOMPARE(spy.last().at(0).toInt(), ids[i]);
        }
        // The template caption stays under the built-in language.
        QCOMPARE(menu.GetButton(1005)->text(), QStringLiteral("显示屏"));

        // Without languages the advanced-settings button takes the language
        // button's slot.
        const QPoint slot = menu.GetButton(1010)->pos();
        // Hiding disables the language button 1010 as well, so it cannot be reached by keyboard or
        // shortcut either.
        menu.ShowLanguageButton(false);
        QVERIFY(!menu.GetButton(1010)->isEnabled());
        QVERIFY(menu.GetButton(1010)->isHidden());
        QCOMPARE(menu.GetButton(1011)->pos(), slot);
        menu.ShowLanguageButton(true);
        QVERIFY(menu.GetButton(1011)->pos().x() > slot.x());
    }

    // Keyboard shortcuts and assistive tools press a button with an animated
    // click, which ends on a timer of the button's own: every button of both
    // bars must come back up and report its click.
    void barButtonsPressWithoutAMouse_data()
    {
        // Nine toolbar ids and five settings bar ids, each tried both ways, make 28 rows. The
        // project button 1018 is not among them.
        QTest::addColumn<bool>("bToolbar");
        QTest::addColumn<int>("nId");
        QTest::addColumn<bool>("bAccessible");
        for (bool bAccessible : {false, true})
        {
            const char* pszHow = bAccessible ? "press action" : "animateClick";
            for (int nId : {1005, 1006, 1007, 1012, 1013, 1008, 1009, 1010, 1011})
                QTest::addRow("toolbar %d %s", nId, pszHow) << true << nId << bAccessible;
            for (int nId = 1000; nId <= 1004; ++nId)
                QTest::addRow("settings bar %d %s", nId, pszHow) << false << nId << bAccessible;
        }
    }
    void barButtonsPressWithoutAMouse()
    {
        QFETCH(bool, bToolbar);
        QFETCH(int, nId);
        QFETCH(bool, bAccessible);
        std::unique_ptr<QWidget> pBar;
        // Declared after pBar, so the spy is destroyed before the bar it watches.
        std::unique_ptr<QSignalSpy> pSpy;
        if (bToolbar)
        {
            auto* pMenu = new CDlgMenu(m_project);
            pBar.reset(pMenu);
            pSpy = std::make_unique<QSignalSpy>(pMenu, &CDlgMenu::toolbarCommand);
        }
        else
        {
            auto* pButtons = new CDlgButton;
            pBar.reset(pButtons);
            pSpy = std::make_unique<QSignalSpy>(pButtons, &CDlgButton::showPanel);
        }
        // Shown and exposed so that the button's own timer runs and the click can finish.
        pBar->show();
        QVERIFY(QTest::qWaitForWindowExposed(pBar.get()));
        auto* pButton = qobject_cast<QAbstractButton*>(FindCtrl(pBar.get(), nId));
        QVERIFY(pButton);

        if (bAccessible)
        {
            QAccessibleInterface* pAcc = QAccessible::queryAccessibleInterface(pButton);
            QVERIFY(pAcc && pAcc->actionInterface());
            QVERIFY(pAcc->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
            pAcc->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        else
        {
            pButton->animateClick();
        }
        // Waits up to 2000 ms, because the animated click only reports once the button's timer has
        // fired.
        QTRY_COMPARE_WITH_TIMEOUT(pSpy->size(), 1, 2000);
        QCOMPARE(pSpy->first().at(0).toInt(), nId);
        // The button must also come back up, and not only emit its signal.
        QVERIFY(!pButton->isDown());
    }

    void toolbarListsWriteTheCurrentCard()
    {
        CDlgMenu menu(m_project);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QComboBox* pType = menu.GetCardTypeList();
        QComboBox* pMode = menu.GetSendModeList();
        QCOMPARE(pType->count(), 2);
        QCOMPARE(pMode->count(), 5);
        QCOMPARE(pMode->itemText(3), QStringLiteral("DTU模式 -U"));
        QCOMPARE(pMode->itemText(4), QStringLiteral("短信模式"));
        // With no card shown yet, the type list has nothing selected.
        QCOMPARE(pType->currentIndex(), -1);
        QVERIFY(!pType->accessibleName().isEmpty());

        // No current card: the choice changes nothing and breaks nothing.
        m_project.SetCurCard(nullptr);
        pMode->setFocus();
        // With no current card, this key press must neither write anything nor crash.
        QTest::keyClick(pMode, Qt::Key_Down);

        auto* pCard = new CGsmCard;
        m_project.AddCard(pCard);
        m_project.SetCurCard(pCard);
        menu.ShowCardValues(pCard);
        // A new card shows send mode 0.
        QCOMPARE(pMode->currentIndex(), 0);
        // Setting the lists for a card writes nothing back.
        pCard->SetSendMode(2);
        menu.ShowCardValues(pCard);
        // ShowCardValues only fills the lists; the card keeps mode 2.
        QCOMPARE(pCard->GetSendMode(), 2);
        QTest::keyClick(pMode, Qt::Key_Down);
        // Each key press writes the new index straight into the current card. Index 4, the SMS
        // item, is the value kSmsSendMode.
        QCOMPARE(pCard->GetSendMode(), 3);
        QTest::keyClick(pMode, Qt::Key_Down);
        QCOMPARE(pCard->GetSendMode(), kSmsSendMode);
        pType->setFocus();
        QTest::keyClick(pType, Qt::Key_Down);
        QCOMPARE(pCard->GetCardType(), 1);
        m_project.SetCurCard(nullptr);
    }

    void cardSettingsBar()
    {
        CDlgButton bar;
        QSignalSpy spy(&bar, &CDlgButton::showPanel);
        // Each of the five panel buttons emits its own id.
        for (int nId = 1000; nId <= 1004; ++nId)
        {
            QTest::mouseClick(Ctrl<QPushButton>(&bar, nId), Qt::LeftButton);
            QCOMPARE(spy.last().at(0).toInt(), nId);
        }
        QCOMPARE(Ctrl<QPushButton>(&bar, 1004)->text(), QStringLiteral("更多设置"));
        // The modem's button opens its dialog, not a view.
        QSignalSpy modem(&bar, &CDlgButton::modemDialog);
        QTest::mouseClick(bar.findChild<QPushButton*>(QStringLiteral("btnModem")), Qt::LeftButton);
        QCOMPARE(modem.size(), 1);
        // Still five: the modem's button added no panel signal.
        QCOMPARE(spy.size(), 5);
        // Key 1018 is UI string 41018 minus 40000, which group 2 binds to control 1004. The second
        // bar is built after this call because the texts are taken at construction.
        g_langManager.SetString(1018, QStringLiteral("More settings"));
        CDlgButton barEnglish;
        QCOMPARE(Ctrl<QPushButton>(&barEnglish, 1004)->text(), QStringLiteral("More settings"));
        // Control 1000 is bound to key 1014, which is not set, so it keeps its template text.
        QCOMPARE(Ctrl<QPushButton>(&barEnglish, 1000)->text(), QStringLiteral("返回"));
    }

    // --- helpers ---

    void dialogTexts()
    {
        // A language with a few texts of the password group and one of the
        // toolbar.
        g_langManager.SetString(1071, QStringLiteral("Password"));
        // Key 1071 is group 9's caption (41071), key 1002 is control 1, and key 1073 is label
        // 1136. Control 2 is bound to key 1072, which is left unset.
        g_langManager.SetString(1002, QStringLiteral("OK"));
        g_langManager.SetString(1073, QStringLiteral("Enter the password"));
        // UI string 41003 is bound to the toolbar's control 1005 only.
        g_langManager.SetString(1003, QStringLiteral("Add card"));

        CDlgPwd dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Password"));
        QCOMPARE(Ctrl<QPushButton>(&dlg, 1)->text(), QStringLiteral("OK"));
        QCOMPARE(Ctrl<QLabel>(&dlg, 1136)->text(), QStringLiteral("Enter the password"));
        QCOMPARE(Ctrl<QPushButton>(&dlg, 2)->text(), QStringLiteral("取消")); // no text: kept
        // The edit has no entry of its own in the binding table, yet its accessible name follows
        // the label's new text.
        QCOMPARE(Ctrl<QLineEdit>(&dlg, 1135)->accessibleName(),
                 QStringLiteral("Enter the password"));

        // Key 1003 alone changes the add-card button's caption and tooltip
        // and nothing else.
        CDlgMenu menu(m_project);
        QCOMPARE(menu.GetButton(1005)->text(), QStringLiteral("Add card"));
        QCOMPARE(menu.GetButton(1005)->toolTip(), QStringLiteral("Add card"));
        // Control 1006 is bound to key 1004, which is not set, so its template caption and tooltip
        // stay.
        QCOMPARE(menu.GetButton(1006)->text(), QStringLiteral("文本"));
        QCOMPARE(menu.GetButton(1006)->toolTip(), QStringLiteral("添加文本"));

        // Groups without entries change nothing; bad arguments are refused.
        QWidget plain;
        plain.setWindowTitle(QStringLiteral("x"));
        // Groups 0, 13 and 14 are not in the table, so their group word stays 0. Group 3 holds
        // only its leading separator entry. None of them may change the title, yet each call still
        // succeeds.
        for (int nGroup : {0, 3, 13, 14})
            QVERIFY(ApplyDialogTexts(&plain, nGroup));
        QCOMPARE(plain.windowTitle(), QStringLiteral("x"));
        // 15 is kGroupCount, one past the last valid group.
        QVERIFY(!ApplyDialogTexts(&plain, 15));
        QVERIFY(!ApplyDialogTexts(&plain, -1));
        // A null widget is refused even with a valid group.
        QVERIFY(!ApplyDialogTexts(nullptr, 9));
    }

    void findCtrl()
    {
        QWidget dlg;
        auto* pOuter = new QLabel(&dlg);
        auto* pBox = new QWidget(&dlg);
        auto* pInner = new QLabel(pBox);
        SetCtrlId(pInner, 7);
        // The nested label gets its id first, so the result below cannot come from the order of
        // assignment. It comes from depth: a direct child is found before a grandchild.
        SetCtrlId(pOuter, 7);
        auto* pDeep = new QLabel(pBox);
        SetCtrlId(pDeep, 8);
        QCOMPARE(FindCtrl(&dlg, 7), pOuter); // the nearer one wins
        QCOMPARE(FindCtrl(&dlg, 8), pDeep);
        QCOMPARE(FindCtrl(&dlg, 9), nullptr);
        QCOMPARE(FindCtrl(nullptr, 7), nullptr);
        QCOMPARE(GetCtrlId(pDeep), 8);
        // A widget that was never given an id reads as 0.
        QCOMPARE(GetCtrlId(pBox), 0);
    }

    void comboFill_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("items");
        // The trailing bar is optional, and an empty piece between two bars stays as an empty
        // item. A leading bar gives no items at all.
        QTest::newRow("closed") << QStringLiteral("a|b|") << QStringList{"a", "b"};
        QTest::newRow("open end") << QStringLiteral("a|b") << QStringList{"a", "b"};
        QTest::newRow("empty piece") << QStringLiteral("a||b|") << QStringList{"a", "", "b"};
        QTest::newRow("leading bar") << QStringLiteral("|a|") << QStringList{};
    }
    void comboFill()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, items);
        QComboBox combo;
        // This item is absent from every expected list, which shows the combo is emptied before
        // filling.
        combo.addItem(QStringLiteral("old"));
        QCOMPARE(FillComboFromList(&combo, list), int(items.size()));
        QStringList got;
        for (int i = 0; i < combo.count(); ++i)
            got << combo.itemText(i);
        QCOMPARE(got, items);
    }

    void borderFill()
    {
        QComboBox combo;
        // Fills 55 items but returns 10, so the return value is not the item count.
        QCOMPARE(FillBorderCombo(&combo, CKxStr(42005)), 10);
        QCOMPARE(combo.count(), 55);
        QCOMPARE(combo.itemText(0), QStringLiteral("无"));
        QCOMPARE(combo.itemText(54), QStringLiteral("慢速，闪烁，黄色 6"));
    }
};

// Creates the application, then runs each slot in turn, with init before it and cleanup after.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"

// kx-gui-test: both command sets
// The more settings panel and the timed settings dialog behind its "..."
// buttons.
#include "tst_main_modal.h"
#include "tst_panel_fixture.h"

#include "DlgAuto.h"
#include "DlgMore.h"
#include "SpinButton.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

namespace
{
// Takes the first QToolButton child of the spin as the up arrow and the second as the down arrow,
// so it relies on that child order and on the spin having at least two arrows. Each press is a
// real mouse click through Click, so it passes through the same signal path a user's click does.
void ClickArrow(CSpinButton* pSpin, bool bUp, int nTimes = 1)
{
    const QList<QToolButton*> arrows = pSpin->findChildren<QToolButton*>();
    QToolButton* pArrow = arrows.at(bUp ? 0 : 1);
    for (int i = 0; i < nTimes; ++i)
        Click(pArrow);
}

} // namespace

// Drives the more settings dialog against the fixture's scripted card on the fake port. Each test
// starts from a new fixture and a new dialog, so recorded boxes, questions, writes and card slots
// never carry over from one test to the next.
class TestPanelMore : public QObject
{
    Q_OBJECT

    std::unique_ptr<CPanelFixture> m_pFix;
    // Declared after the fixture and so destroyed before it; the dialog is built on the fixture's
    // project and must not outlive it.
    std::unique_ptr<CDlgMore> m_pDlg;

    // Looks controls up by template id; qobject_cast gives null when the id names a control of
    // another class.
    QLineEdit* Edit(int nId) { return Ctrl<QLineEdit>(m_pDlg.get(), nId); }
    QComboBox* Combo(int nId) { return Ctrl<QComboBox>(m_pDlg.get(), nId); }
    // A plain widget, for checks that need no class, such as enabled state, tool tips and clicks.
    QWidget* W(int nId) { return FindCtrl(m_pDlg.get(), nId); }
    CGsmCard* Card() { return m_pFix->Card(); }

    // The time a clock command sets, and its day of the week.
    static QDateTime ClockOf(const QString& strCmd, int* pDay)
    {
        // A clock command is the header and keyword followed by exactly 15 digits: 14 for
        // yyyyMMddHHmmss and one for the day of the week. Any other prefix or length gives an
        // invalid QDateTime and leaves *pDay untouched.
        const QString strHead = Cmd(CMD_CLOCK);
        if (!strCmd.startsWith(strHead) || strCmd.size() != strHead.size() + 15)
            return QDateTime();
        const QString strDigits = strCmd.mid(strHead.size());
        *pDay = strDigits.right(1).toInt();
        return QDateTime::fromString(strDigits.left(14), QStringLiteral("yyyyMMddHHmmss"));
    }

private slots:
    // Runs before every test: a fresh fixture with one current card, and the dialog brought up the
    // way the main window brings it up.
    void init()
    {
        m_pFix = std::make_unique<CPanelFixture>();
        m_pDlg = std::make_unique<CDlgMore>(m_pFix->Project(), nullptr);
        QVERIFY(BringUp(m_pDlg.get()));
    }
    void cleanup()
    {
        // Ends any watches, then the dialog, then the fixture. The dialog holds the fixture's
        // project, so it is reset first.
        EndWatches();
        m_pDlg.reset();
        m_pFix.reset();
    }

    void initialFields()
    {
        // Each command field shows the exact text the matching button sends, which is what the
        // LastSent comparisons below rely on.
        QCOMPARE(Edit(1093)->text(), Cmd(CMD_VERSION));
        QCOMPARE(Edit(1147)->text(), Cmd(CMD_RESET_ALL));
        QCOMPARE(Edit(1097)->text(), Cmd(CMD_CLEAR_ALL));
        // The message id field starts at "0", and the delete command beside it carries that id
        // padded to three digits.
        QCOMPARE(Edit(1094)->text(), QStringLiteral("0"));
        QCOMPARE(Edit(1098)->text(), Cmd(CMD_DELETE, QStringLiteral("000")));
        // The clock's advance in seconds starts at 5 and can be changed only through its spin.
        QCOMPARE(Edit(1099)->text(), QStringLiteral("5"));
        QVERIFY(Edit(1099)->isReadOnly());
        QCOMPARE(Edit(1104)->text(), Cmd(CMD_BRIGHTNESS, QStringLiteral("0")));
        // CMD_POWER_TAKES_STATE selects between this build's two command sets: with it, the power
        // command carries a three-digit state.
        QCOMPARE(Edit(1107)->text(), CMD_POWER_TAKES_STATE
                                         ? Cmd(CMD_POWER_OFF, QStringLiteral("000"))
                                         : Cmd(CMD_POWER_OFF));
        QCOMPARE(Edit(1111)->text(), Cmd(CMD_ECHO, QStringLiteral("00")));
        // The clock field 1101 is in this loop but not compared above, because its text changes
        // every second.
        for (int nId : {1093, 1097, 1098, 1101, 1104, 1107, 1111, 1147})
        {
            QVERIFY(Edit(nId)->isReadOnly());
            QCOMPARE(Edit(nId)->palette().color(QPalette::Text), QColor(255, 0, 0));
        }

        // Both modes start manual.
        QVERIFY(Ctrl<QRadioButton>(m_pDlg.get(), 1140)->isChecked());
        // 1140 and 1143 are the manual choices for brightness and power. On manual, the "..."
        // buttons 1145 and 1146 are off, and the level and power lists are on.
        QVERIFY(Ctrl<QRadioButton>(m_pDlg.get(), 1143)->isChecked());
        QVERIFY(!W(1145)->isEnabled() && !W(1146)->isEnabled());
        QVERIFY(W(1102)->isEnabled() && W(1105)->isEnabled());

        // Sixteen levels, 0 to F, one hex digit each; the level sent is that digit.
        QCOMPARE(Combo(1102)->count(), 16);
        QCOMPARE(Combo(1102)->itemText(0), QStringLiteral("0(暗)"));
        QCOMPARE(Combo(1102)->itemText(15), QStringLiteral("F(最亮)"));
        QCOMPARE(Combo(1108)->count(), 4);
        QCOMPARE(Combo(1109)->count(), 4);
        QCOMPARE(Combo(1108)->view()->minimumWidth(), 330);
        QCOMPARE(Combo(1109)->view()->minimumWidth(), 300);
        QVERIFY(W(1142)->toolTip().contains(QStringLiteral("定时调亮度")));
        QVERIFY(W(1144)->toolTip().contains(QStringLiteral("定时屏幕关机")));
    }

    // Columns: what is typed, what the field keeps, and the three-digit id in the delete command.
    // For example, "a5" loses the letter and keeps "5", giving "005"; typing "400" leaves the
    // field at "0", giving "000".
    void messageId_data()
    {
        QTest::addColumn<QString>("strTyped");
        QTest::addColumn<QString>("strField");
        QTest::addColumn<QString>("strId");
        QTest::newRow("12") << "12"
                            << "12"
                            << "012";
        QTest::newRow("399") << "399"
                             << "399"
                             << "399";
        QTest::newRow("400 turns into 0") << "400"
                                          << "0"
                                          << "000";
        QTest::newRow("empty") << ""
                               << ""
                               << "000";
        QTest::newRow("letters refused") << "a5"
                                         << "5"
                                         << "005";
    }
    void messageId()
    {
        QFETCH(QString, strTyped);
        QFETCH(QString, strField);
        QFETCH(QString, strId);
        // Select all, then type (or Delete for the empty row), so the old "0" never mixes with the
        // new text.
        TypeInto(Edit(1094), strTyped);
        QCOMPARE(Edit(1094)->text(), strField);
        QCOMPARE(Edit(1098)->text(), Cmd(CMD_DELETE, strId));
        Click(W(1096));
        // The button sends the delete command exactly as the field shows it.
        QCOMPARE(m_pFix->LastSent(), Cmd(CMD_DELETE, strId));
    }

    void clockFollowsThePcTime()
    {
        int nDay = 0;
        const QString strFirst = Edit(1101)->text();
        const QDateTime first = ClockOf(strFirst, &nDay);
        QVERIFY2(first.isValid(), qPrintable(strFirst));
        QCOMPARE(nDay, first.date().dayOfWeek());
        // The shown time is the PC time plus the default advance of 5 seconds; 2 seconds of slack
        // covers the once-a-second refresh.
        QVERIFY(qAbs(QDateTime::currentDateTime().addSecs(5).secsTo(first)) <= 2);

        // A new time every second, also without any input.
        QTRY_VERIFY_WITH_TIMEOUT(Edit(1101)->text() != strFirst, 5000);

        // The advance follows the spin; the field cannot be typed into.
        ClickArrow(Ctrl<CSpinButton>(m_pDlg.get(), 1059), true, 70);
        // 70 presses up from 5 stop at 60, so the advance is capped at 60.
        QCOMPARE(Edit(1099)->text(), QStringLiteral("60"));
        const QDateTime later = ClockOf(Edit(1101)->text(), &nDay);
        QVERIFY(qAbs(QDateTime::currentDateTime().addSecs(60).secsTo(later)) <= 2);
        // 61 presses down from 60 stop at 0, the extra press showing that there is no wrap below
        // zero.
        ClickArrow(Ctrl<CSpinButton>(m_pDlg.get(), 1059), false, 61);
        QCOMPARE(Edit(1099)->text(), QStringLiteral("0"));
        // A typed digit is refused because the field is read-only, but the Up key still steps the
        // value by one, from 0 to 1.
        Edit(1099)->setFocus();
        QTest::keyClicks(Edit(1099), QStringLiteral("9"));
        QCOMPARE(Edit(1099)->text(), QStringLiteral("0"));
        QTest::keyClick(Edit(1099), Qt::Key_Up);
        QCOMPARE(Edit(1099)->text(), QStringLiteral("1"));

        // "校时" sends the text shown at that moment.
        const QString strShown = Edit(1101)->text();
        // Captured just before the click, so the comparison holds even when the clock ticks
        // between the two lines.
        Click(W(1100));
        QCOMPARE(m_pFix->LastSent(), strShown);
    }

    // Home, then 15 Downs, reaches F. Home, then 9 Downs, reaches 9, which also shows that Home
    // resets from any earlier choice.
    void manualBrightnessAndPower()
    {
        ChooseByKeys(Combo(1102), 15);
        QCOMPARE(Edit(1104)->text(), Cmd(CMD_BRIGHTNESS, QStringLiteral("F")));
        ChooseByKeys(Combo(1102), 9);
        QCOMPARE(Edit(1104)->text(), Cmd(CMD_BRIGHTNESS, QStringLiteral("9")));
        Click(W(1103));
        QCOMPARE(m_pFix->LastSent(), Cmd(CMD_BRIGHTNESS, QStringLiteral("9")));

        // Entry 1 of the power list is on. With a state, the on command carries "001" where off
        // carries "000".
        ChooseByKeys(Combo(1105), 1);
        const QString strOn =
            CMD_POWER_TAKES_STATE ? Cmd(CMD_POWER_ON, QStringLiteral("001")) : Cmd(CMD_POWER_ON);
        QCOMPARE(Edit(1107)->text(), strOn);
        Click(W(1106));
        QCOMPARE(m_pFix->LastSent(), strOn);
    }

    // The echo command takes its first digit from list 1109 and its second from list 1108: index 1
    // and index 3 give "13". The order in which the lists are chosen does not matter.
    void echoAndBuzzer()
    {
        ChooseByKeys(Combo(1109), 1);
        ChooseByKeys(Combo(1108), 3);
        QCOMPARE(Edit(1111)->text(), Cmd(CMD_ECHO, QStringLiteral("13")));
        Click(W(1110));
        QCOMPARE(m_pFix->LastSent(), Cmd(CMD_ECHO, QStringLiteral("13")));
    }

    // Both commands ask first; the fixture answers yes by default, and each send then shows one
    // box, two in all.
    void resetAndClear()
    {
        Click(W(1182));
        QCOMPARE(m_pFix->LastSent(), Cmd(CMD_RESET_ALL));
        Click(W(1095));
        QCOMPARE(m_pFix->LastSent(), Cmd(CMD_CLEAR_ALL));
        QCOMPARE(m_pFix->Boxes().size(), 2);
    }

    // Resetting, clearing and switching the screen off are sent only after
    // a yes to a question that names the card; the other commands go at once.
    void riskyCommandsAskFirst_data()
    {
        // With power index 0, button 1106 sends screen off; with index 1, it sends screen on. An
        // empty strWhat means no question is expected.
        QTest::addColumn<int>("nButton");
        QTest::addColumn<int>("nPowerIndex");
        QTest::addColumn<QString>("strWhat");
        QTest::newRow("reset all") << 1182 << 0 << "所有参数复位";
        QTest::newRow("clear all") << 1095 << 0 << "清空信息";
        QTest::newRow("screen off") << 1106 << 0 << "黑屏关机";
        QTest::newRow("screen on") << 1106 << 1 << "";
        QTest::newRow("delete one") << 1096 << 0 << "";
        QTest::newRow("brightness") << 1103 << 0 << "";
    }
    void riskyCommandsAskFirst()
    {
        QFETCH(int, nButton);
        QFETCH(int, nPowerIndex);
        QFETCH(QString, strWhat);
        // The name is set so that the question can be checked for quoting it.
        Card()->SetName(QStringLiteral("东门屏"));
        ChooseByKeys(Combo(1105), nPowerIndex);

        // With a no, nothing reaches the port, not even the version probe, and no box is shown.
        m_pFix->SetAnswer(false);
        Click(W(nButton));
        if (strWhat.isEmpty())
        {
            QVERIFY(m_pFix->Questions().isEmpty());
            QVERIFY(m_pFix->Writes() > 0);
            return;
        }
        QCOMPARE(m_pFix->Questions(),
                 QStringList{QStringLiteral("确定要向控制卡“东门屏”发送“%1”吗？").arg(strWhat)});
        QCOMPARE(m_pFix->Writes(), 0);
        QVERIFY(m_pFix->Boxes().isEmpty());

        // With a yes, the question is asked again (two in total), the command is written, and its
        // one box appears.
        m_pFix->SetAnswer(true);
        Click(W(nButton));
        QCOMPARE(m_pFix->Questions().size(), 2);
        QVERIFY(m_pFix->Writes() > 0);
        QCOMPARE(m_pFix->Boxes().size(), 1);
    }

    void automaticBrightness()
    {
        // Slot 2 is enabled with start 8, end 18 and level 5. Together with the default slot 0 (0
        // to 23 at level 0), this gives "2:", the count of enabled slots, then one
        // "start,end,level|" entry per enabled slot in slot order.
        Card()->GetBrightSlots()[2] = CBrightSlot{8, 18, 5, 1};
        Click(W(1142));
        QVERIFY(m_pDlg->IsBrightnessAuto());
        QVERIFY(!W(1102)->isEnabled() && W(1145)->isEnabled());
        const QString strTimed = Cmd(CMD_TIMED_BRIGHTNESS, QStringLiteral("2:0,23,0|8,18,5|"));
        QCOMPARE(Edit(1104)->text(), strTimed);
        Click(W(1103));
        QCOMPARE(m_pFix->LastSent(), strTimed); // whole, though longer than 30 characters

        // Back to manual: the level's command again.
        Click(W(1140));
        QVERIFY(W(1102)->isEnabled() && !W(1145)->isEnabled());
        QCOMPARE(Edit(1104)->text(), Cmd(CMD_BRIGHTNESS, QStringLiteral("0")));
    }

    // The automatic commands are built from the current card whenever the
    // panel is shown and whenever the current card changes; a mode on manual
    // keeps the level's command.
    void automaticModesFollowTheCurrentCard()
    {
        // Both modes go automatic on the fixture's card before the other card becomes current.
        Card()->GetBrightSlots()[2] = CBrightSlot{8, 18, 5, 1};
        Click(W(1142));
        Click(W(1144));
        auto* pOther = new CGsmCard;
        m_pFix->Project().AddCard(pOther);
        // On the other card, only slot 1 of brightness is enabled, giving "1:6,20,9|". Its power
        // slot 0 gives "7:30,22:00": hours are unpadded and minutes take two digits.
        pOther->GetBrightSlots()[0].m_bEnabled = 0;
        pOther->GetBrightSlots()[1] = CBrightSlot{6, 20, 9, 1};
        pOther->GetPowerSlots()[0] = CPowerSlot{7, 30, 22, 0, 1};
        const QString strOtherBright = Cmd(CMD_TIMED_BRIGHTNESS, QStringLiteral("1:6,20,9|"));
        const QString strOtherPower = Cmd(CMD_TIMED_POWER, QStringLiteral("1:7:30,22:00|"));

        // Hidden, then brought up again, so the commands come from OnShowPanel for the new current
        // card.
        m_pDlg->hide();
        m_pFix->Project().SetCurCard(pOther);
        QVERIFY(BringUp(m_pDlg.get()));
        QCOMPARE(Edit(1104)->text(), strOtherBright);
        QCOMPARE(Edit(1107)->text(), strOtherPower);
        Click(W(1103));
        QCOMPARE(m_pFix->LastSent(), strOtherBright);

        // Told of another card while shown; power on manual stays manual.
        Click(W(1143));
        m_pFix->Project().SetCurCard(Card());
        // Called here by hand to tell the shown dialog that the current card changed.
        m_pDlg->OnCurrentCardChanged();
        QCOMPARE(Edit(1104)->text(), Cmd(CMD_TIMED_BRIGHTNESS, QStringLiteral("2:0,23,0|8,18,5|")));
        QCOMPARE(Edit(1107)->text(), CMD_POWER_TAKES_STATE
                                         ? Cmd(CMD_POWER_OFF, QStringLiteral("000"))
                                         : Cmd(CMD_POWER_OFF));
        // The brightness command is rebuilt from the fixture's card, while power, now on manual,
        // keeps the off command.
        QVERIFY(m_pDlg->IsBrightnessAuto() && !m_pDlg->IsPowerAuto());

        // No current card: nothing to send on automatic.
        m_pFix->Project().SetCurCard(nullptr);
        // With no current card, the automatic brightness command is empty.
        m_pDlg->OnCurrentCardChanged();
        QCOMPARE(Edit(1104)->text(), QString());
    }

    void automaticWithNothingEnabledSendsNothing()
    {
        // With every power slot off, the automatic command is empty; the send button then writes
        // nothing and shows no box.
        for (CPowerSlot& slot : Card()->GetPowerSlots())
            slot.m_bEnabled = 0;
        Click(W(1144));
        QCOMPARE(Edit(1107)->text(), QString());
        Click(W(1106));
        QCOMPARE(m_pFix->Writes(), 0);
        QCOMPARE(m_pFix->Boxes().size(), 0);
    }

    void timedDialogCancelStillSwitches()
    {
        Click(W(1144));
        // The default power slot 0 runs from 0:00 to 23:59, so automatic power starts with that
        // one entry.
        QCOMPARE(Edit(1107)->text(), Cmd(CMD_TIMED_POWER, QStringLiteral("1:0:00,23:59|")));
        Click(W(1143)); // manual again; "..." is off
        QVERIFY(!W(1146)->isEnabled());
        Click(W(1144));

        const auto before = Card()->GetPowerSlots();
        // The handler runs when the timed dialog comes up modally from the next click. Ids 1 and 2
        // are that dialog's OK and Cancel, and its row i is ticked by 1158 + i.
        WhenModal<CDlgAuto>(
            [](CDlgAuto* pDlg)
            {
                QCOMPARE(pDlg->GetKind(), int(CDlgAuto::Power));
                Click(FindCtrl(pDlg, 1159)); // tick row 2
                Click(FindCtrl(pDlg, 2));    // Cancel
            });
        Click(W(1146));
        // Cancel leaves the card's slots as they were, yet the mode stays automatic and the
        // command is unchanged.
        QCOMPARE(Card()->GetPowerSlots()[1].m_bEnabled, before[1].m_bEnabled);
        QVERIFY(m_pDlg->IsPowerAuto());
        QCOMPARE(Edit(1107)->text(), Cmd(CMD_TIMED_POWER, QStringLiteral("1:0:00,23:59|")));
    }

    void timedDialogOkUpdatesTheCommand()
    {
        // Automatic brightness first, so that its "..." button 1145 is on.
        Click(W(1142));
        WhenModal<CDlgAuto>(
            [](CDlgAuto* pDlg)
            {
                QCOMPARE(pDlg->GetKind(), int(CDlgAuto::Brightness));
                Click(FindCtrl(pDlg, 1160)); // tick row 3
                // Row i's spins are 1059, 1060 and 1061 plus 3 * i, for start, end and value, so +
                // 6 is row index 2. The end hour does not wrap below 0, and the value stops at 9
                // after 12 presses, giving the entry "6,0,9".
                ClickArrow(Ctrl<CSpinButton>(pDlg, 1060 + 6), false,
                           1); // its end hour 0 - 1: stays 0
                ClickArrow(Ctrl<CSpinButton>(pDlg, 1059 + 6), true, 6);  // start 6
                ClickArrow(Ctrl<CSpinButton>(pDlg, 1061 + 6), true, 12); // value 9 at most
                Click(FindCtrl(pDlg, 1));                                // OK
            });
        Click(W(1145));
        QVERIFY(m_pDlg->IsBrightnessAuto());
        QCOMPARE(Edit(1104)->text(), Cmd(CMD_TIMED_BRIGHTNESS, QStringLiteral("2:0,23,0|6,0,9|")));
    }

    void versionQueryShowsTheReply()
    {
        // The scripted card answers the version query; its reply fills field 1137, and one
        // Information box is shown.
        Click(W(1092));
        QCOMPARE(m_pFix->LastSent(), Cmd(CMD_VERSION));
        QCOMPARE(Ctrl<QLineEdit>(m_pDlg.get(), 1137)->text(),
                 QStringLiteral("VER:VI-DAR RI-ZOR-O21 V1.0"));
        // A screen reader reads it as text, not only as a name.
        QAccessibleInterface* pAcc =
            QAccessible::queryAccessibleInterface(Ctrl<QLineEdit>(m_pDlg.get(), 1137));
        QVERIFY(pAcc && pAcc->textInterface());
        QCOMPARE(pAcc->textInterface()->text(0, pAcc->textInterface()->characterCount()),
                 QStringLiteral("VER:VI-DAR RI-ZOR-O21 V1.0"));
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QCOMPARE(m_pFix->Boxes().first().icon, KxMsgIcon::Information);

        // A silent card: the reply field empties.
        m_pFix->Device().fnAnswer = [](const QByteArray&) { return CFakeAnswer{}; };
        // With an empty answer from the card, the reply field is cleared rather than keeping the
        // earlier reply.
        Click(W(1092));
        QCOMPARE(Ctrl<QLineEdit>(m_pDlg.get(), 1137)->text(), QString());
    }

    void withoutACardNothingIsSent()
    {
        m_pFix->Project().SetCurCard(nullptr);
        // With no current card, none of the send buttons writes anything or shows a box, the
        // version query included.
        for (int nId : {1092, 1182, 1095, 1096, 1100, 1103, 1106, 1110})
            Click(W(nId));
        QCOMPARE(m_pFix->Writes(), 0);
        QCOMPARE(m_pFix->Boxes().size(), 0);
    }
};

// The timed settings dialog on its own.
class TestTimedDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<CPanelFixture> m_pFix;

    // Row i of the timed dialog uses check box 1158 + i, start picker 1170 + i and end picker 1174
    // + i; its number fields are 1146, 1147 and 1148 plus 3 * i.
    static QCheckBox* Box(CDlgAuto* p, int i) { return Ctrl<QCheckBox>(p, 1158 + i); }
    static QString Num(CDlgAuto* p, int nId) { return Ctrl<QLineEdit>(p, nId)->text(); }
    static QTime From(CDlgAuto* p, int i) { return Ctrl<QDateTimeEdit>(p, 1170 + i)->time(); }
    static QTime To(CDlgAuto* p, int i) { return Ctrl<QDateTimeEdit>(p, 1174 + i)->time(); }

private slots:
    void init() { m_pFix = std::make_unique<CPanelFixture>(); }
    void cleanup() { m_pFix.reset(); }

    void brightnessDefaults()
    {
        // Brightness kind: row 0 is ticked from 0 to 23 at level 0, and rows 1 to 3 are unticked
        // with zeros. The number fields and spins are shown, and the time pickers are hidden.
        CDlgAuto dlg(CDlgAuto::Brightness, m_pFix->Card());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("定时设置"));
        QVERIFY(Box(&dlg, 0)->isChecked());
        QCOMPARE(Num(&dlg, 1146), QStringLiteral("0"));
        QCOMPARE(Num(&dlg, 1147), QStringLiteral("23"));
        QCOMPARE(Num(&dlg, 1148), QStringLiteral("0"));
        for (int i = 1; i < 4; ++i)
        {
            QVERIFY(!Box(&dlg, i)->isChecked());
            for (int nId : {1146, 1147, 1148})
                QCOMPARE(Num(&dlg, nId + 3 * i), QStringLiteral("0"));
        }
        QVERIFY(FindCtrl(&dlg, 1146)->isVisible() && FindCtrl(&dlg, 1061)->isVisible());
        QVERIFY(!FindCtrl(&dlg, 1170)->isVisible() && !FindCtrl(&dlg, 1178)->isVisible());
        QVERIFY(FindCtrl(&dlg, 1164)->isVisible());
        QVERIFY(Ctrl<QLineEdit>(&dlg, 1146)->isReadOnly());
    }

    void powerDefaultsAndCaptions()
    {
        // Power kind: row 0 is ticked from 0:00 to 23:59, and the other rows are at 0:00. The
        // pickers show only HH:mm over a fixed date, and the number fields and spins are hidden.
        CDlgAuto dlg(CDlgAuto::Power, m_pFix->Card());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(Box(&dlg, 0)->isChecked());
        QCOMPARE(From(&dlg, 0), QTime(0, 0));
        QCOMPARE(To(&dlg, 0), QTime(23, 59));
        for (int i = 1; i < 4; ++i)
        {
            QVERIFY(!Box(&dlg, i)->isChecked());
            QCOMPARE(From(&dlg, i), QTime(0, 0));
            QCOMPARE(To(&dlg, i), QTime(0, 0));
        }
        auto* pFrom = Ctrl<QDateTimeEdit>(&dlg, 1170);
        QCOMPARE(pFrom->displayFormat(), QStringLiteral("HH:mm"));
        QCOMPARE(pFrom->date(), QDate(2010, 1, 1));
        QVERIFY(pFrom->isVisible() && FindCtrl(&dlg, 1178)->isVisible());
        QVERIFY(!FindCtrl(&dlg, 1146)->isVisible() && !FindCtrl(&dlg, 1059)->isVisible());
        // No value column; "结束" stands over the end pickers.
        QVERIFY(!FindCtrl(&dlg, 1164)->isVisible());
        // With the value column hidden, header 1163 moves over the end pickers and stays on the
        // same row as header 1162.
        QCOMPARE(FindCtrl(&dlg, 1163)->x(), FindCtrl(&dlg, 1174)->x());
        QCOMPARE(FindCtrl(&dlg, 1163)->y(), FindCtrl(&dlg, 1162)->y());
    }

    void okStoresTheRowsOfItsKind()
    {
        CGsmCard* pCard = m_pFix->Card();
        const auto bright = pCard->GetBrightSlots();
        CDlgAuto dlg(CDlgAuto::Power, m_pFix->Card());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Rows 1 and 3 ticked; row 3 from 22:00 to 06:00, across midnight.
        Click(Box(&dlg, 2));
        auto* pFrom = Ctrl<QDateTimeEdit>(&dlg, 1172);
        auto* pTo = Ctrl<QDateTimeEdit>(&dlg, 1176);
        pFrom->setFocus();
        pFrom->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(pFrom, QStringLiteral("22"));
        pTo->setFocus();
        pTo->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(pTo, QStringLiteral("06"));
        QCOMPARE(pFrom->time(), QTime(22, 0));
        QCOMPARE(pTo->time(), QTime(6, 0));
        Click(FindCtrl(&dlg, 1));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        const auto& power = pCard->GetPowerSlots();
        QCOMPARE(power[0].m_bEnabled, 1);
        QCOMPARE(power[1].m_bEnabled, 0);
        QCOMPARE(power[2].m_bEnabled, 1);
        QCOMPARE(power[3].m_bEnabled, 0);
        // A span across midnight is stored as given, start 22 and end 6, without reordering.
        QCOMPARE(power[2].m_nStartHour, 22);
        QCOMPARE(power[2].m_nEndHour, 6);
        QString strCmd;
        // A positive return comes with the command text for the enabled power rows, row 0 first.
        QVERIFY(pCard->BuildTimedPowerCommand(&strCmd) > 0);
        QCOMPARE(strCmd, Cmd(CMD_TIMED_POWER, QStringLiteral("2:0:00,23:59|22:00,6:00|")));
        // The other schedule is left alone.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(pCard->GetBrightSlots()[i].m_bEnabled, bright[i].m_bEnabled);
    }

    void brightnessValueStopsAtNine()
    {
        CDlgAuto dlg(CDlgAuto::Brightness, m_pFix->Card());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // 15 presses stop the value at 9; 3 presses leave the end at 23, because it does not wrap.
        ClickArrow(Ctrl<CSpinButton>(&dlg, 1061), true, 15);
        QCOMPARE(Num(&dlg, 1148), QStringLiteral("9"));
        ClickArrow(Ctrl<CSpinButton>(&dlg, 1060), true, 3);
        QCOMPARE(Num(&dlg, 1147), QStringLiteral("23"));
        Ctrl<QLineEdit>(&dlg, 1146)->setFocus();
        // Up on the read-only start field still steps it from 0 to 1. Return then accepts, because
        // OK is the default button.
        QTest::keyClick(Ctrl<QLineEdit>(&dlg, 1146), Qt::Key_Up);
        QTest::keyClick(&dlg, Qt::Key_Return); // OK is the default button
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const CBrightSlot& slot = m_pFix->Card()->GetBrightSlots()[0];
        QCOMPARE(slot.m_nLevel, 9);
        QCOMPARE(slot.m_nStartHour, 1);
        QCOMPARE(slot.m_nEndHour, 23);
    }

    void cancelLeavesTheCard()
    {
        CDlgAuto dlg(CDlgAuto::Brightness, m_pFix->Card());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Unticking row 0, ticking row 3 and moving a start hour are all discarded by Cancel.
        Click(Box(&dlg, 0));
        Click(Box(&dlg, 3));
        ClickArrow(Ctrl<CSpinButton>(&dlg, 1059), true, 4);
        Click(FindCtrl(&dlg, 2));
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        const auto& schedule = m_pFix->Card()->GetBrightSlots();
        QCOMPARE(schedule[0].m_bEnabled, 1);
        QCOMPARE(schedule[0].m_nStartHour, 0);
        QCOMPARE(schedule[3].m_bEnabled, 0);
    }
};

// One QApplication for both test objects. Each qExec gets the same arguments, and the exit code is
// the sum of their failure counts.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestPanelMore more;
    TestTimedDialog timed;
    int nFailed = QTest::qExec(&more, argc, argv);
    nFailed += QTest::qExec(&timed, argc, argv);
    return nFailed;
}

#include "tst_panel_more.moc"

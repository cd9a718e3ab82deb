// Every panel by keyboard and screen reader: each control has a name that
// is read out, and Tab reaches every control that can take the focus.
#include "tst_panel_fixture.h"

#include "ComboBusChoice.h"
#include "DivWnd.h"
#include "DlgAuto.h"
#include "DlgBind.h"
#include "DlgDiv.h"
#include "DlgMore.h"
#include "DlgMsg.h"
#include "DlgScrInfo.h"
#include "DlgScreen.h"
#include "SpinButton.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextEdit>

#include <functional>

namespace
{
// Decides which widgets must carry a spoken name: buttons, lists, single- and multi-line edits,
// spin boxes, CSpinButton and CDivWnd. The parent test runs first because the inner QLineEdit of a
// list or spin box would otherwise pass the QLineEdit test and be checked on its own.
bool IsControl(QWidget* p)
{
    if (qobject_cast<QComboBox*>(p->parentWidget()) ||
        qobject_cast<QAbstractSpinBox*>(p->parentWidget()))
        return false; // the inner edit of a list or time picker; the outer one is named
    return qobject_cast<QAbstractButton*>(p) || qobject_cast<QComboBox*>(p) ||
           qobject_cast<QLineEdit*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
           qobject_cast<QPlainTextEdit*>(p) || qobject_cast<QTextEdit*>(p) ||
           qobject_cast<CSpinButton*>(p) || qobject_cast<CDivWnd*>(p);
}

// The control a focus widget belongs to.
QWidget* Owner(QWidget* p)
{
    // Tab can leave the focus on a list's or spin box's inner edit while the tab stops hold the
    // outer control, so the inner widget is mapped to its parent. Any other widget, and null, come
    // back unchanged.
    if (p && (qobject_cast<QComboBox*>(p->parentWidget()) ||
              qobject_cast<QAbstractSpinBox*>(p->parentWidget())))
        return p->parentWidget();
    return p;
}
} // namespace

// Each slot gets a fresh fixture from init and drops it in cleanup, so card state does not carry
// from one panel to the next.
class TestPanelAccess : public QObject
{
    Q_OBJECT

    std::unique_ptr<CPanelFixture> m_pFix;

private slots:
    void init()
    {
        m_pFix = std::make_unique<CPanelFixture>();
        // The card gets a page for the message panel to edit and a zone at x 32, so the panels
        // open on a filled card.
        auto* pPage = new CGsmPage(m_pFix->Card());
        m_pFix->Card()->AddPage(pPage);
        auto* pZone = new CDivObj;
        pZone->SetX(32);
        m_pFix->Card()->AddZone(pZone);
    }
    void cleanup() { m_pFix.reset(); }

    // A screen reader chooses an entry of a closed drop-down list by the
    // entry's Toggle action: the list takes it as the user's pick (the
    // message's colour changes), not only the hidden popup's row.
    void dropDownEntryChosenByItsAction()
    {
        qApp->installEventFilter(new CComboBusChoice(qApp));
        CDlgMsg panel(m_pFix->Project(), nullptr);
        CGsmPage* pPage = m_pFix->Card()->GetPageList().first();
        panel.SetPage(pPage);
        QVERIFY(BringUp(&panel));
        QComboBox* pColor = Ctrl<QComboBox>(&panel, 1021);
        QCOMPARE(pColor->currentIndex(), 0);
        QSignalSpy activated(pColor, &QComboBox::activated);
        // The list's first accessible child is taken as the set of entries. If it is missing, the
        // test fails here.
        QAccessibleInterface* pList = QAccessible::queryAccessibleInterface(pColor)->child(0);
        QVERIFY(pList);
        QAccessibleInterface* pEntry = nullptr;
        // Stops at the first entry whose Name equals item 2's text. Item 2 is chosen so that a
        // pick shows against the starting index 0.
        for (int i = 0; i < pList->childCount() && !pEntry; ++i)
            if (pList->child(i)->text(QAccessible::Name) == pColor->itemText(2))
                pEntry = pList->child(i);
        QVERIFY(pEntry && pEntry->actionInterface());
        // Toggling the entry must move the list to index 2 and emit activated exactly once, as a
        // user pick does. It must also store colour 2 on the page.
        pEntry->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(pColor->currentIndex(), 2);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(pPage->GetColor(), 2);
    }

    // nPanel picks the branch of the switch in panels, and strShot names the screenshot file
    // panel-<strShot>.png.
    void panels_data()
    {
        QTest::addColumn<int>("nPanel");
        QTest::addColumn<QString>("strShot");
        QTest::newRow("message editor") << 0 << "msg";
        QTest::newRow("screen parameters") << 1 << "screen";
        QTest::newRow("screen information") << 2 << "scrinfo";
        QTest::newRow("zone editor") << 3 << "div";
        QTest::newRow("number binding") << 4 << "bind";
        QTest::newRow("more settings") << 5 << "more";
        QTest::newRow("timed brightness") << 6 << "auto-brightness";
        QTest::newRow("timed power") << 7 << "auto-power";
    }
    void panels()
    {
        QFETCH(int, nPanel);
        QFETCH(QString, strShot);
        CGsmCard* pCard = m_pFix->Card();
        std::unique_ptr<QWidget> pPanel;
        switch (nPanel)
        {
        case 0:
        {
            auto* p = new CDlgMsg(m_pFix->Project(), nullptr);
            p->SetPage(pCard->GetPageList().first());
            pPanel.reset(p);
            break;
        }
        case 1:
            pPanel.reset(new CDlgScreen(m_pFix->Project(), nullptr));
            break;
        case 2:
        {
            auto* p = new CDlgScrInfo(m_pFix->Project(), nullptr);
            p->ShowCard(pCard);
            pPanel.reset(p);
            break;
        }
        case 3:
            pPanel.reset(new CDlgDiv(m_pFix->Project(), nullptr));
            break;
        case 4:
            pPanel.reset(new CDlgBind(m_pFix->Project(), nullptr));
            break;
        case 5:
            pPanel.reset(new CDlgMore(m_pFix->Project(), nullptr));
            break;
        default:
            // Rows 6 and 7 share this branch: 6 opens the brightness schedule, and any other value
            // opens the power schedule.
            pPanel.reset(
                new CDlgAuto(nPanel == 6 ? CDlgAuto::Brightness : CDlgAuto::Power, m_pFix->Card()));
            break;
        }
        pPanel->show();
        // Called by name after show. If a panel has no such invokable method, the call returns
        // false and the test goes on.
        QMetaObject::invokeMethod(pPanel.get(), "OnShowPanel");
        QVERIFY(QTest::qWaitForWindowExposed(pPanel.get()));
        // The panel must be the active window, or the setFocus and simulated Tab presses below
        // would not move the keyboard focus.
        pPanel->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pPanel.get()));

        // Screenshots for the documentation, when asked for (run under a real
        // display: KX_SHOT_DIR=docs xvfb-run -a <this test> -platform xcb).
        const QString strShotDir = qEnvironmentVariable("KX_SHOT_DIR");
        if (!strShotDir.isEmpty())
            QVERIFY(pPanel->grab().save(strShotDir + QStringLiteral("/panel-%1.png").arg(strShot)));

        // Every control has a name a screen reader reads out.
        QList<QWidget*> tabStops;
        // All descendants, visible or not. This count also bounds the Tab loop.
        const QList<QWidget*> all = pPanel->findChildren<QWidget*>();
        int nControls = 0;
        for (QWidget* p : all)
        {
            if (!IsControl(p) || !p->isVisibleTo(pPanel.get()))
                continue;
            ++nControls;
            QAccessibleInterface* pAcc = QAccessible::queryAccessibleInterface(p);
            QVERIFY(pAcc);
            const QString strName = pAcc->text(QAccessible::Name);
            QVERIFY2(!strName.trimmed().isEmpty(),
                     qPrintable(QStringLiteral("%1 (id %2) has no name")
                                    .arg(p->metaObject()->className())
                                    .arg(GetCtrlId(p))));
            // Only enabled controls whose focus policy includes Tab are expected to be reached by
            // the key.
            if (p->isEnabled() && (p->focusPolicy() & Qt::TabFocus))
                tabStops.append(p);
        }
        // More than three named controls guards against a panel that built too little to test.
        QVERIFY(nControls > 3);

        // Tab from the first stop reaches every stop (none traps the key).
        QVERIFY(!tabStops.isEmpty());
        tabStops.first()->setFocus(Qt::TabFocusReason);
        QSet<QWidget*> reached;
        // Presses Tab at most three times the number of child widgets, so a cycle that skips a
        // stop still ends: 40 widgets give 120 presses. The loop ends early once every stop is
        // reached.
        for (int i = 0; i < 3 * all.size() && reached.size() < tabStops.size(); ++i)
        {
            // Fails if the focus has left the application. The inner edit of a list counts as the
            // list.
            QWidget* pFocus = Owner(QApplication::focusWidget());
            QVERIFY(pFocus);
            if (tabStops.contains(pFocus))
                reached.insert(pFocus);
            // The key goes to the real focus widget, not its owner, as a user's press would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (QWidget* p : tabStops)
        {
            // Tab enters a group of radio buttons once; the arrow keys move
            // within it.
            auto* pRadio = qobject_cast<QAbstractButton*>(p);
            // A button in a QButtonGroup passes if some member of its group was reached.
            if (pRadio && pRadio->group())
            {
                bool bGroupReached = false;
                for (QAbstractButton* pOther : pRadio->group()->buttons())
                    bGroupReached = bGroupReached || reached.contains(pOther);
                QVERIFY(bGroupReached);
                continue;
            }
            QVERIFY2(reached.contains(p),
                     qPrintable(QStringLiteral("%1 (id %2) is not reached by Tab")
                                    .arg(p->metaObject()->className())
                                    .arg(GetCtrlId(p))));
        }
    }
};

// Creates the application and runs every private slot, with init before and cleanup after each.
QTEST_MAIN(TestPanelAccess)
#include "tst_panel_access.moc"

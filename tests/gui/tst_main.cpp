// kx-gui-test: both command sets
// The main window with its real panels: start-up, layout, views and the
// password gate, tree selection, the toolbar, the project send through a
// scripted card with its progress dialog, the export file, and switching to
// English and back.
#include "../tst_files.h"
#include "../tst_qr_reader.h"
#include "../tst_tmpfs.h"
#include "tst_main_modal.h"
#include "tst_panel_fixture.h"

#include "ButtonEx.h"
#include "DlgButton.h"
#include "DlgInst.h"
#include "DlgLeft.h"
#include "DlgMenu.h"
#include "DlgPreview.h"
#include "DlgPwd.h"
#include "DlgScreen.h"
#include "KX_GSMDlg.h"
#include "KxProject.h"
#include "LanguageList.h"
#include "LanguageManager.h"
#include "QtTranslations.h"
#include "SendProgress.h"
#include "Settings.h"
#include "SignView.h"
#include "WindowPlacer.h"

#include <QAccessible>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cerrno>
#include <functional>

namespace
{
// Answers the password dialog with a code (or cancels with an empty one).
void AnswerPassword(const QString& strCode, int* pAsked = nullptr)
{
    WhenModal<CDlgPwd>(
        [strCode, pAsked](CDlgPwd* pDlg)
        {
            if (pAsked)
                ++*pAsked;
            if (strCode.isEmpty())
            {
                pDlg->reject();
                return;
            }
            Ctrl<QLineEdit>(pDlg, 1135)->setText(strCode);
            Click(Ctrl<QPushButton>(pDlg, 1));
        });
}

void AnswerExport(bool bAll, bool bOk = true)
{
    WhenModal<CDlgInst>(
        [bAll, bOk](CDlgInst* pDlg)
        {
            if (bAll)
                Click(Ctrl<QRadioButton>(pDlg, 1186));
            Click(Ctrl<QPushButton>(pDlg, bOk ? 1 : 2));
        });
}

// Chooses the QR sheet in the export dialog, with the checked content.
void AnswerExportQr()
{
    WhenModal<CDlgInst>(
        [](CDlgInst* pDlg)
        {
            Click(pDlg->findChild<QRadioButton*>(QStringLiteral("rdoQr")));
            Click(Ctrl<QPushButton>(pDlg, 1));
        });
}

// Answers the save dialog of the QR sheet as a user would: the form picked
// from its list (nFilter; -1 leaves it), then the name typed (empty:
// Cancel). *pAsked (when given) counts the dialogs.
void AnswerSheetFile(int nFilter, const QString& strPath, int* pAsked = nullptr)
{
    WhenModal<QFileDialog>(
        [=](QFileDialog* pDlg)
        {
            if (pAsked)
                ++*pAsked;
            if (strPath.isEmpty())
            {
                pDlg->reject();
                return;
            }
            if (nFilter >= 0)
            {
                auto* pCombo = pDlg->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                pCombo->setCurrentIndex(nFilter);
                // What a click on the entry sends.
                emit pCombo->activated(nFilter);
                emit pCombo->textActivated(pCombo->itemText(nFilter));
            }
            pDlg->selectFile(strPath);
            // As the Save button does: the dialog's own accept() checks the
            // name and adds the suffix.
            static_cast<QDialog*>(pDlg)->accept();
        });
}

CGsmPage* AddPage(CGsmCard* pCard, const QString& strContent, bool bChecked = true)
{
    auto* pPage = new CGsmPage(pCard);
    pCard->AddPage(pPage);
    pPage->SetContent(strContent);
    pPage->UpdateCaption();
    pPage->SetChecked(bChecked);
    return pPage;
}

// The message commands of a card as send and export build them: the ticked
// messages (or all), numbered from 000 across the card.
QStringList CardCommands(const CGsmCard* pCard, bool bAll)
{
    QStringList list;
    for (const CGsmPage* pPage : pCard->GetPageList())
    {
        if (bAll || pPage->IsChecked())
            pPage->BuildCommands(&list, int(list.size()));
    }
    return list;
}
} // namespace

class TestMain : public QObject
{
    Q_OBJECT

    std::unique_ptr<CPanelFixture> m_pFix;
    std::unique_ptr<QTemporaryDir> m_pDir;
    // The settings of the run, as the application owns them.
    CKxSettings m_settings;
    std::unique_ptr<CKX_GSMDlg> m_pDlg;
    QList<QUrl> m_opened;

    CDlgLeft* Left() const { return m_pDlg->GetLeft(); }
    CDlgMenu* Menu() const { return m_pDlg->GetMenu(); }
    QTreeWidget* Tree() const { return Left()->GetTree(); }
    bool Visible(int nPanel) const { return m_pDlg->GetPanel(nPanel)->isVisible(); }

    void Open(const QString& strProgramDir = QString())
    {
        m_pDlg =
            std::make_unique<CKX_GSMDlg>(m_pFix->Project(), m_settings,
                                         strProgramDir.isEmpty() ? m_pDir->path() : strProgramDir);
        m_pDlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pDlg.get()));
        // The tree fills itself once start-up is done.
        QCoreApplication::processEvents();
    }
    // What the card received, without the version queries that find it.
    QStringList Received() const
    {
        QStringList texts;
        const auto& writes = m_pFix->Device().writes;
        for (const QByteArray& bytes : writes)
        {
            if (bytes != writes.first())
                texts << KxFromAnsi(bytes);
        }
        return texts;
    }
    QStringList Boxes() const
    {
        QStringList texts;
        for (const KxShownBox& box : m_pFix->Boxes())
            texts << box.strText;
        return texts;
    }

public slots:
    void openFile(const QUrl& url) { m_opened << url; }

private slots:
    void initTestCase()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openFile");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void init()
    {
        m_pFix = std::make_unique<CPanelFixture>();
        m_pDir = std::make_unique<QTemporaryDir>();
        ScanLanguageFiles(m_pDir->path()); // no language files
        g_langManager.ClearStrings();
        m_settings = CKxSettings();
        m_pFix->Project().SetCurCard(nullptr);
        m_opened.clear();
    }
    void cleanup()
    {
        EndWatches();
        m_pDlg.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_langManager.ClearStrings();
        g_langMap.clear();
        KxLoadQtTranslations(0);
        m_pFix.reset();
    }

    void startUpWithoutLanguages()
    {
        AddPage(m_pFix->Card(), QStringLiteral("你好"));
        m_pDlg = std::make_unique<CKX_GSMDlg>(m_pFix->Project(), m_settings, m_pDir->path());
        // Before the tree reports a selection there is no current card, and
        // the settings commands of the toolbar do nothing.
        QVERIFY(!m_pFix->Project().GetCurCard());
        int nAsked = 0;
        AnswerPassword(QString(), &nAsked);
        m_pDlg->OnToolbarCommand(1011, 0);
        m_pDlg->OnToolbarCommand(1127, 0);
        QCOMPARE(m_pDlg->GetView(), int(CKX_GSMDlg::kViewMain));
        QCOMPARE(nAsked, 0);
        m_pDlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pDlg.get()));
        QCoreApplication::processEvents();

        QVERIFY(m_pDlg->windowTitle().startsWith(QStringLiteral("VI-DAR V5.5 - ")));
        QVERIFY(m_pDlg->windowTitle().endsWith(QStringLiteral(".example")));
        QCOMPARE(m_settings.m_nLang, 2052);
        QVERIFY(!m_pDlg->GetLanguageMenu());
        QVERIFY(Menu()->GetButton(1010)->isHidden());
        QCOMPARE(Menu()->GetButton(1011)->x(),
                 Menu()->GetButton(1018)->x() + Menu()->GetButton(1018)->width() + 6);

        // Filled, with the message selected: the editor shows.
        QCOMPARE(Tree()->topLevelItemCount(), 1);
        QCOMPARE(m_pFix->Project().GetCurCard(), m_pFix->Card());
        QVERIFY(Visible(CKX_GSMDlg::kMsg));
        QVERIFY(!Visible(CKX_GSMDlg::kScrInfo));
        QVERIFY(Visible(CKX_GSMDlg::kMenu) && Visible(CKX_GSMDlg::kLeft));
        QVERIFY(!Visible(CKX_GSMDlg::kButton));

        // The arrangement: toolbar band on top, tree at the left, the editor
        // beside it, the card settings bar along the bottom.
        QWidget* pTree = m_pDlg->GetPanel(CKX_GSMDlg::kLeft);
        QWidget* pMsg = m_pDlg->GetPanel(CKX_GSMDlg::kMsg);
        QCOMPARE(pTree->pos(), QPoint(0, 60));
        QCOMPARE(pMsg->pos(), QPoint(pTree->width(), 60));
        QCOMPARE(m_pDlg->GetPanel(CKX_GSMDlg::kMenu)->size(), QSize(m_pDlg->width(), 60));
        QCOMPARE(m_pDlg->GetPanel(CKX_GSMDlg::kButton)->geometry(),
                 QRect(0, m_pDlg->height() - 60, m_pDlg->width(), 60));
        QCOMPARE(m_pDlg->height(), qMax(pTree->height(), pMsg->height()) + 60);
        QCOMPARE(m_pDlg->GetPanel(CKX_GSMDlg::kMore)->pos(), QPoint(70, 40));
    }

    void selectionChoosesThePanel()
    {
        CGsmCard* pCard1 = m_pFix->Card();
        AddPage(pCard1, QStringLiteral("一"));
        auto* pCard2 = new CGsmCard;
        m_pFix->Project().AddCard(pCard2);
        pCard2->SetSendMode(3);
        pCard2->SetCardType(1);
        Open();

        // The last card has no message, so the first card's message ends
        // selected: the editor shows and that card is current.
        QCOMPARE(m_pFix->Project().GetCurCard(), pCard1);
        QVERIFY(Visible(CKX_GSMDlg::kMsg));
        QVERIFY(!Visible(CKX_GSMDlg::kScrInfo));

        // A card: its summary, and its values in the toolbar's lists.
        Tree()->setCurrentItem(Tree()->topLevelItem(1));
        QCOMPARE(m_pFix->Project().GetCurCard(), pCard2);
        QVERIFY(Visible(CKX_GSMDlg::kScrInfo));
        QVERIFY(!Visible(CKX_GSMDlg::kMsg));
        QCOMPARE(Menu()->GetSendModeList()->currentIndex(), 3);
        QCOMPARE(Menu()->GetCardTypeList()->currentIndex(), 1);

        // A message: its card becomes current and the lists follow it.
        Tree()->setCurrentItem(Tree()->topLevelItem(0)->child(0));
        QCOMPARE(m_pFix->Project().GetCurCard(), pCard1);
        QVERIFY(Visible(CKX_GSMDlg::kMsg));
        QVERIFY(!Visible(CKX_GSMDlg::kScrInfo));
        QCOMPARE(Menu()->GetSendModeList()->currentIndex(), 0);
        ChooseByKeys(Menu()->GetSendModeList(), 1);
        QCOMPARE(pCard1->GetSendMode(), 1);
        QCOMPARE(pCard2->GetSendMode(), 3);
    }

    void viewsAndThePasswordGate()
    {
        AddPage(m_pFix->Card(), QStringLiteral("一"));
        Open();
        auto* pBar = m_pDlg->GetButtonBar();

        // Cancel at the gate: nothing changes.
        int nAsked = 0;
        AnswerPassword(QString(), &nAsked);
        Click(Menu()->GetButton(1011));
        QCOMPARE(nAsked, 1);
        QCOMPARE(m_pDlg->GetView(), int(CKX_GSMDlg::kViewMain));
        QVERIFY(Visible(CKX_GSMDlg::kMsg));

        // A wrong code is refused and may be tried again in the same dialog.
        WhenModal<CDlgPwd>(
            [](CDlgPwd* pDlg)
            {
                Ctrl<QLineEdit>(pDlg, 1135)->setText(QStringLiteral("123"));
                Click(Ctrl<QPushButton>(pDlg, 1));
                Ctrl<QLineEdit>(pDlg, 1135)->setText(QStringLiteral("735"));
                Click(Ctrl<QPushButton>(pDlg, 1));
            });
        Click(Menu()->GetButton(1011));
        QCOMPARE(Boxes(), QStringList{QStringLiteral("输入的密码不正确！请重新输入。")});
        QCOMPARE(m_pDlg->GetView(), int(CKX_GSMDlg::kViewScreen));
        QVERIFY(Visible(CKX_GSMDlg::kScreen));
        QVERIFY(Visible(CKX_GSMDlg::kButton));
        QVERIFY(!Visible(CKX_GSMDlg::kMenu) && !Visible(CKX_GSMDlg::kLeft));

        // Unlocked for the run: the binding panel opens without a question.
        nAsked = 0;
        AnswerPassword(QString(), &nAsked);
        Click(Ctrl<QPushButton>(pBar, 1003));
        QCOMPARE(m_pDlg->GetView(), int(CKX_GSMDlg::kViewBind));
        QVERIFY(Visible(CKX_GSMDlg::kBind) && !Visible(CKX_GSMDlg::kScreen));
        Click(Ctrl<QPushButton>(pBar, 1002));
        QVERIFY(Visible(CKX_GSMDlg::kDiv) && !Visible(CKX_GSMDlg::kBind));
        Click(Ctrl<QPushButton>(pBar, 1004));
        QVERIFY(Visible(CKX_GSMDlg::kMore) && !Visible(CKX_GSMDlg::kDiv));
        QCOMPARE(nAsked, 0);

        // Back: the main view with the editor, as the selection is a message.
        Click(Ctrl<QPushButton>(pBar, 1000));
        QCOMPARE(m_pDlg->GetView(), int(CKX_GSMDlg::kViewMain));
        QVERIFY(Visible(CKX_GSMDlg::kMenu) && Visible(CKX_GSMDlg::kLeft));
        QVERIFY(Visible(CKX_GSMDlg::kMsg) && !Visible(CKX_GSMDlg::kButton));
        QVERIFY(!Visible(CKX_GSMDlg::kMore));

        // The screen information panel's "普通设置" leads to the more
        // settings panel, never guarded.
        m_settings.m_bUnlocked = false;
        Tree()->setCurrentItem(Tree()->topLevelItem(0));
        QVERIFY(Visible(CKX_GSMDlg::kScrInfo));
        Click(FindCtrl(m_pDlg->GetPanel(CKX_GSMDlg::kScrInfo), 1048));
        QCOMPARE(m_pDlg->GetView(), int(CKX_GSMDlg::kViewMore));
        QCOMPARE(nAsked, 0);
        QVERIFY(!m_settings.m_bUnlocked);
    }

    // Back from the screen parameters panel, the summary shows the card as
    // it was just set up.
    void summaryFollowsTheScreenPanel()
    {
        m_settings.m_bUnlocked = true;
        Open();
        Tree()->setCurrentItem(Tree()->topLevelItem(0));
        QWidget* pInfo = m_pDlg->GetPanel(CKX_GSMDlg::kScrInfo);
        QCOMPARE(Ctrl<QLineEdit>(pInfo, 1046)->text(), QStringLiteral("64"));

        Click(Menu()->GetButton(1011));
        QWidget* pScreen = m_pDlg->GetPanel(CKX_GSMDlg::kScreen);
        ChooseByKeys(Ctrl<QComboBox>(pScreen, 1021), 1);
        TypeInto(Ctrl<QLineEdit>(pScreen, 1046), QStringLiteral("128"));
        m_pFix->PassTime(CDlgScreen::kSettleMs);
        QCOMPARE(m_pFix->Card()->GetWidth(), 128);
        Click(Ctrl<QPushButton>(m_pDlg->GetButtonBar(), 1000));

        QVERIFY(pInfo->isVisible());
        QCOMPARE(Ctrl<QComboBox>(pInfo, 1021)->currentIndex(), 1);
        QCOMPARE(Ctrl<QLineEdit>(pInfo, 1046)->text(), QStringLiteral("128"));
    }

    // "自动" chosen for one card does not carry that card's schedule over to
    // the next: the more settings panel sends the selected card's own.
    void timedSettingsFollowTheSelectedCard()
    {
        CGsmCard* pFirst = m_pFix->Card();
        pFirst->GetBrightSlots()[1] = CBrightSlot{8, 18, 5, 1};
        auto* pSecond = new CGsmCard;
        m_pFix->Project().AddCard(pSecond);
        pSecond->GetBrightSlots()[0] = CBrightSlot{6, 20, 9, 1};
        Open();
        QWidget* pInfo = m_pDlg->GetPanel(CKX_GSMDlg::kScrInfo);
        QWidget* pMore = m_pDlg->GetPanel(CKX_GSMDlg::kMore);

        Tree()->setCurrentItem(Tree()->topLevelItem(0));
        Click(FindCtrl(pInfo, 1048));
        Click(FindCtrl(pMore, 1142));
        QCOMPARE(Ctrl<QLineEdit>(pMore, 1104)->text(),
                 Cmd(CMD_TIMED_BRIGHTNESS, QStringLiteral("2:0,23,0|8,18,5|")));
        Click(Ctrl<QPushButton>(m_pDlg->GetButtonBar(), 1000));

        Tree()->setCurrentItem(Tree()->topLevelItem(1));
        Click(FindCtrl(pInfo, 1048));
        const QString strSecond = Cmd(CMD_TIMED_BRIGHTNESS, QStringLiteral("1:6,20,9|"));
        QCOMPARE(Ctrl<QLineEdit>(pMore, 1104)->text(), strSecond);
        Click(FindCtrl(pMore, 1103));
        QCOMPARE(Received(), QStringList{strSecond});
    }

    void toolbarReachesTheTree()
    {
        Open();
        Click(Menu()->GetButton(1005));
        QCOMPARE(m_pFix->Project().GetCardCount(), 2);
        QCOMPARE(m_pFix->Project().GetCurCard(), m_pFix->Project().GetCardList()[1]);
        Click(Menu()->GetButton(1006));
        Click(Menu()->GetButton(1006));
        QCOMPARE(m_pFix->Project().GetCardList()[1]->GetPageCount(), 2);
        QVERIFY(Visible(CKX_GSMDlg::kMsg));
        CGsmPage* pSecond = m_pFix->Project().GetCardList()[1]->GetPageList()[1];
        Click(Menu()->GetButton(1012));
        QCOMPARE(m_pFix->Project().GetCardList()[1]->GetPageList()[0], pSecond);
        Click(Menu()->GetButton(1013));
        QCOMPARE(m_pFix->Project().GetCardList()[1]->GetPageList()[1], pSecond);
        Click(Menu()->GetButton(1007));
        QCOMPARE(m_pFix->Project().GetCardList()[1]->GetPageCount(), 1);
    }

    // The tree's undo in the real window: from the toolbar's edits, with
    // the focus anywhere in the main view, across a language switch (a new
    // tree panel), and never in the settings view, where a step would move
    // the current card under the shown panel.
    void undoInTheMainWindow()
    {
        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        CGsmCard* pFirst = m_pFix->Card();
        AddPage(pFirst, QStringLiteral("一"));
        Open();
        m_pDlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_pDlg.get()));
        CKxProject& project = m_pFix->Project();
        auto undoKey = [&](QWidget* pFocus, bool bRedo = false)
        {
            pFocus->setFocus();
            QTest::keyClick(pFocus, Qt::Key_Z,
                            bRedo ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        };

        Click(Menu()->GetButton(1005));
        QCOMPARE(m_pFix->Project().GetCardCount(), 2);
        CGsmCard* pSecond = m_pFix->Project().GetCardList()[1];
        QCOMPARE(m_pFix->Project().GetCurCard(), pSecond);

        // The first card (the current one) is deleted and comes back.
        Tree()->setCurrentItem(Left()->FindItem(pFirst));
        QCOMPARE(m_pFix->Project().GetCurCard(), pFirst);
        Click(Menu()->GetButton(1007));
        QCOMPARE(m_pFix->Project().GetCardList(), QList<CGsmCard*>{pSecond});
        QCOMPARE(m_pFix->Project().GetCurCard(), pSecond);
        project.SetModified(false);
        undoKey(Menu()->GetButton(1005));
        QCOMPARE(m_pFix->Project().GetCardList(), (QList<CGsmCard*>{pFirst, pSecond}));
        QCOMPARE(m_pFix->Project().GetCurCard(), pFirst);
        QVERIFY(project.IsModified());
        QVERIFY(Visible(CKX_GSMDlg::kScrInfo));

        // The settings view leaves the history alone.
        m_pDlg->ShowView(1002);
        undoKey(m_pDlg->GetButtonBar());
        QCOMPARE(m_pFix->Project().GetCardCount(), 2);
        QCOMPARE(m_pFix->Project().GetCurCard(), pFirst);
        m_pDlg->ShowView(1000);

        // English: the panels are new, the history is the same.
        m_pDlg->GetLanguageMenu()->actions()[0]->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(m_settings.m_nLang, 1033);
        QCOMPARE(Left()->GetUndoAction()->text(), QStringLiteral("Undo \"Add card\""));
        QCOMPARE(Left()->GetRedoAction()->text(), QStringLiteral("Redo \"Delete\""));
        undoKey(Tree(), true); // redo the deletion
        QCOMPARE(m_pFix->Project().GetCardList(), QList<CGsmCard*>{pSecond});
        undoKey(Tree());
        undoKey(Tree()); // and the added card
        QCOMPARE(m_pFix->Project().GetCardList(), QList<CGsmCard*>{pFirst});
        QCOMPARE(Tree()->topLevelItemCount(), 1);
        QCOMPARE(m_pFix->Project().GetCurCard(), pFirst);
    }

    void sendProject()
    {
        CGsmCard* pCard1 = m_pFix->Card();
        AddPage(pCard1, QStringLiteral("第一条"));
        AddPage(pCard1, QStringLiteral("不发送"), false);
        AddPage(pCard1, QString(250, u'长')); // several commands
        auto* pCard2 = new CGsmCard;
        m_pFix->Project().AddCard(pCard2);
        AddPage(pCard2, QStringLiteral("第二张卡"));
        auto* pCard3 = new CGsmCard;
        m_pFix->Project().AddCard(pCard3);
        AddPage(pCard3, QStringLiteral("不选的卡"));
        pCard3->SetChecked(0);
        Open();

        // Watch the progress dialog at every exchange.
        QStringList labels;
        bool bModal = true;
        auto answer = CardAnswers();
        m_pFix->Device().fnAnswer = [&](const QByteArray& written)
        {
            CSendProgress* pSend = CSendProgress::Current();
            if (!pSend || !pSend->GetDialog() || !pSend->GetDialog()->isVisible())
                bModal = false;
            else
            {
                labels << pSend->GetDialog()->labelText();
                bModal = bModal && pSend->GetDialog()->isModal();
            }
            return answer(written);
        };
        Click(Menu()->GetButton(1008));

        const QStringList expected = CardCommands(pCard1, false) + CardCommands(pCard2, false);
        QVERIFY(CardCommands(pCard1, false).size() > 2);
        QCOMPARE(Received(), expected);
        QCOMPARE(Boxes(),
                 (QStringList{QStringLiteral("指令执行成功!"), QStringLiteral("指令执行成功!"),
                              QStringLiteral("已完成发送")}));
        QVERIFY(bModal);
        QVERIFY(labels.first().contains(QStringLiteral("控制卡 1 / 2")));
        QVERIFY(labels.last().contains(QStringLiteral("控制卡 2 / 2")));
        QVERIFY(labels.last().contains(QStringLiteral("指令 1 / 1")));
        QVERIFY(!CSendProgress::Current());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The message editor shows the IDs the card will receive, also in a
    // project whose messages were never opened, and without the unticked
    // ones; an unticked message shows the ID it would get if ticked.
    void messagePreviewShowsTheSentIds()
    {
        CGsmCard* pCard = m_pFix->Card();
        AddPage(pCard, QString(250, u'长')); // two commands
        AddPage(pCard, QStringLiteral("不发送"), false);
        CGsmPage* pLast = AddPage(pCard, QStringLiteral("最后"));
        Open();
        QWidget* pMsg = m_pDlg->GetPanel(CKX_GSMDlg::kMsg);
        auto shown = [pMsg]() { return Ctrl<QPlainTextEdit>(pMsg, 1035)->toPlainText(); };

        QCOMPARE(Left()->GetSelectedPage(), pLast);
        const QString strLast = shown();
        QVERIFY2(strLast.startsWith(Cmd(CMD_MESSAGE, QStringLiteral("002"))), qPrintable(strLast));
        QTreeWidgetItem* pCardItem = Tree()->topLevelItem(0);
        Tree()->setCurrentItem(pCardItem->child(1));
        QVERIFY(shown().startsWith(Cmd(CMD_MESSAGE, QStringLiteral("002"))));

        Click(Menu()->GetButton(1008));
        QCOMPARE(Received().last(), strLast);

        // Ticked, the middle message takes 002 and the last one moves on.
        pCardItem->child(1)->setCheckState(0, Qt::Checked);
        Tree()->setCurrentItem(pCardItem->child(2));
        QVERIFY(shown().startsWith(Cmd(CMD_MESSAGE, QStringLiteral("003"))));
    }

    void sendStopsAtTheFirstFailure()
    {
        AddPage(m_pFix->Card(), QStringLiteral("一"));
        auto* pCard2 = new CGsmCard;
        m_pFix->Project().AddCard(pCard2);
        AddPage(pCard2, QStringLiteral("二"));
        Open();
        m_pFix->Device().fnAnswer = CardAnswers("E:002");
        Click(Menu()->GetButton(1008));
        // The first card's report, then nothing: the second card is not
        // sent and the send is not called complete.
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QVERIFY(!Boxes().contains(QStringLiteral("已完成发送")));
        QVERIFY(!Received().contains(CardCommands(pCard2, false).first()));
    }

    void sendCancelled()
    {
        AddPage(m_pFix->Card(), QStringLiteral("一"));
        AddPage(m_pFix->Card(), QStringLiteral("二"));
        auto* pCard2 = new CGsmCard;
        m_pFix->Project().AddCard(pCard2);
        AddPage(pCard2, QStringLiteral("三"));
        Open();
        auto answer = CardAnswers();
        int nCommands = 0;
        bool bStillShown = false;
        m_pFix->Device().fnAnswer = [&](const QByteArray& written)
        {
            // The user presses Cancel while the first command is under way.
            if (written != m_pFix->Device().writes.first() && ++nCommands == 1)
            {
                QProgressDialog* pDlg = CSendProgress::Current()->GetDialog();
                Click(pDlg->findChild<QPushButton*>());
                bStillShown = pDlg->isVisible();
            }
            return answer(written);
        };
        Click(Menu()->GetButton(1008));
        QCOMPARE(Received().size(), 1);
        QVERIFY(bStillShown); // saying it stops after the exchange
        QVERIFY(!Boxes().contains(QStringLiteral("已完成发送")));
        QVERIFY(!Boxes().isEmpty());
        QVERIFY(!CSendProgress::Current());
    }

    // A send or an export of a text the card cannot show asks first, naming
    // the message and the characters; no sends and writes nothing, yes goes
    // on as before. A text the send leaves out is not asked about.
    void uncarriedTextAsksFirst_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("send") << 1008;
        QTest::newRow("export") << 1009;
    }
    void uncarriedTextAsksFirst()
    {
        QFETCH(int, button);
        const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");
        CGsmCard* pCard = m_pFix->Card();
        pCard->SetName(QStringLiteral("东门"));
        AddPage(pCard, QStringLiteral("好"));
        AddPage(pCard, QStringLiteral("笑") + smile)->SetName(QStringLiteral("笑脸"));
        AddPage(pCard, QStringLiteral("한"), false); // not ticked: not sent
        Open();
        auto click = [&]()
        {
            if (button == 1009)
                AnswerExport(false);
            Click(Menu()->GetButton(button));
        };

        m_pFix->SetAnswer(false);
        click();
        QCOMPARE(m_pFix->Questions().size(), 1);
        const QString strAsked = m_pFix->Questions().first();
        QVERIFY2(strAsked.contains(QStringLiteral("东门, 笑脸: “") + smile +
                                   QStringLiteral("” U+1F600")),
                 qPrintable(strAsked));
        QVERIFY(!strAsked.contains(QStringLiteral("한")));
        QVERIFY(m_pFix->Device().writes.isEmpty());
        QVERIFY(!QFile::exists(m_pDlg->GetExportPath()));
        QVERIFY(Boxes().isEmpty());

        m_pFix->SetAnswer(true);
        click();
        QCOMPARE(m_pFix->Questions().size(), 2);
        if (button == 1008)
        {
            // As the user chose: "?" where the emoji was.
            QStringList expected = CardCommands(pCard, false);
            for (QString& strCmd : expected)
                strCmd.replace(smile, QStringLiteral("?"));
            QCOMPARE(Received(), expected);
        }
        else
            QVERIFY(QFile::exists(m_pDlg->GetExportPath()));

        // Sent as UTF-16, the same text needs no question.
        pCard->SetSendMode(2);
        click();
        QCOMPARE(m_pFix->Questions().size(), 2);
    }

    void exportListing_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("only the checked content") << false;
        QTest::newRow("all content") << true;
    }
    void exportListing()
    {
        QFETCH(bool, all);
        CGsmCard* pCard1 = m_pFix->Card();
        pCard1->SetName(QStringLiteral("东门"));
        for (int i = 0; i < 4; ++i)
            AddPage(pCard1, QStringLiteral("东%1").arg(i), i != 1);
        auto* pCard2 = new CGsmCard;
        m_pFix->Project().AddCard(pCard2);
        pCard2->SetName(QStringLiteral("西门"));
        pCard2->SetChecked(0);
        AddPage(pCard2, QStringLiteral("西"));
        auto* pCard3 = new CGsmCard;
        m_pFix->Project().AddCard(pCard3);
        pCard3->SetName(QStringLiteral("南门"));
        for (int i = 0; i < 3; ++i)
            AddPage(pCard3, QStringLiteral("南%1").arg(i));
        Open();

        AnswerExport(all);
        Click(Menu()->GetButton(1009));

        QString strExpected;
        for (CGsmCard* pCard : {pCard1, pCard2, pCard3})
        {
            if (!all && !pCard->IsChecked())
                continue;
            strExpected += QStringLiteral("控制卡(%1)内容指令如下:\r\n").arg(pCard->GetName());
            for (const QString& strCmd : CardCommands(pCard, all))
                strExpected += strCmd + QStringLiteral("\r\n");
        }
        QFile file(m_pDlg->GetExportPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xff\xfe"));
        const QString strText = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
        QCOMPARE(strText, strExpected);
        // Numbering starts again under the last card's header.
        QVERIFY(strText.contains(QStringLiteral("南门)内容指令如下:\r\n") +
                                 CardCommands(pCard3, all).first()));
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(m_pDlg->GetExportPath())});
        QVERIFY(Boxes().isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    // The QR form: the sheet goes where the user says, in the form picked
    // from the list when the name has no suffix, and opens; its codes are
    // the listing's commands, sent to the card's number. No listing is
    // written.
    void exportQrSheet_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("PDF, the first in the list") << -1 << "sheet"
                                                    << "sheet.pdf";
        QTest::newRow("PNG picked from the list") << 1 << "sheet"
                                                  << "sheet.png";
        QTest::newRow("PNG by its name") << 0 << "sheet.PNG"
                                         << "sheet.PNG";
    }
    void exportQrSheet()
    {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        CGsmCard* pCard = m_pFix->Card();
        pCard->SetName(QStringLiteral("东门"));
        pCard->SetDtuPhones(QStringLiteral("13800000001|"));
        AddPage(pCard, QStringLiteral("东一"));
        AddPage(pCard, QStringLiteral("不导出"), false);
        AddPage(pCard, QStringLiteral("东三"));
        Open();

        AnswerExportQr();
        AnswerSheetFile(filter, m_pDir->filePath(typed));
        Click(Menu()->GetButton(1009));

        const QString strWritten = m_pDir->filePath(written);
        QVERIFY(QFile::exists(strWritten));
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(strWritten)});
        QVERIFY2(Boxes().isEmpty(), qUtf8Printable(Boxes().join(u'\n')));
        QVERIFY(!QFile::exists(m_pDlg->GetExportPath()));
        QVERIFY(!QApplication::overrideCursor());

        const QString strMissing = KxTestQrReadersMissing();
        if (!strMissing.isEmpty())
            QSKIP(qPrintable(strMissing));
        QStringList expected;
        for (const QString& strCmd : CardCommands(pCard, false))
            expected << QStringLiteral("SMSTO:13800000001:") + strCmd;
        QStringList read;
        for (const QStringList& page : KxTestQrCodes(strWritten))
            read += page;
        QCOMPARE(read, expected);
    }

    // A number no phone can send to is said before a file is asked for;
    // Cancel in the file dialog writes nothing and says nothing.
    void exportQrSheetRefusedOrCancelled()
    {
        CGsmCard* pCard = m_pFix->Card();
        pCard->SetName(QStringLiteral("东门"));
        pCard->SetDtuPhones(QStringLiteral("138:00|"));
        AddPage(pCard, QStringLiteral("东一"));
        Open();
        int nAsked = 0;
        AnswerExportQr();
        AnswerSheetFile(-1, QString(), &nAsked);
        Click(Menu()->GetButton(1009));
        QCOMPARE(nAsked, 0);
        QCOMPARE(Boxes().size(), 1);
        QVERIFY2(Boxes()[0].contains(QStringLiteral("“138:00”")), qUtf8Printable(Boxes()[0]));
        EndWatches();

        pCard->SetDtuPhones(QStringLiteral("13800000001|"));
        AnswerExportQr();
        AnswerSheetFile(-1, QString(), &nAsked);
        Click(Menu()->GetButton(1009));
        QCOMPARE(nAsked, 1);
        QCOMPARE(Boxes().size(), 1);
        QCOMPARE(QDir(m_pDir->path()).entryList(QDir::Files), QStringList());
        QVERIFY(m_opened.isEmpty());
    }

    void exportNothingOrCancelled()
    {
        m_pFix->Card()->SetName(QStringLiteral("空卡"));
        Open();
        // Cancel: no file.
        AnswerExport(false, false);
        Click(Menu()->GetButton(1009));
        QVERIFY(!QFile::exists(m_pDlg->GetExportPath()));

        // Nothing to export, all content of a card without messages or the
        // checked content with nothing checked: the warning, no viewer, and
        // no file written; the listing of an earlier export stays as it was.
        AnswerExport(true);
        Click(Menu()->GetButton(1009));
        QVERIFY(!QFile::exists(m_pDlg->GetExportPath()));
        QCOMPARE(Boxes(), QStringList{QStringLiteral("未选中内容!")});
        const QByteArray before("\xff\xfe"
                                "earlier listing");
        KxTestWrite(m_pDlg->GetExportPath(), before);
        AddPage(m_pFix->Card(), QStringLiteral("东"));
        m_pFix->Card()->SetChecked(0);
        AnswerExport(false);
        Click(Menu()->GetButton(1009));
        QCOMPARE(KxTestRead(m_pDlg->GetExportPath()), before);
        QCOMPARE(Boxes(), QStringList(2, QStringLiteral("未选中内容!")));
        QVERIFY(m_opened.isEmpty());
    }

    // An export that cannot be written is said with the file and the
    // reason, and opens no viewer; a listing there before stays as it was.
    void exportFileCannotBeWritten_data()
    {
        QTest::addColumn<bool>("bFullDisk");
        QTest::newRow("a folder in the way") << false;
        QTest::newRow("full disk") << true;
    }
    void exportFileCannotBeWritten()
    {
        QFETCH(bool, bFullDisk);
        AddPage(m_pFix->Card(), QStringLiteral("东"));
        CKxTestTmpfs fs;
        const QByteArray before("\xff\xfe"
                                "earlier listing");
        if (bFullDisk)
        {
            KX_TEST_NEED_TMPFS(fs);
            KxTestWrite(fs.FilePath(QStringLiteral("gsm_inst.txt")), before);
            QVERIFY(fs.Fill());
            Open(fs.Path());
        }
        else
        {
            Open();
            // A folder where the file should go: it cannot be created.
            QVERIFY(QDir(m_pDir->path()).mkdir(QStringLiteral("gsm_inst.txt")));
        }
        AnswerExport(true);
        Click(Menu()->GetButton(1009));
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QCOMPARE(m_pFix->Boxes()[0].icon, KxMsgIcon::Error);
        const QString strText = m_pFix->Boxes()[0].strText;
        QVERIFY2(strText.contains(QStringLiteral("gsm_inst.txt")), qUtf8Printable(strText));
        QVERIFY(m_opened.isEmpty());
        if (bFullDisk)
        {
            QVERIFY2(strText.contains(qt_error_string(ENOSPC)), qUtf8Printable(strText));
            QCOMPARE(KxTestRead(m_pDlg->GetExportPath()), before);
            QCOMPARE(fs.Files(), QStringList{QStringLiteral("gsm_inst.txt")});
        }
        m_pDlg.reset(); // before its folder goes
    }

    void languageSwitch()
    {
        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        QCOMPARE(g_langMap.size(), 2);
        AddPage(m_pFix->Card(), QStringLiteral("一"));
        Open();

        // LANG 2 matches no file: the built-in language, checked last.
        QMenu* pMenu = m_pDlg->GetLanguageMenu();
        QVERIFY(pMenu);
        const QList<QAction*> actions = pMenu->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions[0]->text(), QStringLiteral("English"));
        QCOMPARE(actions[1]->text(), QStringLiteral("简体中文(CHS)"));
        QVERIFY(actions[1]->isChecked() && !actions[0]->isChecked());
        QCOMPARE(m_settings.m_nLang, 2052);
        QVERIFY(!Menu()->GetButton(1010)->isHidden());

        // English: every panel is made anew with English texts and the tree
        // is filled again.
        QWidget* pOldMenu = Menu();
        actions[0]->trigger();
        QCOMPARE(m_settings.m_nLang, 1033);
        QVERIFY(Menu() != pOldMenu);
        QCOMPARE(Menu()->GetButton(1005)->toolTip(), QStringLiteral("Add card"));
        QCOMPARE(Ctrl<QPushButton>(m_pDlg->GetButtonBar(), 1004)->text(),
                 QStringLiteral("Other settings"));
        QCOMPARE(Tree()->topLevelItemCount(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(Tree()->topLevelItemCount(), 1);
        QCOMPARE(Tree()->topLevelItem(0)->childCount(), 1);
        QCOMPARE(m_pFix->Project().GetCurCard(), m_pFix->Card());
        QCOMPARE(m_pDlg->GetView(), int(CKX_GSMDlg::kViewMain));
        QVERIFY(Visible(CKX_GSMDlg::kMsg));

        // The preview window open over the main window speaks English too.
        m_pDlg->GetPreviewAction()->trigger();
        auto* pPreview = m_pDlg->findChild<CDlgPreview*>();
        QVERIFY(pPreview && pPreview->isVisible());
        QVERIFY2(pPreview->windowTitle().startsWith(QStringLiteral("Preview - ")),
                 qUtf8Printable(pPreview->windowTitle()));
        actions[1]->trigger();
        QCOMPARE(pPreview->windowTitle(), QStringLiteral("预览 - ") + m_pFix->Card()->GetName());
        QCOMPARE(pPreview->findChild<QPushButton*>(QStringLiteral("btnSaveFrame"))->text(),
                 QStringLiteral("保存画面为 PNG..."));
        actions[0]->trigger();
        QVERIFY(pPreview->windowTitle().startsWith(QStringLiteral("Preview - ")));
        QCOMPARE(pPreview->findChild<QPushButton*>(QStringLiteral("btnSaveFrame"))->text(),
                 QStringLiteral("Save frame as PNG..."));
        QCoreApplication::processEvents();

        // The checked entry again: nothing is made anew, and the menu still
        // ticks the active language.
        QWidget* pEnglishMenu = Menu();
        actions[0]->trigger();
        QCOMPARE(Menu(), pEnglishMenu);
        QVERIFY(actions[0]->isChecked() && !actions[1]->isChecked());

        // And back to the built-in texts.
        actions[1]->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(m_settings.m_nLang, 2052);
        QCOMPARE(Menu()->GetButton(1005)->toolTip(), QStringLiteral("添加卡"));
        QCOMPARE(Ctrl<QPushButton>(m_pDlg->GetButtonBar(), 1004)->text(),
                 QStringLiteral("更多设置"));
        QCOMPARE(Tree()->topLevelItemCount(), 1);
    }

    // The settings view hides the tree, so it names the card it edits.
    void settingsViewNamesTheCard()
    {
        AddPage(m_pFix->Card(), QStringLiteral("一"));
        auto* pCard2 = new CGsmCard;
        m_pFix->Project().AddCard(pCard2);
        pCard2->SetName(QStringLiteral("西门屏"));
        Open();
        m_settings.m_bUnlocked = true;
        QLabel* pLabel = m_pDlg->GetCardLabel();
        QVERIFY(pLabel && !pLabel->isVisible());

        Tree()->setCurrentItem(Tree()->topLevelItem(1));
        for (int nView : {1001, 1002, 1003, 1004})
        {
            m_pDlg->ShowView(nView);
            QVERIFY(pLabel->isVisible());
            QCOMPARE(pLabel->text(), QStringLiteral("当前控制卡：西门屏"));
            QCOMPARE(QAccessible::queryAccessibleInterface(pLabel)->text(QAccessible::Name),
                     QStringLiteral("当前控制卡：西门屏"));
            // Over the panel, not on it.
            QVERIFY(pLabel->geometry().bottom() < m_pDlg->GetPanel(CKX_GSMDlg::kMore)->y());
        }
        m_pDlg->ShowView(1000);
        QVERIFY(!pLabel->isVisible());

        // Another card: the next settings view names it.
        Tree()->setCurrentItem(Tree()->topLevelItem(0)->child(0));
        m_pDlg->ShowView(1004);
        QCOMPARE(pLabel->text(), QStringLiteral("当前控制卡：%1").arg(m_pFix->Card()->GetName()));
    }

    // Qt's standard buttons speak the language the program shows, from the
    // start and after every switch.
    void standardButtonsFollowTheLanguage()
    {
        const auto buttons = []()
        {
            QMessageBox box(QMessageBox::Question, QString(), QString(),
                            QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes |
                                QMessageBox::No);
            QStringList texts;
            for (auto button :
                 {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No})
                texts << box.button(button)->text().remove(QLatin1Char('&'));
            return texts;
        };
        const QStringList chinese{QStringLiteral("确定"), QStringLiteral("取消"),
                                  QStringLiteral("是(Y)"), QStringLiteral("否(N)")};
        const QStringList english{QStringLiteral("OK"), QStringLiteral("Cancel"),
                                  QStringLiteral("Yes"), QStringLiteral("No")};

        // No language file: the built-in Chinese.
        Open();
        QCOMPARE(buttons(), chinese);
        m_pDlg.reset();

        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        Open();
        QCOMPARE(buttons(), chinese);
        const QList<QAction*> actions = m_pDlg->GetLanguageMenu()->actions();
        actions[0]->trigger();
        QCOMPARE(m_settings.m_nLang, 1033);
        QCOMPARE(buttons(), english);
        actions[1]->trigger();
        QCOMPARE(buttons(), chinese);
    }

    void tabOrderOfTheMainView()
    {
        AddPage(m_pFix->Card(), QStringLiteral("一"));
        Open();
        QApplication::setActiveWindow(m_pDlg.get());
        Menu()->GetButton(1005)->setFocus();
        QList<int> visited;
        for (int i = 0; i < 12; ++i)
        {
            visited << GetCtrlId(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The toolbar left to right (the hidden language button skipped),
        // its two lists, then the tree.
        QCOMPARE(visited, (QList<int>{1005, 1006, 1007, 1012, 1013, 1008, 1009, 1018, 1011, 1014,
                                      1015, 1037}));
        // The message editor comes next.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(m_pDlg->GetPanel(CKX_GSMDlg::kMsg)->isAncestorOf(QApplication::focusWidget()));
        // Not the preview, which does nothing with the keyboard.
        QVERIFY(QApplication::focusWidget()->objectName() != QStringLiteral("edtPreview"));
    }

    void everyControlHasAName()
    {
        AddPage(m_pFix->Card(), QStringLiteral("一"));
        Open();
        m_settings.m_bUnlocked = true;
        QStringList unnamed;
        auto check = [&]()
        {
            const QList<QWidget*> widgets = m_pDlg->findChildren<QWidget*>();
            for (QWidget* pWidget : widgets)
            {
                // Everything the Tab key reaches.
                if (!pWidget->isVisible() || !(pWidget->focusPolicy() & Qt::TabFocus))
                    continue;
                QAccessibleInterface* pAcc = QAccessible::queryAccessibleInterface(pWidget);
                if (!pAcc || pAcc->text(QAccessible::Name).trimmed().isEmpty())
                    unnamed << QStringLiteral("%1 %2").arg(pWidget->metaObject()->className(),
                                                           pWidget->objectName());
            }
        };
        check();
        for (int nView : {1001, 1002, 1003, 1004})
        {
            m_pDlg->ShowView(nView);
            check();
        }
        unnamed.removeDuplicates();
        QVERIFY2(unnamed.isEmpty(), qUtf8Printable(unnamed.join(u", ")));
    }

    // A language the settings ask for but that no file brings (missing, or
    // left out as damaged) is told once the window is up, in both languages
    // since the built-in texts show; the first run's LANG asks for nothing.
    void askedLanguageMissingIsTold_data()
    {
        QTest::addColumn<bool>("bFiles");
        QTest::addColumn<int>("nLang");
        QTest::addColumn<bool>("bTold");
        QTest::newRow("no files, English asked") << false << 1033 << true;
        QTest::newRow("files, German asked") << true << 1031 << true;
        QTest::newRow("files, English asked") << true << 1033 << false;
        QTest::newRow("no files, first run") << false << 2 << false;
        QTest::newRow("files, built-in asked") << true << 2052 << false;
    }
    void askedLanguageMissingIsTold()
    {
        QFETCH(bool, bFiles);
        QFETCH(int, nLang);
        QFETCH(bool, bTold);
        if (bFiles)
            ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        m_settings.m_nLang = nLang;
        Open();
        QCoreApplication::processEvents();
        const QStringList boxes = Boxes();
        if (!bTold)
        {
            QCOMPARE(boxes, QStringList());
            return;
        }
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains(QString::number(nLang)) &&
                     boxes[0].contains(QStringLiteral("missing or damaged")) &&
                     boxes[0].contains(QStringLiteral("语言文件")),
                 qUtf8Printable(boxes[0]));
        QCOMPARE(m_pFix->Boxes().first().icon, KxMsgIcon::Warning);
        QCOMPARE(m_settings.m_nLang, 2052);
    }

    // A window that grows gives the room to the tree (its height) and to
    // the message editor's preview and text box; the settings stay where
    // the template puts them.
    void editorTakesTheRoom_data()
    {
        QTest::addColumn<QSize>("extra");
        QTest::addColumn<bool>("bEnglish");
        QTest::newRow("template size") << QSize(0, 0) << false;
        QTest::newRow("maximised") << QSize(500, 360) << false;
        QTest::newRow("maximised, English") << QSize(500, 360) << true;
    }
    void editorTakesTheRoom()
    {
        QFETCH(QSize, extra);
        QFETCH(bool, bEnglish);
        AddPage(m_pFix->Card(), QStringLiteral("欢迎光临"));
        if (bEnglish)
            ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        Open();
        if (bEnglish)
        {
            m_pDlg->GetLanguageMenu()->actions().first()->trigger();
            QCoreApplication::processEvents();
        }
        QWidget* pMsg = m_pDlg->GetPanel(CKX_GSMDlg::kMsg);
        QVERIFY(pMsg->isVisible());
        auto child = [pMsg](const char* pszName)
        { return pMsg->findChild<QWidget*>(QLatin1String(pszName)); };
        auto* pPreview = static_cast<CSignView*>(child("edtPreview"));
        const QRect rcPreview = pPreview->geometry();
        const QRect rcContent = child("edtContent")->geometry();
        const QRect rcFont = child("cboFont")->geometry();
        const QRect rcCommand = child("edtCommand")->geometry();
        const QSize msgSize = pMsg->size();
        const int nScale = pPreview->Scale();
        const QSize infoSize = m_pDlg->GetPanel(CKX_GSMDlg::kScrInfo)->size();
        const int treeHeight = Tree()->height();

        m_pDlg->resize(m_pDlg->minimumSize() + extra);
        QCoreApplication::processEvents();
        const int T = CKX_GSMDlg::kBandHeight;
        QWidget* pLeft = m_pDlg->GetPanel(CKX_GSMDlg::kLeft);
        QCOMPARE(pLeft->height(), m_pDlg->height() - T);
        QCOMPARE(Tree()->height(), treeHeight + extra.height());
        QCOMPARE(pMsg->geometry(),
                 QRect(pLeft->width(), T, m_pDlg->width() - pLeft->width(), m_pDlg->height() - T));
        QCOMPARE(pMsg->size(), msgSize + extra);
        const int dyPreview = extra.height() / 2;
        QCOMPARE(pPreview->geometry(), rcPreview.adjusted(0, 0, extra.width(), dyPreview));
        QCOMPARE(child("edtContent")->geometry(),
                 rcContent.translated(0, dyPreview)
                     .adjusted(0, 0, extra.width(), extra.height() - dyPreview));
        QCOMPARE(child("cboFont")->geometry(), rcFont.translated(0, dyPreview));
        QCOMPARE(child("edtCommand")->geometry(),
                 rcCommand.translated(0, extra.height()).adjusted(0, 0, extra.width(), 0));
        QCOMPARE(m_pDlg->GetPanel(CKX_GSMDlg::kScrInfo)->size(), infoSize);
        // The README's pictures, when asked for (KX_SHOT_DIR=docs <this test>).
        const QString strShotDir = qEnvironmentVariable("KX_SHOT_DIR");
        if (!strShotDir.isEmpty() && !extra.isEmpty())
            QVERIFY(m_pDlg->grab().save(strShotDir +
                                        (bEnglish ? QStringLiteral("/main-window-en.png")
                                                  : QStringLiteral("/main-window-zh.png"))));
        // The LEDs grow by whole pixels with the room.
        if (extra.isEmpty())
            QCOMPARE(pPreview->Scale(), nScale);
        else
            QVERIFY2(pPreview->Scale() > nScale,
                     qPrintable(QStringLiteral("%1 -> %2").arg(nScale).arg(pPreview->Scale())));
    }

    // Boxes, the send's progress and the report open centred over the
    // window they belong to, wherever that window is; a window the user
    // moved and shows again stays where they put it.
    void boxesOpenOverTheirWindow()
    {
        CWindowPlacer placer;
        qApp->installEventFilter(&placer);
        Open();
        // The offscreen screen is 800 x 600, about the window's size.
        m_pDlg->move(0, 20);
        QCoreApplication::processEvents();
        const QPoint centre = m_pDlg->frameGeometry().center();
        auto near = [](const QPoint& a, const QPoint& b) { return (a - b).manhattanLength() <= 4; };

        QMessageBox box(QMessageBox::Warning, QStringLiteral("KX_GSM"),
                        QStringLiteral("一段较长的失败说明\n第二行"), QMessageBox::Ok,
                        m_pDlg.get());
        box.open();
        QCoreApplication::processEvents();
        QVERIFY2(near(box.frameGeometry().center(), centre),
                 qPrintable(QStringLiteral("%1,%2").arg(box.x()).arg(box.y())));
        box.close();
        {
            CSendProgress progress(Menu());
            auto* pProgress = m_pDlg->findChild<QProgressDialog*>();
            QVERIFY(pProgress);
            QCoreApplication::processEvents();
            QVERIFY2(near(pProgress->frameGeometry().center(), centre),
                     qPrintable(QStringLiteral("%1,%2 %3x%4 over %5,%6")
                                    .arg(pProgress->x())
                                    .arg(pProgress->y())
                                    .arg(pProgress->width())
                                    .arg(pProgress->height())
                                    .arg(centre.x())
                                    .arg(centre.y())));
        }

        // Moved by the user, hidden and shown again: left where it was.
        QDialog child(m_pDlg.get());
        child.resize(200, 100);
        child.show();
        QCoreApplication::processEvents();
        QVERIFY(near(child.frameGeometry().center(), centre));
        child.move(10, 20);
        child.hide();
        child.show();
        QCoreApplication::processEvents();
        QCOMPARE(child.pos(), QPoint(10, 20));
        qApp->removeEventFilter(&placer);
    }

    // The language menu opens under its button, wherever the pointer is.
    void languageMenuUnderItsButton()
    {
        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        Open();
        QCursor::setPos(m_pDlg->mapToGlobal(QPoint(700, 400)));
        QPoint shownAt;
        QTimer::singleShot(0, this,
                           [&shownAt]()
                           {
                               QWidget* pPopup = QApplication::activePopupWidget();
                               if (!pPopup)
                                   return;
                               shownAt = pPopup->pos();
                               pPopup->close();
                           });
        Menu()->GetButton(1010)->click();
        const QWidget* pButton = Menu()->GetButton(1010);
        QCOMPARE(shownAt, pButton->mapToGlobal(QPoint(0, pButton->height())));
    }

    // From the keyboard the language menu (and the project menu, by the same
    // way; this window has no document for it) highlights its first entry, which tells a screen
    // reader that a menu opened and where the user is in it; clicked, nothing is highlighted under
    // the pointer.
    void buttonMenusFromTheKeyboard_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("mouse");
        QTest::newRow("language, key") << 1010 << false;
        QTest::newRow("language, mouse") << 1010 << true;
    }
    void buttonMenusFromTheKeyboard()
    {
        QFETCH(int, button);
        QFETCH(bool, mouse);
        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        Open();
        QMenu* pShown = nullptr;
        QAction* pActive = nullptr;
        // After the menu's own start, which highlights the entry.
        QTimer::singleShot(50, this,
                           [&]()
                           {
                               pShown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                               if (!pShown)
                                   return;
                               pActive = pShown->activeAction();
                               pShown->close();
                           });
        CButtonEx* pButton = Menu()->GetButton(button);
        if (mouse)
        {
            QTest::mouseClick(pButton, Qt::LeftButton);
        }
        else
        {
            pButton->setFocus(Qt::TabFocusReason);
            QTest::keyClick(pButton, Qt::Key_Space);
        }
        QVERIFY(pShown);
        QCOMPARE(pActive != nullptr, !mouse);
        if (pActive)
            QCOMPARE(pActive, pShown->actions().constFirst());
        QVERIFY(!pShown->accessibleName().isEmpty());
    }

    // Every Tab stop of each view shows that it has the focus: the control
    // looks different with the focus than without it. The walk goes round
    // the window's Tab chain once, from the tree.
    void everyTabStopShowsItsFocus_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("message") << int(CKX_GSMDlg::kViewMain);
        QTest::newRow("screen") << int(CKX_GSMDlg::kViewScreen);
        QTest::newRow("zones") << int(CKX_GSMDlg::kViewZones);
        QTest::newRow("binding") << int(CKX_GSMDlg::kViewBind);
        QTest::newRow("more") << int(CKX_GSMDlg::kViewMore);
    }
    void everyTabStopShowsItsFocus()
    {
        QFETCH(int, view);
        AddPage(m_pFix->Card(), QStringLiteral("Hi"));
        Open();
        Tree()->setCurrentItem(Tree()->topLevelItem(0)->child(0));
        m_settings.m_bUnlocked = true; // the password is another test's
        m_pDlg->ShowView(view);
        m_settings.m_bUnlocked = false;
        QCoreApplication::processEvents();
        // From the first stop Tab reaches: a control given the focus some
        // other way may keep its focus frame for the keyboard.
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* pFirst = nullptr;
        QStringList plain;
        for (int i = 0; i < 80; ++i)
        {
            QWidget* pFocus = QApplication::focusWidget();
            QVERIFY(pFocus);
            if (pFocus == pFirst)
                break;
            if (!pFirst)
                pFirst = pFocus;
            const QImage focused = pFocus->grab().toImage();
            QTest::keyClick(pFocus, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != pFocus);
            if (pFocus->grab().toImage() == focused)
                plain << pFocus->metaObject()->className() + QStringLiteral(" ") +
                             pFocus->objectName() + QStringLiteral(" ") + pFocus->accessibleName();
        }
        QVERIFY2(plain.isEmpty(), qPrintable(plain.join(QStringLiteral("; "))));
    }

    void startsInTheSavedLanguage()
    {
        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        m_settings.m_nLang = 1033;
        Open();
        QVERIFY(m_pDlg->GetLanguageMenu()->actions()[0]->isChecked());
        QCOMPARE(Menu()->GetButton(1008)->toolTip(), QStringLiteral("Send"));
        QCOMPARE(Tree()->topLevelItemCount(), 1);
    }
};

QTEST_MAIN(TestMain)
#include "tst_main.moc"

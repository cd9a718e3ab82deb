// The report of a send in the GUI: the last box of a toolbar send offers
// it, the project menu opens the last one kept, and the window shows the
// failures first, saves CSV and JSON, copies, and works by keyboard.
#include "../tst_files.h"
#include "tst_main_modal.h"
#include "tst_panel_fixture.h"

#include "ButtonEx.h"
#include "DlgMenu.h"
#include "DlgPwd.h"
#include "DlgSendReport.h"
#include "KX_GSMDlg.h"
#include "KxLinkText.h"
#include "LanguageList.h"
#include "LanguageManager.h"
#include "ProjectDocument.h"
#include "ProjectMenu.h"
#include "SendFlow.h"
#include "SendReportStore.h"
#include "Settings.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>

class TestSendReportGui : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dataHome;
    std::unique_ptr<CPanelFixture> m_pFix;
    std::unique_ptr<QTemporaryDir> m_pDir;
    // The settings of the run, as the application owns them.
    CKxSettings m_settings;
    std::unique_ptr<CProjectDocument> m_pDoc;
    std::unique_ptr<CKX_GSMDlg> m_pDlg;

    static CGsmPage* AddPage(CGsmCard* pCard, const QString& strContent)
    {
        auto* pPage = new CGsmPage(pCard);
        pCard->AddPage(pPage);
        pPage->SetContent(strContent);
        pPage->UpdateCaption();
        return pPage;
    }

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8()); }
    void init()
    {
        // The document owns the project the window shows.
        m_settings = CKxSettings();
        m_pDoc = std::make_unique<CProjectDocument>(m_settings);
        m_pFix = std::make_unique<CPanelFixture>(&m_pDoc->GetProject());
        m_pDir = std::make_unique<QTemporaryDir>();
        ScanLanguageFiles(m_pDir->path());
        g_langManager.ClearStrings();
        m_pFix->Project().SetCurCard(nullptr);
    }
    void cleanup()
    {
        EndWatches();
        m_pDlg.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_pFix.reset();
        m_pDoc.reset();
    }

    // Only the box that ends the send carries the button: the card's box
    // of a card that failed, or "done" after the last card.
    void lastBoxOffersTheReport_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QList<bool>>("offered"); // per box, in order
        QTest::addColumn<QString>("firstTable");
        QTest::newRow("sent") << QByteArray("E:000") << QList<bool>{false, false, true}
                              << KxLinkString(KX_STR_OUTCOME_SENT);
        QTest::newRow("first card fails")
            << QByteArray("E:002") << QList<bool>{true} << KxLinkString(KX_STR_OUTCOME_FAILED);
    }
    void lastBoxOffersTheReport()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QList<bool>, offered);
        QFETCH(QString, firstTable);
        m_pFix->Card()->SetName(QStringLiteral("门店"));
        AddPage(m_pFix->Card(), QStringLiteral("一"));
        auto* pCard2 = new CGsmCard;
        pCard2->SetName(QStringLiteral("仓库"));
        m_pFix->Project().AddCard(pCard2);
        AddPage(pCard2, QStringLiteral("二"));
        m_pDlg = std::make_unique<CKX_GSMDlg>(m_pDoc->GetProject(), m_settings, m_pDir->path());
        m_pDlg->SetDocument(m_pDoc.get());
        m_pDlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pDlg.get()));
        QCoreApplication::processEvents();
        m_pFix->Device().fnAnswer = CardAnswers(reply);

        // The program's box, as the application builds it, without waiting
        // for an answer; the offered button is pressed once.
        QList<bool> shown;
        QStringList tables;
        CKxLinkEnv env = CKxLinkEnv::Current();
        env.fnMessage = [&](const QString& strText, KxMsgIcon)
        {
            QMessageBox box(QMessageBox::Information, QStringLiteral("KX_GSM"), strText,
                            QMessageBox::Ok);
            CDlgSendReport::AddReportButton(box);
            QPushButton* pReport = nullptr;
            for (QAbstractButton* pButton : box.buttons())
                if (pButton->text() == KxLinkString(KX_STR_OPEN_REPORT))
                    pReport = qobject_cast<QPushButton*>(pButton);
            shown << (pReport != nullptr);
            if (!pReport)
                return;
            QCOMPARE(pReport->accessibleName(), pReport->text());
            WhenModal<CDlgSendReport>(
                [&tables](CDlgSendReport* pDlg)
                {
                    for (QTableWidget* pTable : pDlg->GetTables())
                        tables << pTable->accessibleName();
                    pDlg->reject();
                });
            pReport->click();
        };
        const CKxLinkEnv::CUse use(std::move(env));
        Click(m_pDlg->GetMenu()->GetButton(1008));
        QCOMPARE(shown, offered);
        QCOMPARE(tables.size(), 2);
        QVERIFY2(tables[0].startsWith(firstTable) && tables[0].contains(QStringLiteral("门店")),
                 qPrintable(tables[0]));

        // The project menu opens the same report, kept in the user's folder.
        QStringList again;
        WhenModal<CDlgSendReport>(
            [&again](CDlgSendReport* pDlg)
            {
                for (QTableWidget* pTable : pDlg->GetTables())
                    again << pTable->accessibleName();
                pDlg->reject();
            });
        m_pDlg->GetProjectMenu()->GetLastReportAction()->trigger();
        QCOMPARE(again, tables);
    }

    // The window's own texts follow the language; a screenshot to look at
    // when asked for (KX_SHOT_DIR=/tmp/shots xvfb-run -a <this test>
    // -platform xcb).
    void windowInBothLanguages_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("zh") << false;
        QTest::newRow("en") << true;
    }
    void windowInBothLanguages()
    {
        QFETCH(bool, english);
        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        if (english)
        {
            QVERIFY(!g_langMap.isEmpty());
            QVERIFY(g_langManager.ActivateLanguage(g_langMap.firstKey()));
            QCOMPARE(g_langManager.ActiveLanguageId(), 1033);
        }
        // A real send on the scripted card: the second message is refused
        // twice, the first is answered late once and taken on its retry.
        CGsmCard* pCard = m_pFix->Card();
        pCard->SetName(english ? QStringLiteral("Shop") : QStringLiteral("门店"));
        for (const char* pszText : {"今日特价", "第二条", "欢迎光临"})
            AddPage(pCard, QString::fromUtf8(pszText));
        // A second card, not sent after the first one failed.
        auto* pLater = new CGsmCard;
        pLater->SetName(QStringLiteral("later"));
        m_pFix->Project().AddCard(pLater);
        AddPage(pLater, QStringLiteral("x"));
        int nFirst = 0;
        auto answer = CardAnswers();
        m_pFix->Device().fnAnswer = [&](const QByteArray& written)
        {
            const QString strText = KxFromAnsi(written);
            if (strText.contains(QStringLiteral("第二条")))
                return CFakeAnswer{"E:002", 10};
            if (strText.contains(QStringLiteral("今日特价")) && nFirst++ == 0)
                return CFakeAnswer{QByteArray(), 10};
            return answer(written);
        };
        CSendFlow flow;
        QCOMPARE(flow.SendCheckedCards(m_pFix->Project().GetCardList()), KxProjectSend::Failed);

        CDlgSendReport dlg(flow.GetReport());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(),
                 english ? QStringLiteral("Send report") : QStringLiteral("发送报告"));
        QCOMPARE(dlg.GetCopyButton()->text(),
                 english ? QStringLiteral("Copy") : QStringLiteral("复制"));
        QCOMPARE(dlg.GetTables().size(), 2);
        QTableWidget* pTable = dlg.GetTables()[0];

        // A command tried twice has its own row with its outcome, then each
        // attempt with that attempt's own result; one tried once, one row.
        const QString strSent = KxLinkString(KX_STR_OUTCOME_SENT);
        const QString strFailed = KxLinkString(KX_STR_OUTCOME_FAILED);
        const QStringList outcomes{strSent,   strFailed, strSent, strFailed,
                                   strFailed, strFailed, strSent};
        const QStringList attempts{"", "1", "2", "", "1", "2", "1"};
        QCOMPARE(pTable->rowCount(), int(outcomes.size()));
        const QString strRefused = KxLinkString(42019);
        for (int r = 0; r < pTable->rowCount(); ++r)
        {
            QCOMPARE(pTable->item(r, 2)->text(), outcomes[r]);
            QCOMPARE(pTable->item(r, 3) ? pTable->item(r, 3)->text() : QString(), attempts[r]);
        }
        QCOMPARE(pTable->item(4, 6)->text(), strRefused);
        QCOMPARE(pTable->item(2, 6)->text(), KxLinkString(42018));

        // The card's words under its heading: the reply's meaning and the
        // whole command refused, in the user's language, no box text.
        const QStringList commands = [&]
        {
            QStringList list, sources;
            pCard->GetPageList()[1]->BuildCommands(&list, 1);
            return list;
        }();
        const QString strWhy =
            strRefused + u'\n' + KxLinkString(KX_STR_FAILED_COMMAND).arg(commands.first());
        QStringList labels;
        for (QLabel* pLabel : dlg.findChildren<QLabel*>())
            labels << pLabel->text();
        QVERIFY2(labels.contains(strWhy), qUtf8Printable(labels.join(u'|')));
        QVERIFY(strRefused.startsWith(QStringLiteral("E002")));
        QCOMPARE(english, !strRefused.contains(QStringLiteral("无法识别")));

        // The card never reached names no port: a dash.
        QVERIFY2(dlg.GetTables()[1]->accessibleName().endsWith(QStringLiteral(" \u2014")),
                 qUtf8Printable(dlg.GetTables()[1]->accessibleName()));

        // Columns fit: the long explanation is cut with its whole text as
        // the tooltip, and the columns after it are reached by scrolling
        // sideways, never hidden.
        const int nResult = 6, nMs = 7;
        QCOMPARE(pTable->item(4, nResult)->toolTip(), strRefused);
        QCOMPARE(pTable->textElideMode(), Qt::ElideRight);
        for (int c = 0; c < pTable->columnCount(); ++c)
            QVERIFY(!pTable->isColumnHidden(c) && pTable->columnWidth(c) > 0);
        // At the window's size the time column shows beside the explanation.
        QVERIFY(pTable->viewport()->rect().contains(pTable->visualItemRect(pTable->item(4, nMs))));
        dlg.resize(420, dlg.height());
        QTRY_VERIFY(pTable->horizontalScrollBar()->maximum() > 0);
        pTable->scrollToItem(pTable->item(4, nMs));
        QVERIFY(pTable->viewport()->rect().contains(pTable->visualItemRect(pTable->item(4, nMs))));
        // The scroll bar covers no row.
        QVERIFY(pTable->viewport()->height() >= pTable->verticalHeader()->length());
        dlg.resize(900, 560);

        const QString strShotDir = qEnvironmentVariable("KX_SHOT_DIR");
        if (!strShotDir.isEmpty())
            QVERIFY(dlg.grab().save(
                strShotDir + QStringLiteral("/send-report-%1.png").arg(english ? "en" : "zh")));
        g_langManager.ClearStrings();
        g_langMap.clear();
    }

    void windowSavesCopiesAndTakesTheKeyboard()
    {
        CSendReport report;
        report.m_started = QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5));
        report.m_finished = report.m_started;
        report.m_kind = CSendReport::Kind::Project;
        report.m_outcome = KxSendOutcome::Failed;
        report.m_strProject = QStringLiteral("/srv/signs/门店.gsmprj");
        auto command = [](const QString& strText, const QString& strSource)
        {
            CSendCommandRecord record;
            record.strText = strText;
            record.strSource = strSource;
            return record;
        };
        auto card = [](const QString& strName, int nId, int nMode, const QString& strPort)
        {
            CSendCardRecord record;
            record.strName = strName;
            record.nId = nId;
            record.nMode = nMode;
            record.strPort = strPort;
            return record;
        };
        CSendCommandRecord ok = command(QStringLiteral("cmd-a"), QStringLiteral("文本1, ID 000"));
        ok.outcome = KxSendOutcome::Sent;
        ok.attempts << CSendAttempt{"E:000", 42018, KxLinkString(42018), 1010};
        CSendCommandRecord bad = command(QStringLiteral("cmd-b"), QString());
        bad.outcome = KxSendOutcome::Failed;
        bad.attempts << CSendAttempt{"E:002", 42019, KxLinkString(42019), 1010}
                     << CSendAttempt{QByteArray(), 42030, KxLinkString(42030), 1300};
        CSendCardRecord good = card(QStringLiteral("好卡"), 1, 0, QStringLiteral("/dev/ttyKX0"));
        good.outcome = KxSendOutcome::Sent;
        good.targets << CSendTargetRecord{QString(), {ok}, KxSendOutcome::Sent};
        // A name with what looks like markup is shown as it is.
        CSendCardRecord failed =
            card(QStringLiteral("坏卡 <A>"), 2, 1, QStringLiteral("/dev/ttyKX1"));
        failed.outcome = KxSendOutcome::Failed;
        failed.targets
            << CSendTargetRecord{QStringLiteral("13800000000"), {ok}, KxSendOutcome::Sent}
            << CSendTargetRecord{QStringLiteral("13900000000"), {ok, bad}, KxSendOutcome::Failed};
        // A DTU card without a number: no table, its reason where the
        // keyboard reaches it.
        CSendCardRecord none = card(QStringLiteral("无号码"), 3, 1, QString());
        none.outcome = KxSendOutcome::Failed;
        none.strResult = QStringLiteral("没有 DTU 号码");
        report.m_cards << good << failed << none;

        CDlgSendReport dlg(report);
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        const QList<QTableWidget*>& tables = dlg.GetTables();
        QCOMPARE(tables.size(), 3);
        // Failures first, said in words: the failed target, then the rest of
        // its card, then the card that took everything.
        QVERIFY(tables[0]->accessibleName().startsWith(KxLinkString(KX_STR_OUTCOME_FAILED)));
        QVERIFY(tables[0]->accessibleName().contains(QStringLiteral("13900000000")));
        QVERIFY(tables[1]->accessibleName().contains(QStringLiteral("13800000000")));
        QVERIFY(tables[2]->accessibleName().contains(QStringLiteral("好卡")));
        QCOMPARE(tables[0]->rowCount(), 4); // one attempt; a command row, then two
        int nNamed = 0;
        for (QLabel* pLabel : dlg.findChildren<QLabel*>())
        {
            if (!pLabel->text().contains(QStringLiteral("坏卡 <A>")))
                continue;
            ++nNamed;
            QCOMPARE(pLabel->textFormat(), Qt::PlainText);
        }
        QVERIFY(nNamed > 0);
        QCOMPARE(tables[0]->item(1, 2)->text(), KxLinkString(KX_STR_OUTCOME_FAILED));
        QCOMPARE(tables[0]->item(2, 5)->text(), QStringLiteral("45 3a 30 30 32"));

        // Tab goes from table to table, then through the buttons.
        QCOMPARE(QApplication::focusWidget(), tables[0]);
        QList<QWidget*> order;
        for (int i = 0; i < 6; ++i)
        {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget();
        }
        auto* pNoTarget = qobject_cast<QLabel*>(order.value(1));
        QVERIFY(pNoTarget);
        QVERIFY(pNoTarget->accessibleName().contains(QStringLiteral("没有 DTU 号码")));
        QCOMPARE(order, (QList<QWidget*>{tables[1], pNoTarget, tables[2], dlg.GetSaveCsvButton(),
                                         dlg.GetSaveJsonButton(), dlg.GetCopyButton()}));
        for (QPushButton* pButton :
             {dlg.GetSaveCsvButton(), dlg.GetSaveJsonButton(), dlg.GetCopyButton()})
            QVERIFY(!pButton->accessibleName().isEmpty());

        // Saved under the name given, the right suffix added; the dialog
        // offers the project's name and the send's time, in its folder (no
        // card: the send had three).
        QTemporaryDir dir;
        QStringList suggested;
        dlg.SetPathAsker(
            [&dir, &suggested](const QString&, const QString& strSuggested)
            {
                suggested << strSuggested;
                return dir.filePath(QStringLiteral("r"));
            });
        Click(dlg.GetSaveCsvButton());
        QFile csv(dir.filePath(QStringLiteral("r.csv")));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray csvBytes = csv.readAll();
        QVERIFY(csvBytes.startsWith("\xEF\xBB\xBF"
                                    "started,"));
        QVERIFY(csvBytes.contains("坏卡"));
        Click(dlg.GetSaveJsonButton());
        QFile json(dir.filePath(QStringLiteral("r.json")));
        QVERIFY(json.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(json.readAll()).object()["outcome"].toString(),
                 QStringLiteral("failed"));
        QCOMPARE(suggested, (QStringList{QStringLiteral("/srv/signs/门店-20261212-0930.csv"),
                                         QStringLiteral("/srv/signs/门店-20261212-0930.json")}));
        // A send to one card names it too.
        report.m_cards = {failed};
        QCOMPARE(CDlgSendReport(report).SuggestedPath(QStringLiteral("csv")),
                 QStringLiteral("/srv/signs/门店-坏卡 _A_-20261212-0930.csv"));
        // A file that cannot be written is said, not dropped.
        dlg.SetPathAsker([](const QString&, const QString&)
                         { return QStringLiteral("/nonexistent/dir/r.csv"); });
        Click(dlg.GetSaveCsvButton());
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QVERIFY(m_pFix->Boxes().first().strText.contains(QStringLiteral("/nonexistent/dir/r.csv")));

        Click(dlg.GetCopyButton());
        QCOMPARE(QApplication::clipboard()->text().toUtf8(), csvBytes.mid(3));
    }

    // A report that cannot be kept (here a file stands where the folder
    // goes) is said, with the folder and the reason.
    void reportThatCannotBeKeptIsSaid()
    {
        const QString strDir = CDlgSendReport::ReportDir();
        QVERIFY(QDir().mkpath(QFileInfo(strDir).path()));
        QDir(strDir).removeRecursively();
        KxTestWrite(strDir, "in the way");
        CSendReport report;
        report.m_cards << CSendCardRecord{};
        CDlgSendReport::Keep(report);
        QFile::remove(strDir);
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QCOMPARE(m_pFix->Boxes().first().icon, KxMsgIcon::Warning);
        QVERIFY2(m_pFix->Boxes().first().strText.contains(strDir),
                 qPrintable(m_pFix->Boxes().first().strText));
    }
};

QTEST_MAIN(TestSendReportGui)
#include "tst_send_report.moc"

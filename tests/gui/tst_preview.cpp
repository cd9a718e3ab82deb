// The sign preview window: it plays the current card's ticked messages, its
// slider and play / pause drive the time, the frame saves as PNG, and F5 in
// the main window opens it for the current card.
#include "../tst_files.h"
#include "../tst_fontconfig.h"
#include "../tst_tmpfs.h"
#include "tst_main_modal.h"
#include "tst_panel_fixture.h"

#include "DlgPreview.h"
#include "KX_GSMDlg.h"
#include "KxLinkText.h"
#include "KxProject.h"
#include "LanguageList.h"
#include "LanguageManager.h"
#include "ProjectDocument.h"
#include "Settings.h"
#include "SignContent.h"
#include "SignRenderer.h"
#include "SignView.h"

#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>

#include <cerrno>

class TestPreview : public QObject
{
    Q_OBJECT

    std::unique_ptr<CPanelFixture> m_pFix;
    std::unique_ptr<CDlgPreview> m_pDlg;

    CGsmPage* AddPage(const QString& strContent, int nEffect, bool bChecked = true)
    {
        auto* pPage = new CGsmPage(m_pFix->Card());
        m_pFix->Card()->AddPage(pPage);
        pPage->SetContent(strContent);
        pPage->SetEffect(nEffect);
        pPage->SetChecked(bChecked);
        pPage->UpdateCaption();
        return pPage;
    }
    QSlider* Slider() { return m_pDlg->findChild<QSlider*>(QStringLiteral("sldTime")); }
    QPushButton* Play() { return m_pDlg->findChild<QPushButton*>(QStringLiteral("btnPlay")); }
    QPushButton* Save() { return m_pDlg->findChild<QPushButton*>(QStringLiteral("btnSaveFrame")); }
    void OpenWindow()
    {
        m_pDlg = std::make_unique<CDlgPreview>();
        m_pDlg->SetCard(*m_pFix->Card());
        m_pDlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pDlg.get()));
    }
    void Pause()
    {
        if (m_pDlg->View()->IsPlaying())
            Click(Play());
        QVERIFY(!m_pDlg->View()->IsPlaying());
    }

private slots:
    void init()
    {
        m_pFix = std::make_unique<CPanelFixture>();
        // Two zones side by side: a scroll on the left, a plain text on the
        // right; an unticked message is not played.
        m_pFix->Card()->GetZoneList().constFirst()->SetCx(32);
        m_pFix->Card()->GetZoneList().constFirst()->SetCy(32);
        auto* pZone = new CDivObj;
        pZone->SetX(32);
        pZone->SetCx(32);
        pZone->SetCy(32);
        m_pFix->Card()->AddZone(pZone);
        AddPage(QStringLiteral("Hello sign"), 2);
        AddPage(QStringLiteral("not ticked"), 1, false);
        AddPage(QStringLiteral("OK"), 1)->SetZone(1);
    }
    void cleanup()
    {
        EndWatches();
        m_pDlg.reset();
        m_pFix.reset();
    }

    void playsTheTickedMessages()
    {
        OpenWindow();
        const CSignRenderer renderer(SignScreenOf(*m_pFix->Card()),
                                     SignMessagesOf(*m_pFix->Card(), true));
        QCOMPARE(renderer.MessageCount(), 2);
        QCOMPARE(Slider()->maximum(), int(renderer.LongestCycleMs()));
        QVERIFY(m_pDlg->windowTitle().contains(m_pFix->Card()->GetName()));

        // Playing: the time runs and the slider follows it.
        QVERIFY(m_pDlg->View()->IsPlaying());
        QTRY_VERIFY(Slider()->value() > 100);

        // Paused, the time stands still.
        Pause();
        const qint64 nPaused = m_pDlg->View()->TimeMs();
        QTest::qWait(120);
        QCOMPARE(m_pDlg->View()->TimeMs(), nPaused);
        QCOMPARE(Slider()->value(), int(nPaused));

        // The slider sets the time, by mouse or key: two moments of the
        // scroll are two different pictures, both the renderer's.
        QDateTime clock = QDateTime::currentDateTime();
        Slider()->setValue(300);
        QCOMPARE(m_pDlg->View()->TimeMs(), 300);
        const QImage early = m_pDlg->View()->Frame();
        CSignRenderer same(SignScreenOf(*m_pFix->Card()), SignMessagesOf(*m_pFix->Card(), true));
        QCOMPARE(early, same.Frame(300, clock));
        Slider()->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(Slider(), Qt::Key_Right);
        QCOMPARE(m_pDlg->View()->TimeMs(), 600);
        QVERIFY(m_pDlg->View()->Frame() != early);

        // Play again: the time goes on from where the slider left it.
        Click(Play());
        QTRY_VERIFY(m_pDlg->View()->TimeMs() > 600);
    }

    void accessible()
    {
        OpenWindow();
        const QList<QWidget*> controls = {Play(), Slider(), Save()};
        for (QWidget* p : controls)
        {
            QVERIFY(p);
            QVERIFY2(!p->accessibleName().isEmpty(), qPrintable(p->objectName()));
            QVERIFY(p->focusPolicy() & Qt::TabFocus);
        }
        // The picture does nothing with keys: named and described, no Tab
        // stop.
        QVERIFY(!m_pDlg->View()->accessibleName().isEmpty());
        QCOMPARE(m_pDlg->View()->focusPolicy(), Qt::NoFocus);
        QVERIFY(m_pDlg->View()->accessibleDescription().contains(m_pFix->Card()->GetName()));
        // Tab walks the controls in their order on screen.
        Play()->setFocus();
        for (int i = 1; i < controls.size(); ++i)
        {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), controls[i]);
        }
        // The play button says what it will do.
        const QString strPause = Play()->text();
        Click(Play());
        QVERIFY(Play()->text() != strPause);
        QCOMPARE(Play()->accessibleName(), Play()->text());
    }

    void savesTheFrame()
    {
        OpenWindow();
        Pause();
        Slider()->setValue(1000);
        QTemporaryDir dir;
        const QString strPath = dir.filePath(QStringLiteral("frame.png"));
        // The dialog offers a name: the card and the moment (no project
        // file here).
        const QString strOffered = QFileInfo(m_pDlg->SuggestedFramePath()).fileName();
        QVERIFY2(strOffered.startsWith(m_pFix->Card()->GetName() + u'-') &&
                     strOffered.endsWith(QStringLiteral(".png")),
                 qPrintable(strOffered));
        QString strSelected;
        WhenModal<QFileDialog>(
            [strPath, &strSelected](QFileDialog* pDialog)
            {
                QVERIFY(pDialog->testOption(QFileDialog::DontUseNativeDialog));
                strSelected = QFileInfo(pDialog->selectedFiles().value(0)).fileName();
                pDialog->selectFile(strPath);
                QMetaObject::invokeMethod(pDialog, "accept");
            });
        Click(Save());
        QTRY_VERIFY(QFile::exists(strPath));
        QImage saved(strPath);
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), m_pDlg->View()->ShownImage());
        QCOMPARE(saved.width(), 64 * m_pDlg->View()->Scale());
        QVERIFY(m_pFix->Boxes().isEmpty());
        QCOMPARE(strSelected, strOffered);

        // With a project file: its name and folder first; what a file
        // name cannot hold in the card's name becomes "_".
        m_pFix->Project().SetPath(QStringLiteral("/srv/signs/门店.gsmprj"));
        m_pFix->Card()->SetName(QStringLiteral("东/门:1"));
        m_pDlg->SetCard(*m_pFix->Card());
        const QDateTime before = QDateTime::currentDateTime();
        const QString strSuggested = m_pDlg->SuggestedFramePath();
        m_pFix->Project().SetPath(QString());
        QStringList expected;
        for (const QDateTime& when : {before, QDateTime::currentDateTime()})
            expected << QStringLiteral("/srv/signs/门店-东_门_1-%1.png")
                            .arg(when.toString(QStringLiteral("yyyyMMdd-HHmm")));
        QVERIFY2(expected.contains(strSuggested), qPrintable(strSuggested));
    }

    // Ctrl+S while the preview has the focus saves the project, as in the
    // main window: the user edits, looks with F5 and saves from there.
    void ctrlSInThePreviewSavesTheProject()
    {
        QTemporaryDir dir;
        ScanLanguageFiles(dir.path());
        g_langManager.ClearStrings();
        const QString strProject = dir.filePath(QStringLiteral("shop.gsmprj"));
        CKxSettings settings;
        CProjectDocument doc(settings);
        QString strReport;
        QVERIFY(doc.OpenAtStart(QString(), strProject, &strReport));
        CKX_GSMDlg main(doc.GetProject(), settings, dir.path());
        main.SetDocument(&doc);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCoreApplication::processEvents();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_F5);
        auto* pPreview = main.findChild<CDlgPreview*>();
        QVERIFY(pPreview);
        QTRY_VERIFY(pPreview->isVisible());
        pPreview->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), pPreview);

        doc.GetProject().GetCardList().first()->SetName(QStringLiteral("东门"));
        QVERIFY(main.isWindowModified());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(KxTestRead(strProject).contains("<nm>东门</nm>"));
        QVERIFY(!main.isWindowModified());
        QVERIFY(pPreview->isVisible());
        m_pFix->Project().SetPath(QString());
    }

    // A place that cannot be written is said, not passed over: the file and
    // the reason in a box, and a picture there before stays as it was.
    void frameThatCannotBeSaved_data()
    {
        QTest::addColumn<bool>("bFullDisk");
        QTest::newRow("missing folder") << false;
        QTest::newRow("full disk") << true;
    }
    void frameThatCannotBeSaved()
    {
        QFETCH(bool, bFullDisk);
        CKxTestTmpfs fs;
        QString strPath = fs.FilePath(QStringLiteral("no/such/dir/frame.png"));
        const QByteArray before("the picture before");
        if (bFullDisk)
        {
            KX_TEST_NEED_TMPFS(fs);
            strPath = KxTestWrite(fs.FilePath(QStringLiteral("frame.png")), before);
            QVERIFY(fs.Fill());
        }
        OpenWindow();
        QVERIFY(!m_pDlg->SaveFrame(strPath));
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QCOMPARE(m_pFix->Boxes().first().icon, KxMsgIcon::Error);
        const QString strText = m_pFix->Boxes().first().strText;
        QVERIFY2(strText.contains(strPath), qUtf8Printable(strText));
        if (bFullDisk)
        {
            QVERIFY2(strText.contains(qt_error_string(ENOSPC)), qUtf8Printable(strText));
            QCOMPARE(KxTestRead(strPath), before);
            QCOMPARE(fs.Files(), QStringList{QStringLiteral("frame.png")});
        }
    }

    // The line under the picture names what the sign cannot show as set:
    // a font taller than its zone, a colour a single-colour screen lacks;
    // in the user's language, and nothing when all fits.
    void notesSayWhatTheSignCannotShow_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("zh") << false;
        QTest::newRow("en") << true;
    }
    void notesSayWhatTheSignCannotShow()
    {
        QFETCH(bool, english);
        QTemporaryDir dir;
        ScanLanguageFiles(english ? QStringLiteral(KX_BIN_DIR) : dir.path());
        g_langManager.ClearStrings();
        if (english)
            QVERIFY(g_langManager.ActivateLanguage(g_langMap.firstKey()));
        CGsmCard* pCard = m_pFix->Card();
        pCard->SetColorType(0);
        OpenWindow();
        QVERIFY(!m_pDlg->Notes()->isVisible());

        // Zone 1 is 32 rows high, 30 inside a border: a 32-dot font does
        // not fit there, and green shows red on one colour.
        CGsmPage* pTall = pCard->GetPageList()[2];
        pTall->SetFont(1);
        pTall->SetBorder(1);
        CGsmPage* pGreen = pCard->GetPageList()[0];
        pGreen->SetColor(1);
        m_pDlg->SetCard(*pCard);
        QVERIFY(m_pDlg->Notes()->isVisible());
        const QStringList lines = m_pDlg->Notes()->text().split(u'\n');
        QCOMPARE(lines,
                 (QStringList{
                     KxLinkString(KX_STR_COLOR_NOT_SHOWN).arg(pGreen->GetName()),
                     KxLinkString(KX_STR_FONT_TOO_TALL).arg(pTall->GetName()).arg(32).arg(30)}));
        QCOMPARE(english, lines[0].contains(QStringLiteral("single-colour")));
        QCOMPARE(m_pDlg->Notes()->accessibleName(), m_pDlg->Notes()->text());
        if (english)
        {
            // Back to Chinese while the window is open: the notes follow
            // without the card being set again.
            g_langManager.ClearStrings();
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(m_pDlg.get(), &change);
            QCOMPARE(m_pDlg->Notes()->text(),
                     KxLinkString(KX_STR_COLOR_NOT_SHOWN).arg(pGreen->GetName()) + u'\n' +
                         KxLinkString(KX_STR_FONT_TOO_TALL).arg(pTall->GetName()).arg(32).arg(30));
            QVERIFY(!m_pDlg->Notes()->text().contains(QStringLiteral("single-colour")));
            QCOMPARE(m_pDlg->Notes()->accessibleName(), m_pDlg->Notes()->text());
            QVERIFY(g_langManager.ActivateLanguage(g_langMap.firstKey()));
            QCoreApplication::sendEvent(m_pDlg.get(), &change);
            QCOMPARE(m_pDlg->Notes()->text().split(u'\n'), lines);
        }

        // On a dual-colour screen green is green: only the font is said.
        pCard->SetColorType(1);
        m_pDlg->SetCard(*pCard);
        QCOMPARE(m_pDlg->Notes()->text(), lines[1]);
        pTall->SetBorder(0);
        m_pDlg->SetCard(*pCard);
        QVERIFY(!m_pDlg->Notes()->isVisible());
        g_langManager.ClearStrings();
        g_langMap.clear();
    }

    // A system without the sign's fonts (a font configuration of the
    // test's own; the font database is read once a process, so the check
    // runs in a child of this test): the line names the font and its
    // package, once, in the user's language.
    void notesTellMissingFonts_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("zh") << false;
        QTest::newRow("en") << true;
    }
    void notesTellMissingFonts()
    {
        QFETCH(bool, english);
        if (qEnvironmentVariableIsEmpty("KX_TEST_WITHOUT_FONTS"))
        {
            const CKxTestFontconfig fonts({});
            QProcessEnvironment env = fonts.Environment();
            env.insert(QStringLiteral("KX_TEST_WITHOUT_FONTS"), QStringLiteral("1"));
            QProcess child;
            child.setProcessEnvironment(env);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("notesTellMissingFonts:") + QTest::currentDataTag()});
            QVERIFY(child.waitForFinished(60000));
            QCOMPARE(child.exitCode(), 0);
            return;
        }
        QTemporaryDir dir;
        ScanLanguageFiles(english ? QStringLiteral(KX_BIN_DIR) : dir.path());
        g_langManager.ClearStrings();
        if (english)
            QVERIFY(g_langManager.ActivateLanguage(g_langMap.firstKey()));
        OpenWindow();
        QVERIFY(m_pDlg->Notes()->isVisible());
        const QString strNote =
            KxLinkString(KX_STR_FONT_MISSING)
                .arg(QStringLiteral("Unifont"), QStringLiteral("fonts-unifont"));
        QCOMPARE(m_pDlg->Notes()->text(), strNote);
        QCOMPARE(english, strNote.contains(QStringLiteral("not installed")));
        // Playing on changes nothing in it.
        QTRY_VERIFY(m_pDlg->View()->TimeMs() > 200);
        QCOMPARE(m_pDlg->Notes()->text(), strNote);
        g_langManager.ClearStrings();
        g_langMap.clear();
    }

    void f5OpensTheCurrentCard()
    {
        QTemporaryDir dir;
        ScanLanguageFiles(dir.path());
        g_langManager.ClearStrings();
        CKxSettings settings;
        CKX_GSMDlg main(m_pFix->Project(), settings, dir.path());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCoreApplication::processEvents();
        QVERIFY(m_pFix->Project().GetCurCard());
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::keyClick(&main, Qt::Key_F5);
        auto* pPreview = main.findChild<CDlgPreview*>();
        QVERIFY(pPreview);
        QTRY_VERIFY(pPreview->isVisible());
        QVERIFY(pPreview->windowTitle().contains(m_pFix->Project().GetCurCard()->GetName()));
        CSignRenderer renderer(SignScreenOf(*m_pFix->Project().GetCurCard()),
                               SignMessagesOf(*m_pFix->Project().GetCurCard(), true));
        QImage expected;
        renderer.RenderShown(&expected, QDateTime::currentDateTime());
        QCOMPARE(pPreview->View()->ShownFrame(), expected);
        // F5 again keeps one window.
        QTest::keyClick(&main, Qt::Key_F5);
        QCOMPARE(main.findChildren<CDlgPreview*>().size(), 1);
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"

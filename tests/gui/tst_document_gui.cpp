// The open project as a document in the real window: the project menu and
// its keys, the title's changed mark, opening another project, a project
// another program holds, the recovery copy of a program that was killed,
// and a window that grows.
#include "tst_main_modal.h"
#include "tst_panel_fixture.h"

#include "../tst_files.h"
#include "../tst_tmpfs.h"
#include "DlgLeft.h"
#include "KX_GSMDlg.h"
#include "ObjectData/KxProject.h"
#include "ObjectData/ProjectAutosave.h"
#include "ObjectData/ProjectFile.h"
#include "ObjectData/ProjectLock.h"
#include "ObjectData/ProjectRecovery.h"
#include "ProjectDocument.h"
#include "ProjectMenu.h"
#include "Pub/KxFileWriter.h"
#include "Pub/Settings.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <cerrno>
#include <csignal>

namespace
{
// Accepts the file dialog with the given path typed in.
void AnswerFileDialog(const QString& strPath)
{
    WhenModal<QFileDialog>(
        [strPath](QFileDialog* pDlg)
        {
            // Typed into the name field and confirmed with Enter, as a user does.
            auto* pName = pDlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            pName->setText(strPath);
            QTest::keyClick(pName, Qt::Key_Return);
        });
}

// Presses the button of the open message box whose text is strButton (or
// its default button when strButton is empty).
void AnswerBox(const QString& strButton, QString* pText = nullptr)
{
    WhenModal<QMessageBox>(
        [strButton, pText](QMessageBox* pBox)
        {
            if (pText)
                *pText = pBox->text();
            for (QAbstractButton* pButton : pBox->buttons())
                if (strButton.isEmpty() ? pButton == pBox->defaultButton()
                                        : pButton->text() == strButton)
                {
                    pButton->click();
                    return;
                }
            pBox->reject();
        });
}
} // namespace

class TestDocumentGui : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dataHome;
    std::unique_ptr<QTemporaryDir> m_pDir;
    std::unique_ptr<CPanelFixture> m_pFix;
    std::unique_ptr<CProjectDocument> m_pDoc;
    std::unique_ptr<CKX_GSMDlg> m_pDlg;
    CKxProject& m_project = CKxProject::Instance();

    QString Path(const char* pszName) const { return m_pDir->filePath(QLatin1String(pszName)); }

    void Open(const QString& strProject)
    {
        QString strReport;
        QVERIFY(m_pDoc->OpenAtStart(QString(), strProject, &strReport));
        m_pDlg = std::make_unique<CKX_GSMDlg>(m_pDir->path());
        m_pDlg->SetDocument(m_pDoc.get());
        m_pDlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pDlg.get()));
        QCoreApplication::processEvents();
    }
    QStringList CardNames() const
    {
        QStringList names;
        for (const CGsmCard* pCard : g_cardList)
            names << pCard->GetName();
        return names;
    }

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8()); }

    void init()
    {
        m_pDir = std::make_unique<QTemporaryDir>();
        m_pFix = std::make_unique<CPanelFixture>();
        m_pDoc = std::make_unique<CProjectDocument>();
        g_lstRecentProjects.clear();
        g_windowGeometry.clear();
    }
    void cleanup()
    {
        EndWatches();
        m_pDlg.reset();
        m_pDoc.reset();
        m_pFix.reset();
        m_project.SetPath(QString());
        m_project.SetReadOnly(false);
        m_pDir.reset();
    }

    void titleNamesTheProjectAndMarksChanges()
    {
        Open(Path("shop.gsmprj"));
        QVERIFY(m_pDlg->windowTitle().startsWith(QStringLiteral("shop.gsmprj[*] - VI-DAR V5.5")));
        QVERIFY(!m_pDlg->isWindowModified());
        g_cardList.first()->SetName(QStringLiteral("东门"));
        QVERIFY(m_pDlg->isWindowModified());
        // Ctrl+S saves it where it belongs; the mark goes.
        QTest::keyClick(m_pDlg.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!m_pDlg->isWindowModified());
        QVERIFY(KxTestRead(Path("shop.gsmprj")).contains("<nm>东门</nm>"));
    }

    void newSaveAsAndOpenAgain()
    {
        KxTestWrite(Path("a.gsmprj"), "<?xml version=\"1.0\"?><project ver=\"3\"><gsmcard><nm>A1"
                                      "</nm></gsmcard><gsmcard><nm>A2</nm></gsmcard></project>");
        Open(Path("a.gsmprj"));
        QCOMPARE(CardNames(), (QStringList{"A1", "A2"}));
        g_cardList.first()->SetWidth(256);

        // New saves the open project first, as the exit would, and starts
        // afresh with one card and no file.
        QTest::keyClick(m_pDlg.get(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(KxTestRead(Path("a.gsmprj")).contains("<nw>256</nw>"));
        QCOMPARE(g_cardList.size(), 1);
        QVERIFY(m_project.GetPath().isEmpty());
        QVERIFY(m_pDlg->windowTitle().startsWith(QStringLiteral("未命名[*]")));

        // Save on a project without a file asks where.
        g_cardList.first()->SetName(QStringLiteral("新"));
        AnswerFileDialog(Path("b"));
        QTest::keyClick(m_pDlg.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_project.GetPath(), Path("b.gsmprj"));
        QVERIFY(KxTestRead(Path("b.gsmprj")).contains("<nm>新</nm>"));

        // Ctrl+O, then the recent list: newest first.
        AnswerFileDialog(Path("a.gsmprj"));
        QApplication::setActiveWindow(m_pDlg.get()); // back from the file dialog
        QTest::keyClick(m_pDlg.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(m_project.GetPath(), Path("a.gsmprj"));
        QCOMPARE(CardNames(), (QStringList{"A1", "A2"}));
        QCOMPARE(g_lstRecentProjects, (QStringList{Path("a.gsmprj"), Path("b.gsmprj")}));
        QMenu* pRecent = m_pDlg->GetProjectMenu()->GetRecentMenu();
        emit m_pDlg->GetProjectMenu()->aboutToShow();
        QCOMPARE(pRecent->actions().size(), 2);
        pRecent->actions().at(1)->trigger();
        QCOMPARE(CardNames(), QStringList{"新"});
        QCoreApplication::processEvents(); // the tree is filled anew once this is done
        QCOMPARE(m_pDlg->GetLeft()->GetTree()->topLevelItemCount(), 1);
    }

    // A save that fails tells the user why, in the words of the writer.
    void failedSaveTellsTheReason()
    {
        Open(Path("shop.gsmprj"));
        g_cardList.first()->SetName(QStringLiteral("东门"));
        QVERIFY(QDir(m_pDir->path()).mkpath(QStringLiteral("shop.gsmprj/keep")));
        QString strReason;
        QVERIFY(!CKxFileWriter::WriteFile(Path("shop.gsmprj"), "x", &strReason));
        QTest::keyClick(m_pDlg.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(m_pFix->Boxes().size(), 1);
        const KxShownBox box = m_pFix->Boxes().first();
        QCOMPARE(box.icon, KxMsgIcon::Error);
        QVERIFY2(box.strText.contains(strReason), qUtf8Printable(box.strText));
        QVERIFY(box.strText.contains(QStringLiteral("shop.gsmprj")));
        QVERIFY(m_pDlg->isWindowModified());
    }

    // A real full disk under the project, for Ctrl+S and for the exit: the
    // user reads which file and why, the project stays byte for byte, the
    // window still says it changed, and the work is in the recovery copy.
    void fullDiskLosesNothing_data()
    {
        QTest::addColumn<bool>("bAtExit");
        QTest::newRow("Ctrl+S") << false;
        QTest::newRow("exit") << true;
    }
    void fullDiskLosesNothing()
    {
        QFETCH(bool, bAtExit);
        CKxTestTmpfs fs;
        KX_TEST_NEED_TMPFS(fs);
        const QString strProject =
            KxTestWrite(fs.FilePath(QStringLiteral("shop.gsmprj")),
                        "<?xml version=\"1.0\"?><project><gsmcard><nm>旧</nm></gsmcard></project>");
        const QByteArray before = KxTestRead(strProject);
        Open(strProject);
        g_cardList.first()->SetName(QStringLiteral("新的工作"));
        // The recovery copy the autosave keeps while the user works.
        const QString strRecovery = RecoveryPathFor(strProject);
        QVERIFY(m_pDoc->GetAutosave().SaveNow());
        m_pDoc->GetAutosave().WaitForWrites();
        QVERIFY(KxTestRead(strRecovery).contains("新的工作"));
        const QStringList files = fs.Files(); // the project and its lock
        QVERIFY(fs.Fill());

        QString strTold;
        if (bAtExit)
            strTold = m_pDoc->SaveAtExit(nullptr, false);
        else
        {
            QTest::keyClick(m_pDlg.get(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(m_pFix->Boxes().size(), 1);
            QCOMPARE(m_pFix->Boxes().first().icon, KxMsgIcon::Error);
            strTold = m_pFix->Boxes().first().strText;
        }
        QVERIFY2(strTold.contains(QStringLiteral("shop.gsmprj")) &&
                     strTold.contains(qt_error_string(ENOSPC)),
                 qUtf8Printable(strTold));
        QCOMPARE(KxTestRead(strProject), before);
        QVERIFY(m_project.IsModified());
        QVERIFY(m_pDlg->isWindowModified());
        QVERIFY(KxTestRead(strRecovery).contains("新的工作"));
        if (bAtExit)
            QVERIFY2(strTold.contains(QDir::toNativeSeparators(strRecovery)),
                     qUtf8Printable(strTold));
        QCOMPARE(fs.Files(), files);
        m_pDlg.reset();
        m_pDoc.reset(); // lets the lock go while the file system is still there
    }

    // The recovery copy cannot be written while the user works: one box
    // with the file and the reason, not one at every pause; told again only
    // once a copy was written in between.
    void recoveryCopyThatCannotBeWrittenIsTold()
    {
        CKxTestTmpfs fs;
        KX_TEST_NEED_TMPFS(fs);
        qputenv("XDG_DATA_HOME", fs.Path().toUtf8());
        const auto restore =
            qScopeGuard([this] { qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8()); });
        Open(Path("shop.gsmprj"));
        const QString strRecovery = RecoveryPathFor(Path("shop.gsmprj"));
        QVERIFY(QDir().mkpath(QFileInfo(strRecovery).absolutePath()));
        QVERIFY(fs.Fill());
        CProjectAutosave& autosave = m_pDoc->GetAutosave();
        const auto autosaveNow = [&](const QString& strName)
        {
            g_cardList.first()->SetName(strName);
            QVERIFY(autosave.SaveNow());
            autosave.WaitForWrites();
            QCoreApplication::processEvents(); // its result comes queued
        };
        autosaveNow(QStringLiteral("一"));
        autosaveNow(QStringLiteral("二"));
        QCOMPARE(m_pFix->Boxes().size(), 1);
        const QString strText = m_pFix->Boxes().first().strText;
        QVERIFY2(strText.contains(QDir::toNativeSeparators(strRecovery)) &&
                     strText.contains(qt_error_string(ENOSPC)),
                 qUtf8Printable(strText));
        QVERIFY(!QFile::exists(strRecovery));

        QVERIFY(fs.Empty());
        autosaveNow(QStringLiteral("三"));
        QVERIFY(KxTestRead(strRecovery).contains("三"));
        QVERIFY(fs.Fill());
        autosaveNow(QStringLiteral("四"));
        QCOMPARE(m_pFix->Boxes().size(), 2);
        QVERIFY(KxTestRead(strRecovery).contains("三")); // the last good copy stays
        m_pDlg.reset();
        m_pDoc.reset();
    }

    void projectHeldByAnotherProgramOpensReadOnly()
    {
        KxTestWrite(Path("held.gsmprj"),
                    "<?xml version=\"1.0\"?><project><gsmcard><nm>H</nm></gsmcard></project>");
        const QByteArray before = KxTestRead(Path("held.gsmprj"));
        CProjectLock other; // the other program
        QCOMPARE(other.Lock(Path("held.gsmprj")), CProjectLock::Locked);
        QString strQuestion;
        AnswerBox(QStringLiteral("只读打开"), &strQuestion);
        Open(Path("held.gsmprj"));
        QVERIFY2(strQuestion.contains(QStringLiteral("held.gsmprj")), qPrintable(strQuestion));
        QVERIFY(m_project.IsReadOnly());
        QVERIFY(m_pDlg->windowTitle().startsWith(QStringLiteral("held.gsmprj (只读)")));
        g_cardList.first()->SetName(QStringLiteral("changed"));
        QVERIFY(m_pDoc->SaveAtExit(nullptr, false).isEmpty());
        QCOMPARE(KxTestRead(Path("held.gsmprj")), before); // never written
    }

    void quittingInsteadOfReadOnly()
    {
        KxTestWrite(Path("held.gsmprj"), "<?xml version=\"1.0\"?><project/>");
        CProjectLock other;
        QCOMPARE(other.Lock(Path("held.gsmprj")), CProjectLock::Locked);
        AnswerBox(QStringLiteral("退出"));
        QString strReport;
        QVERIFY(!m_pDoc->OpenAtStart(QString(), Path("held.gsmprj"), &strReport));
    }

    // The child: a program that edits its project and is killed before it
    // could save. The parent offers the work back.
    void recoveryAfterAKill()
    {
        KxTestWrite(Path("shop.gsmprj"),
                    "<?xml version=\"1.0\"?><project><gsmcard><nm>旧</nm></gsmcard></project>");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KX_TEST_CHILD_PROJECT"), Path("shop.gsmprj"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForReadyRead(30000)); // it says when its copy is written
        QCOMPARE(child.readLine().trimmed(), QByteArray("written"));
        QVERIFY(child.processId() > 0);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(10000));
        QVERIFY(KxTestRead(Path("shop.gsmprj")).contains("<nm>旧</nm>"));

        // Declined once: the copy is kept aside, not deleted.
        const QString strRecovery = RecoveryPathFor(Path("shop.gsmprj"));
        Open(Path("shop.gsmprj"));
        AnswerBox(QStringLiteral("&No"));
        m_pDoc->OfferRecovery(m_pDlg.get());
        QVERIFY(!QFile::exists(strRecovery));
        const QStringList kept =
            QDir(QFileInfo(strRecovery).absolutePath())
                .entryList({QFileInfo(strRecovery).fileName() + QStringLiteral(".kept-*")});
        QCOMPARE(kept.size(), 1);

        // Put back, and offered again: the default button restores the work.
        QVERIFY(QFile::rename(QFileInfo(strRecovery).absolutePath() + u'/' + kept.first(),
                              strRecovery));
        QVERIFY(SetNewer(strRecovery));
        QString strQuestion;
        AnswerBox(QString(), &strQuestion);
        m_pDoc->OfferRecovery(m_pDlg.get());
        QVERIFY2(strQuestion.contains(QStringLiteral("shop.gsmprj")), qPrintable(strQuestion));
        QCOMPARE(CardNames(), QStringList{"新的工作"});
        QVERIFY(m_project.IsModified());
        // A normal exit saves it and removes the copy.
        QVERIFY(m_pDoc->SaveAtExit(nullptr, false).isEmpty());
        QVERIFY(KxTestRead(Path("shop.gsmprj")).contains("<nm>新的工作</nm>"));
        QVERIFY(!QFile::exists(strRecovery));
    }

    void windowGrowsAndRemembersItsSize()
    {
        Open(Path("shop.gsmprj"));
        const QSize smallest = m_pDlg->minimumSize();
        QCOMPARE(m_pDlg->size(), smallest);
        m_pDlg->resize(smallest + QSize(200, 150));
        QCoreApplication::processEvents();
        // The tree takes the height, the bands the width; the bar stays at the bottom.
        QWidget* pTree = m_pDlg->GetPanel(CKX_GSMDlg::kLeft);
        QCOMPARE(pTree->height(), m_pDlg->height() - CKX_GSMDlg::kBandHeight);
        QWidget* pBar = m_pDlg->GetPanel(CKX_GSMDlg::kButton);
        QCOMPARE(pBar->width(), m_pDlg->width());
        QCOMPARE(pBar->y(), m_pDlg->height() - CKX_GSMDlg::kBandHeight);
        m_pDlg->accept();
        QVERIFY(!g_windowGeometry.isEmpty());
        CKX_GSMDlg again(m_pDir->path());
        again.SetDocument(m_pDoc.get());
        QCOMPARE(again.size(), smallest + QSize(200, 150));
    }

private:
    static bool SetNewer(const QString& strPath)
    {
        QFile file(strPath);
        return file.open(QIODevice::ReadWrite) &&
               file.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                QFileDevice::FileModificationTime);
    }
};

// The child of recoveryAfterAKill: opens the project, edits it, waits for
// its recovery copy and says so, then waits to be killed.
static int RunChild(const QString& strProject)
{
    CKxProject& project = CKxProject::Instance();
    project.SetPath(strProject);
    LoadProject(strProject, false);
    CProjectAutosave autosave(project);
    autosave.SetDelay(20);
    QObject::connect(&autosave, &CProjectAutosave::written,
                     []() { std::fputs("written\n", stdout), std::fflush(stdout); });
    g_cardList.first()->SetName(QStringLiteral("新的工作"));
    return QCoreApplication::exec();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KX_GSM"));
    const QString strChild = qEnvironmentVariable("KX_TEST_CHILD_PROJECT");
    if (!strChild.isEmpty())
        return RunChild(strChild);
    TestDocumentGui test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_document_gui.moc"

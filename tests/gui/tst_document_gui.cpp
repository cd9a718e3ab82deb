// The open project as a document in the real window: the project menu and
// its keys, the title's changed mark, opening another project, a project
// another program holds, the recovery copy of a program that was killed,
// and a window that grows.
#include "tst_main_modal.h"
#include "tst_panel_fixture.h"

#include "../tst_files.h"
#include "../tst_lock_holder.h"
#include "../tst_tmpfs.h"
#include "DlgKeptCopies.h"
#include "DlgLeft.h"
#include "DlgMsg.h"
#include "DlgPwd.h"
#include "KX_GSMDlg.h"
#include "KxFileWriter.h"
#include "KxLinkText.h"
#include "KxProject.h"
#include "LanguageList.h"
#include "LanguageManager.h"
#include "ProjectAutosave.h"
#include "ProjectDocument.h"
#include "ProjectFile.h"
#include "ProjectLock.h"
#include "ProjectMenu.h"
#include "ProjectRecovery.h"
#include "QtTranslations.h"
#include "Settings.h"

#include <QAccessible>
#include <QFileDialog>
#include <QLabel>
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
// Two cards; the first has two zones and a message of each kind (a text, a
// clock face, a digital clock).
const char kProjectA[] =
    "<?xml version=\"1.0\"?><project ver=\"1\"><gsmcard><nm>甲</nm>"
    "<zone><x>0</x><y>0</y><cx>64</cx><cy>16</cy></zone>"
    "<zone><x>0</x><y>16</y><cx>64</cx><cy>16</cy></zone>"
    "<gsmpage><nme>文字</nme><div>1</div><type>0</type><cont>你好</cont></gsmpage>"
    "<gsmpage><nme>钟</nme><type>1</type></gsmpage>"
    "<gsmpage><nme>数字钟</nme><div>1</div><type>2</type><fmt>%H:%m</fmt></gsmpage>"
    "</gsmcard><gsmcard><nm>乙</nm></gsmcard></project>";
const char kProjectB[] = "<?xml version=\"1.0\"?><project><gsmcard><nm>丙</nm>"
                         "<gsmpage><nme>B</nme><cont>B</cont></gsmpage></gsmcard></project>";
const char kRecoveredA[] = "<?xml version=\"1.0\"?><project><gsmcard><nm>恢复</nm>"
                           "<gsmpage><nme>R</nme><type>2</type></gsmpage></gsmcard></project>";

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

const QDir::Filters kEverything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;

// The file dialog of a Save As that starts on the project's own file: the
// name is chosen as a whole, so the file selected at the start does not
// win over the one typed.
void ChooseInSaveDialog(const QString& strPath)
{
    WhenModal<QFileDialog>(
        [strPath](QFileDialog* pDlg)
        {
            pDlg->selectFile(strPath);
            QTest::keyClick(pDlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")),
                            Qt::Key_Return);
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
    // The settings of the run, as the application owns them.
    CKxSettings m_settings;
    std::unique_ptr<CProjectDocument> m_pDoc;
    std::unique_ptr<CKX_GSMDlg> m_pDlg;
    // The open project: the document's.
    CKxProject& Project() const { return m_pDoc->GetProject(); }

    QString Path(const char* pszName) const { return m_pDir->filePath(QLatin1String(pszName)); }

    void Open(const QString& strProject)
    {
        QString strReport;
        QVERIFY(m_pDoc->OpenAtStart(QString(), strProject, &strReport));
        m_pDlg = std::make_unique<CKX_GSMDlg>(m_pDoc->GetProject(), m_settings, m_pDir->path());
        m_pDlg->SetDocument(m_pDoc.get());
        m_pDlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pDlg.get()));
        QCoreApplication::processEvents();
    }
    // A project of one card "H" that a second, real program holds, opened
    // read-only; its content before.
    QByteArray OpenHeldReadOnly(CKxLockHolder& other)
    {
        KxTestWrite(Path("held.gsmprj"),
                    "<?xml version=\"1.0\"?><project><gsmcard><nm>H</nm></gsmcard></project>");
        if (!other.Start(Path("held.gsmprj")))
            return QByteArray();
        AnswerBox(QStringLiteral("只读打开"));
        Open(Path("held.gsmprj"));
        return KxTestRead(Path("held.gsmprj"));
    }
    QStringList CardNames() const
    {
        QStringList names;
        for (const CGsmCard* pCard : Project().GetCardList())
            names << pCard->GetName();
        return names;
    }

private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8()); }

    void init()
    {
        m_pDir = std::make_unique<QTemporaryDir>();
        m_pFix = std::make_unique<CPanelFixture>();
        m_settings = CKxSettings();
        m_pDoc = std::make_unique<CProjectDocument>(m_settings);
    }
    void cleanup()
    {
        EndWatches();
        m_pDlg.reset();
        m_pDoc.reset();
        m_pFix.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // No recovery copy is offered to the next test.
        QFileInfo(RecoveryPathFor(QString())).absoluteDir().removeRecursively();
        m_pDir.reset();
        g_langManager.ClearStrings();
        g_langMap.clear();
        KxLoadQtTranslations(0);
    }

    void titleNamesTheProjectAndMarksChanges()
    {
        Open(Path("shop.gsmprj"));
        QVERIFY(m_pDlg->windowTitle().startsWith(QStringLiteral("shop.gsmprj[*] - VI-DAR V5.5")));
        QVERIFY(!m_pDlg->isWindowModified());
        Project().GetCardList().first()->SetName(QStringLiteral("东门"));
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
        Project().GetCardList().first()->SetWidth(256);

        // New saves the open project first, as the exit would, and starts
        // afresh with one card and no file.
        QTest::keyClick(m_pDlg.get(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(KxTestRead(Path("a.gsmprj")).contains("<nw>256</nw>"));
        QCOMPARE(Project().GetCardCount(), 1);
        QVERIFY(Project().GetPath().isEmpty());
        QVERIFY(m_pDlg->windowTitle().startsWith(QStringLiteral("未命名[*]")));

        // Save on a project without a file asks where.
        Project().GetCardList().first()->SetName(QStringLiteral("新"));
        AnswerFileDialog(Path("b"));
        QTest::keyClick(m_pDlg.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Project().GetPath(), Path("b.gsmprj"));
        QVERIFY(KxTestRead(Path("b.gsmprj")).contains("<nm>新</nm>"));

        // Ctrl+O, then the recent list: newest first.
        AnswerFileDialog(Path("a.gsmprj"));
        QApplication::setActiveWindow(m_pDlg.get()); // back from the file dialog
        QTest::keyClick(m_pDlg.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Project().GetPath(), Path("a.gsmprj"));
        QCOMPARE(CardNames(), (QStringList{"A1", "A2"}));
        QCOMPARE(m_settings.m_lstRecentProjects, (QStringList{Path("a.gsmprj"), Path("b.gsmprj")}));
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
        Project().GetCardList().first()->SetName(QStringLiteral("东门"));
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
        Project().GetCardList().first()->SetName(QStringLiteral("新的工作"));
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
        QVERIFY(Project().IsModified());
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
            Project().GetCardList().first()->SetName(strName);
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
        QVERIFY(Project().IsReadOnly());
        QVERIFY(m_pDlg->windowTitle().startsWith(QStringLiteral("held.gsmprj (只读)")));
        Project().GetCardList().first()->SetName(QStringLiteral("changed"));
        // Ended from outside with nobody to ask: the changes go to a
        // recovery copy of their own, never into the held file.
        const QString strReport = m_pDoc->SaveAtExit(nullptr, false);
        QVERIFY2(strReport.contains(QStringLiteral("recovery")), qPrintable(strReport));
        QCOMPARE(KxTestRead(Path("held.gsmprj")), before); // never written
    }

    // The other program is a real one; the read-only window says so, and
    // Save As under the project's own name is refused, whatever the user
    // answers to the file dialog's "replace?".
    void readOnlySaveAsNeverWritesTheHeldFile()
    {
        CKxLockHolder other;
        const QByteArray before = OpenHeldReadOnly(other);
        QVERIFY(Project().IsReadOnly());
        QLabel* pBar = m_pDlg->GetReadOnlyBar();
        QVERIFY(pBar->isVisible());
        QVERIFY2(pBar->accessibleName().contains(QStringLiteral("另存为")),
                 qPrintable(pBar->accessibleName()));
        QVERIFY(pBar->accessibleName().contains(QString::number(other.Pid())));
        // It covers no panel: the window grew to make room for it.
        QCOMPARE(pBar->geometry().bottom(), m_pDlg->height() - 1);
        QVERIFY(m_pDlg->GetPanel(CKX_GSMDlg::kLeft)->geometry().bottom() < pBar->y());

        Project().GetCardList().first()->SetName(QStringLiteral("mine"));
        AnswerFileDialog(Path("held.gsmprj"));
        // "Replace it?", in the language of Qt's own texts.
        WhenModal<QMessageBox>([](QMessageBox* pBox) { pBox->button(QMessageBox::Yes)->click(); });
        QTest::keyClick(m_pDlg.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(KxTestRead(Path("held.gsmprj")), before);
        QVERIFY(Project().IsReadOnly());
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QVERIFY2(m_pFix->Boxes().first().strText.contains(QString::number(other.Pid())),
                 qPrintable(m_pFix->Boxes().first().strText));
        QVERIFY(m_pDlg->windowTitle().startsWith(QStringLiteral("held.gsmprj (只读)")));

        // Under another name the changes are kept, and that file is ours.
        QApplication::setActiveWindow(m_pDlg.get());
        ChooseInSaveDialog(Path("mine.gsmprj"));
        QTest::keyClick(m_pDlg.get(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(KxTestRead(Path("mine.gsmprj")).contains("<nm>mine</nm>"));
        QVERIFY(!Project().IsReadOnly());
        QVERIFY(!pBar->isVisible());
        QVERIFY(m_pDoc->GetLock().Holds(Path("mine.gsmprj")));
        QCOMPARE(KxTestRead(Path("held.gsmprj")), before);
    }

    // Closing a read-only window with changes asks what to do with them.
    void closingReadOnlyWithChangesAsks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("save as") << QStringLiteral("另存为…") << true;
        QTest::newRow("discard") << QStringLiteral("放弃修改") << true;
        QTest::newRow("cancel (Escape)") << QStringLiteral("Escape") << false;
    }
    void closingReadOnlyWithChangesAsks()
    {
        QFETCH(QString, answer);
        QFETCH(bool, closed);
        CKxLockHolder other;
        const QByteArray before = OpenHeldReadOnly(other);
        QVERIFY(Project().IsReadOnly());
        QString strQuestion;
        Project().GetCardList().first()->SetName(QStringLiteral("mine"));
        AnswerBox(answer, &strQuestion);
        ChooseInSaveDialog(Path("mine.gsmprj"));
        m_pDlg->reject();
        QVERIFY2(strQuestion.contains(QStringLiteral("只读")), qPrintable(strQuestion));
        QCOMPARE(!m_pDlg->isVisible(), closed);
        QCOMPARE(QFileInfo::exists(Path("mine.gsmprj")), answer == QStringLiteral("另存为…"));
        QCOMPARE(KxTestRead(Path("held.gsmprj")), before);
        QCOMPARE(Project().GetCardList().first()->GetName(), QStringLiteral("mine"));
    }

    // A folder that takes no lock file at the start (an installed program's
    // data folder that cannot be made yet) opens the project without a
    // lock, and nothing is written before the lock is held: not while the
    // folder is missing, not once another program took the project first.
    void noWriteWithoutTheLock()
    {
        KxTestWrite(Path("sub"), "a file where the folder should be");
        const QString strProject = Path("sub/default.gsmprj");
        QString strReport;
        QVERIFY(m_pDoc->OpenAtStart(QString(), strProject, &strReport));
        QVERIFY(!m_pDoc->GetLock().IsLocked());
        m_pDlg = std::make_unique<CKX_GSMDlg>(m_pDoc->GetProject(), m_settings, m_pDir->path());
        m_pDlg->SetDocument(m_pDoc.get());
        Project().GetCardList().first()->SetName(QStringLiteral("first"));
        QVERIFY(!m_pDoc->Save(m_pDlg.get()));
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QVERIFY2(m_pFix->Boxes().first().strText.contains(QStringLiteral("does not exist")),
                 qPrintable(m_pFix->Boxes().first().strText));

        // The folder appears, and another program opens the project first.
        QVERIFY(QFile::remove(Path("sub")));
        QVERIFY(QDir(m_pDir->path()).mkdir(QStringLiteral("sub")));
        {
            CKxLockHolder other;
            QVERIFY(other.Start(strProject));
            QVERIFY(!m_pDoc->Save(m_pDlg.get()));
            QVERIFY(!QFileInfo::exists(strProject));
            QVERIFY(m_pFix->Boxes().last().strText.contains(QString::number(other.Pid())));
            // At exit too the changes go to a recovery copy, not the project.
            const QString strExit = m_pDoc->SaveAtExit(nullptr, false);
            QVERIFY2(strExit.contains(QString::number(other.Pid())), qPrintable(strExit));
            QVERIFY(!QFileInfo::exists(strProject));
        }
        // Gone again: the lock is taken, then the project written.
        QVERIFY(m_pDoc->Save(m_pDlg.get()));
        QVERIFY(m_pDoc->GetLock().Holds(strProject));
        QVERIFY(KxTestRead(strProject).contains("<nm>first</nm>"));
    }

    // The installed program's first run: its data folder is made at once,
    // so the default project is held from the start.
    void firstRunHoldsTheDefaultProject()
    {
        const QString strProject = Path("data/KX_GSM/default.gsmprj");
        QString strReport;
        QVERIFY(m_pDoc->OpenAtStart(QString(), strProject, &strReport));
        QVERIFY(strReport.isEmpty());
        QVERIFY(m_pDoc->GetLock().Holds(strProject));
        QVERIFY(QFileInfo::exists(CProjectLock::LockPathFor(strProject)));
    }

    // A folder or a file that is no project, named on the command line or
    // opened from the menu: said, left exactly as it is, and the default
    // project (or the open one) stays.
    void whatIsNoProjectIsLeftAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("said");
        QTest::newRow("folder") << "Documents" << QStringLiteral("是一个文件夹");
        QTest::newRow("text file") << "notes.txt" << QStringLiteral("不是项目文件");
    }
    void whatIsNoProjectIsLeftAlone()
    {
        QFETCH(QString, name);
        QFETCH(QString, said);
        const QString strPath = m_pDir->filePath(name);
        if (name == "Documents")
            QVERIFY(QDir(m_pDir->path()).mkpath(QStringLiteral("Documents/letters")));
        else
            KxTestWrite(strPath, "buy milk\n");
        const QByteArray content = KxTestRead(strPath);
        const QStringList entries = QDir(m_pDir->path()).entryList(kEverything);

        QString strReport;
        QVERIFY(m_pDoc->OpenAtStart(strPath, Path("default.gsmprj"), &strReport));
        QVERIFY2(strReport.contains(said) && strReport.contains(strPath), qPrintable(strReport));
        QCOMPARE(Project().GetPath(), Path("default.gsmprj"));
        m_pDlg = std::make_unique<CKX_GSMDlg>(m_pDoc->GetProject(), m_settings, m_pDir->path());
        m_pDlg->SetDocument(m_pDoc.get());
        QVERIFY(!m_pDoc->Open(strPath, m_pDlg.get()));
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QVERIFY(m_pFix->Boxes().first().strText.contains(said));
        QCOMPARE(Project().GetPath(), Path("default.gsmprj"));
        QVERIFY(m_pDoc->SaveAtExit(nullptr, false).isEmpty());

        // Only the default project and its lock came in beside it.
        QStringList expected = entries + QStringList{".default.gsmprj.lock", "default.gsmprj"};
        expected.sort();
        QStringList now = QDir(m_pDir->path()).entryList(kEverything);
        now.sort();
        QCOMPARE(now, expected);
        if (name == "Documents")
            QCOMPARE(QDir(strPath).entryList(kEverything), QStringList{"letters"});
        else
            QCOMPARE(KxTestRead(strPath), content);

        // Not even the default project is one: a new project without a file.
        m_pDlg.reset();
        m_pDoc = std::make_unique<CProjectDocument>(m_settings);
        strReport.clear();
        QVERIFY(m_pDoc->OpenAtStart(QString(), strPath, &strReport));
        QVERIFY(strReport.contains(said));
        QVERIFY(Project().GetPath().isEmpty());
        QVERIFY(m_pDoc->SaveAtExit(nullptr, false).isEmpty());
        if (name != "Documents")
            QCOMPARE(KxTestRead(strPath), content);
        QVERIFY(QFileInfo(m_pDir->filePath("Documents")).isDir() || name != "Documents");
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

    // The question at start comes before the window switches the language
    // on; it is asked in the saved language all the same, and the built-in
    // texts are back afterwards, for the reading of the project.
    void startQuestionInTheSavedLanguage()
    {
        KxTestWrite(Path("held.gsmprj"), "<?xml version=\"1.0\"?><project/>");
        CProjectLock other;
        QCOMPARE(other.Lock(Path("held.gsmprj")), CProjectLock::Locked);
        m_settings.m_nLang = 1033;
        m_pDoc->SetStartLanguageDirs({QStringLiteral(KX_SOURCE_DIR "/Language")});
        QString strText;
        AnswerBox(QStringLiteral("Quit"), &strText);
        QString strReport;
        const bool bOpened = m_pDoc->OpenAtStart(QString(), Path("held.gsmprj"), &strReport);
        QVERIFY(!bOpened);
        // The saved choice stays, for the window to tell a file it cannot read.
        QCOMPARE(m_settings.m_nLang, 1033);
        QVERIFY2(strText.contains(QStringLiteral("is open in")), qPrintable(strText));
        // The holder too: "on host ..." rather than the built-in words.
        QVERIFY2(!strText.contains(QStringLiteral("主机")), qPrintable(strText));
        QCOMPARE(g_langManager.GetStringCount(), 0);
        QCOMPARE(KxLinkString(KX_STR_QUIT), QStringLiteral("退出"));
        g_langMap.clear();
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
        QVERIFY(Project().IsModified());
        // A normal exit saves it and removes the copy.
        QVERIFY(m_pDoc->SaveAtExit(nullptr, false).isEmpty());
        QVERIFY(KxTestRead(Path("shop.gsmprj")).contains("<nm>新的工作</nm>"));
        QVERIFY(!QFile::exists(strRecovery));
    }

    // Every way another project takes the open one's place, with every kind
    // of thing shown: no panel may read the project that was freed (under
    // AddressSanitizer a single read fails the test), and the window comes
    // back in the main view on the new project.
    void replacingTheProjectWhateverIsShown_data()
    {
        QTest::addColumn<QString>("strReplace");
        QTest::addColumn<QString>("strShown");
        QTest::addColumn<QStringList>("cardsAfter");

        const QStringList a{"甲", "乙"};
        const QStringList b{"丙"};
        const struct
        {
            const char* pszReplace;
            QStringList cards;
        } replacements[] = {{"new", {"控制卡1"}},
                            {"open", b},
                            {"recent project", b},
                            {"open, its recovery copy restored", {"B2"}},
                            {"recovery copy of the open project", {"恢复"}},
                            {"language switch", a}};
        for (const auto& r : replacements)
            for (const char* pszShown :
                 {"nothing selected", "card", "text message", "clock face message",
                  "digital clock message", "zone editor", "screen panel", "binding panel",
                  "more panel"})
                QTest::addRow("%s, %s", r.pszReplace, pszShown)
                    << QString::fromLatin1(r.pszReplace) << QString::fromLatin1(pszShown)
                    << r.cards;
    }
    void replacingTheProjectWhateverIsShown()
    {
        QFETCH(QString, strReplace);
        QFETCH(QString, strShown);
        QFETCH(QStringList, cardsAfter);

        KxTestWrite(Path("a.gsmprj"), kProjectA);
        KxTestWrite(Path("b.gsmprj"), kProjectB);
        if (strReplace == QStringLiteral("language switch"))
            ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        Open(Path("a.gsmprj"));
        QCOMPARE(CardNames(), (QStringList{"甲", "乙"}));

        // What the user has in front of them.
        CDlgLeft* pLeft = m_pDlg->GetLeft();
        QTreeWidget* pTree = pLeft->GetTree();
        CGsmCard* pCard = Project().GetCardList().first();
        const QList<CGsmPage*> pages = pCard->GetPageList();
        QCOMPARE(pages.size(), 3);
        pTree->setCurrentItem(pLeft->FindItem(pCard));
        if (strShown == QStringLiteral("nothing selected"))
            pTree->setCurrentItem(nullptr);
        else if (strShown == QStringLiteral("text message"))
            pTree->setCurrentItem(pLeft->FindItem(pages[0]));
        else if (strShown == QStringLiteral("clock face message"))
            pTree->setCurrentItem(pLeft->FindItem(pages[1]));
        else if (strShown.startsWith(QStringLiteral("digital clock")) ||
                 strShown == QStringLiteral("zone editor"))
            pTree->setCurrentItem(pLeft->FindItem(pages[2]));
        m_settings.m_bUnlocked = true;
        if (strShown == QStringLiteral("zone editor"))
            m_pDlg->ShowView(CKX_GSMDlg::kViewZones);
        else if (strShown == QStringLiteral("binding panel"))
            m_pDlg->ShowView(CKX_GSMDlg::kViewBind);
        else if (strShown == QStringLiteral("more panel"))
            m_pDlg->ShowView(CKX_GSMDlg::kViewMore);
        else if (strShown == QStringLiteral("screen panel"))
        {
            m_pDlg->ShowView(CKX_GSMDlg::kViewScreen);
            // A width still settling as the project goes.
            TypeInto(Ctrl<QLineEdit>(m_pDlg->GetPanel(CKX_GSMDlg::kScreen), 1046),
                     QStringLiteral("100"));
        }
        QApplication::setActiveWindow(m_pDlg.get());
        CGsmPage* pSelectedPage = pLeft->GetSelectedPage();
        CGsmCard* pSelectedCard = pLeft->GetSelectedCard();

        // Another project takes its place.
        if (strReplace == QStringLiteral("new"))
        {
            QTest::keyClick(m_pDlg.get(), Qt::Key_N, Qt::ControlModifier);
        }
        else if (strReplace.startsWith(QStringLiteral("open")))
        {
            if (strReplace.contains(QStringLiteral("recovery")))
            {
                const QString strRecovery = RecoveryPathFor(Path("b.gsmprj"));
                QVERIFY(QDir().mkpath(QFileInfo(strRecovery).absolutePath()));
                KxTestWrite(strRecovery, QByteArray(kProjectB).replace("丙", "B2"));
                QVERIFY(SetNewer(strRecovery));
                AnswerBox(QString()); // restore
            }
            AnswerFileDialog(Path("b.gsmprj"));
            QTest::keyClick(m_pDlg.get(), Qt::Key_O, Qt::ControlModifier);
        }
        else if (strReplace == QStringLiteral("recent project"))
        {
            m_settings.m_lstRecentProjects = QStringList{Path("b.gsmprj")};
            emit m_pDlg->GetProjectMenu()->aboutToShow();
            m_pDlg->GetProjectMenu()->GetRecentMenu()->actions().first()->trigger();
        }
        else if (strReplace == QStringLiteral("recovery copy of the open project"))
        {
            const QString strRecovery = RecoveryPathFor(Path("a.gsmprj"));
            QVERIFY(QDir().mkpath(QFileInfo(strRecovery).absolutePath()));
            KxTestWrite(strRecovery, kRecoveredA);
            QVERIFY(SetNewer(strRecovery));
            AnswerBox(QString()); // restore
            m_pDoc->OfferRecovery(m_pDlg.get());
        }
        else if (strReplace == QStringLiteral("language switch"))
        {
            // To English and back: the panels are made anew twice.
            const QList<QAction*> languages = m_pDlg->GetLanguageMenu()->actions();
            QVERIFY(languages.size() >= 2);
            languages.first()->trigger();
            QCoreApplication::processEvents();
            languages.last()->trigger();
        }
        // The tree is filled anew and the old panels go.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        QCOMPARE(CardNames(), cardsAfter);
        QCOMPARE(m_pDlg->GetView(), int(CKX_GSMDlg::kViewMain));
        pLeft = m_pDlg->GetLeft();
        QCOMPARE(pLeft->GetTree()->topLevelItemCount(), int(Project().GetCardCount()));
        // The new project is shown as any other: the last message (or the
        // last card when there is none) is selected, and the editor shows it.
        CGsmPage* pLastPage = nullptr;
        for (CGsmCard* p : Project().GetCardList())
            if (p->GetPageCount() > 0)
                pLastPage = p->GetPageList().last();
        CGsmCard* pExpectedCard = pLastPage ? pLastPage->GetCard() : Project().GetCardList().last();
        // A language switch keeps the project, and what was selected in it.
        if (strReplace == QStringLiteral("language switch") && pSelectedCard)
        {
            pLastPage = pSelectedPage;
            pExpectedCard = pSelectedCard;
        }
        auto* pMsg = qobject_cast<CDlgMsg*>(m_pDlg->GetPanel(CKX_GSMDlg::kMsg));
        QCOMPARE(pLeft->GetSelectedPage(), pLastPage);
        QCOMPARE(pLeft->GetSelectedCard(), pExpectedCard);
        QCOMPARE(pMsg->isVisible(), pLastPage != nullptr);
        if (pLastPage)
            QCOMPARE(pMsg->GetPage(), pLastPage);
        QCOMPARE(Project().GetCurCard(), pExpectedCard);
        // and edited as any other.
        m_pDlg->ShowView(CKX_GSMDlg::kViewZones);
        m_pDlg->ShowView(CKX_GSMDlg::kViewMain);
        QCOMPARE(pMsg->isVisible(), pLastPage != nullptr);
    }

    // Restoring a recovery copy that cannot be read: the project stays as
    // it was (not wiped, not marked changed), the user is told, and the copy
    // is kept aside rather than deleted or offered again.
    void unreadableRecoveryCopyKeepsTheProject_data()
    {
        QTest::addColumn<QByteArray>("copy");
        QTest::newRow("not XML") << QByteArray("<project><gsmcard><nm>半");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no project") << QByteArray("<?xml version=\"1.0\"?><list/>");
    }
    void unreadableRecoveryCopyKeepsTheProject()
    {
        QFETCH(QByteArray, copy);
        KxTestWrite(Path("shop.gsmprj"),
                    "<?xml version=\"1.0\"?><project><gsmcard><nm>旧</nm></gsmcard></project>");
        Open(Path("shop.gsmprj"));
        const QString strRecovery = RecoveryPathFor(Path("shop.gsmprj"));
        QVERIFY(QDir().mkpath(QFileInfo(strRecovery).absolutePath()));
        KxTestWrite(strRecovery, copy);
        QVERIFY(SetNewer(strRecovery));

        AnswerBox(QString()); // restore
        m_pDoc->OfferRecovery(m_pDlg.get());
        QCOMPARE(CardNames(), QStringList{"旧"});
        QVERIFY(!Project().IsModified());
        QVERIFY(!m_pDlg->isWindowModified());
        QCOMPARE(m_pFix->Boxes().size(), 1);
        const KxShownBox box = m_pFix->Boxes().first();
        QCOMPARE(box.icon, KxMsgIcon::Warning);
        QVERIFY2(box.strText.contains(strRecovery), qUtf8Printable(box.strText));
        const QDir dir = QFileInfo(strRecovery).absoluteDir();
        const QStringList kept =
            dir.entryList({QFileInfo(strRecovery).fileName() + QStringLiteral(".unreadable-*")});
        QCOMPARE(kept.size(), 1);
        QVERIFY2(box.strText.contains(kept.first()), qUtf8Printable(box.strText));
        QCOMPARE(KxTestRead(dir.filePath(kept.first())), copy);
        QVERIFY(!QFile::exists(strRecovery));

        // Not offered again; the exit leaves the project as it was.
        m_pDoc->OfferRecovery(m_pDlg.get());
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QVERIFY(m_pDoc->SaveAtExit(nullptr, false).isEmpty());
        QVERIFY(KxTestRead(Path("shop.gsmprj")).contains("<nm>旧</nm>"));
    }

    // A new project that was never saved: kept by the autosave like any
    // other, and offered back after the program ended without saving it, at
    // the next start; declined, it is kept aside and not offered again.
    void untitledProjectIsKeptAndOfferedBack()
    {
        KxTestWrite(Path("a.gsmprj"), kProjectA);
        Open(Path("a.gsmprj"));
        QTest::keyClick(m_pDlg.get(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(Project().GetPath().isEmpty());
        Project().GetCardList().first()->SetName(QStringLiteral("未存"));
        QVERIFY(m_pDoc->GetAutosave().SaveNow());
        m_pDoc->GetAutosave().WaitForWrites();
        const QString strRecovery = RecoveryPathFor(QString());
        QVERIFY(KxTestRead(strRecovery).contains("<nm>未存</nm>"));

        // The program is gone without a save; the next one opens its default
        // project and offers the new one back.
        for (const bool bRestore : {true, false})
        {
            m_pDlg.reset();
            m_pDoc = std::make_unique<CProjectDocument>(m_settings);
            Project().SetModified(false);
            Open(Path("a.gsmprj"));
            m_pDoc->OfferRecovery(m_pDlg.get()); // the project's own: none
            QString strQuestion;
            AnswerBox(bRestore ? QString() : QStringLiteral("&No"), &strQuestion);
            m_pDoc->OfferUntitledRecovery(m_pDlg.get());
            QVERIFY2(strQuestion.contains(strRecovery), qUtf8Printable(strQuestion));
            if (!bRestore)
                break;
            QCOMPARE(CardNames(), QStringList{"未存"});
            QVERIFY(Project().GetPath().isEmpty());
            QVERIFY(m_pDlg->windowTitle().startsWith(QStringLiteral("未命名[*]")));
            QVERIFY(m_pDlg->isWindowModified());
            // Ended from outside again: the copy is written for next time.
            QVERIFY(m_pDoc->SaveAtExit(nullptr, false).contains(strRecovery));
        }
        QCOMPARE(CardNames(), (QStringList{"甲", "乙"}));
        QVERIFY(!QFile::exists(strRecovery));
        QCOMPARE(QFileInfo(strRecovery)
                     .absoluteDir()
                     .entryList({QStringLiteral("untitled.gsmprj.kept-*")})
                     .size(),
                 1);
        QString strAsked;
        AnswerBox(QString(), &strAsked);
        m_pDoc->OfferUntitledRecovery(m_pDlg.get());
        EndWatches();
        QVERIFY(strAsked.isEmpty());
    }

    // The untitled copy of an earlier session is offered when the user asks
    // for a new project; saved under a name, the copy goes.
    void untitledCopyOfferedOnNew()
    {
        KxTestWrite(Path("a.gsmprj"), kProjectA);
        const QString strRecovery = RecoveryPathFor(QString());
        QVERIFY(QDir().mkpath(QFileInfo(strRecovery).absolutePath()));
        KxTestWrite(strRecovery, kProjectB);
        Open(Path("a.gsmprj"));
        AnswerBox(QString());
        QTest::keyClick(m_pDlg.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(CardNames(), QStringList{"丙"});
        QVERIFY(Project().GetPath().isEmpty());
        QVERIFY(Project().IsModified());
        AnswerFileDialog(Path("c"));
        QApplication::setActiveWindow(m_pDlg.get()); // back from the question
        QTest::keyClick(m_pDlg.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Project().GetPath(), Path("c.gsmprj"));
        QVERIFY(KxTestRead(Path("c.gsmprj")).contains("<nm>丙</nm>"));
        QVERIFY(!QFile::exists(strRecovery));
    }

    // Ctrl+N over a changed project that has no file says why a file dialog
    // comes; cancelled, the work stays open and nothing speaks of a session
    // that ended.
    void newOverAChangedUntitledProject()
    {
        Open(Path("shop.gsmprj"));
        QTest::keyClick(m_pDlg.get(), Qt::Key_N, Qt::ControlModifier);
        Project().GetCardList().first()->SetName(QStringLiteral("未存"));
        QVERIFY(Project().IsModified());
        m_pFix->Boxes().clear();

        WhenModal<QFileDialog>([](QFileDialog* pDlg) { pDlg->reject(); });
        QTest::keyClick(m_pDlg.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QCOMPARE(m_pFix->Boxes().first().icon, KxMsgIcon::Information);
        QVERIFY2(m_pFix->Boxes().first().strText.contains(QStringLiteral("选择保存它的文件")),
                 qUtf8Printable(m_pFix->Boxes().first().strText));
        QCOMPARE(CardNames(), QStringList{"未存"});
        QVERIFY(Project().GetPath().isEmpty() && Project().IsModified());

        // Given a file, the work is saved there and the new project starts.
        m_pFix->Boxes().clear();
        AnswerFileDialog(Path("kept"));
        QApplication::setActiveWindow(m_pDlg.get());
        QTest::keyClick(m_pDlg.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QVERIFY(KxTestRead(Path("kept.gsmprj")).contains("<nm>未存</nm>"));
        QVERIFY(Project().GetPath().isEmpty() && !Project().IsModified());
        QVERIFY(!CardNames().contains(QStringLiteral("未存")));
    }

    // A project that cannot be read is told in the user's words, the
    // parser's at most in brackets; at start the report is worded again
    // once the language is on (the project is read before it).
    void unreadableProjectInTheUsersWords_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("strChinese");
        QTest::addColumn<QString>("strEnglish");
        QTest::newRow("damaged") << QByteArray("<project><gsmcard><nm>half")
                                 << QStringLiteral("无法读取：文件已损坏，不是有效的 XML 文档（")
                                 << QStringLiteral("could not be read: the file is damaged: it is "
                                                   "no valid XML document (");
        QTest::newRow("no project") << QByteArray("<?xml version=\"1.0\"?><other/>")
                                    << QStringLiteral("无法读取：文件中没有项目。")
                                    << QStringLiteral("could not be read: the file holds no "
                                                      "project.");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("无法读取：文件是空的。")
                               << QStringLiteral("could not be read: the file is empty.");
    }
    void unreadableProjectInTheUsersWords()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, strChinese);
        QFETCH(QString, strEnglish);
        KxTestWrite(Path("shop.gsmprj"), content);
        QString strReport;
        QVERIFY(m_pDoc->OpenAtStart(Path("gone.gsmprj"), Path("shop.gsmprj"), &strReport));
        QVERIFY2(strReport.contains(strChinese), qUtf8Printable(strReport));
        QCOMPARE(m_pDoc->StartReport(), strReport);

        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        QVERIFY(g_langManager.ActivateLanguage(g_langMap.firstKey()));
        const QString strEnglishReport = m_pDoc->StartReport();
        QVERIFY2(strEnglishReport.contains(strEnglish) &&
                     strEnglishReport.contains(QStringLiteral("gone.gsmprj does not exist")) &&
                     strEnglishReport.contains(QStringLiteral("It was kept as")),
                 qUtf8Printable(strEnglishReport));
        // Nothing Chinese is left in it (the file names are Latin here).
        QVERIFY2(!strEnglishReport.contains(QRegularExpression(QStringLiteral("\\p{Han}"))),
                 qUtf8Printable(strEnglishReport));
    }

    // A screen reader names the window as its title bar does: the open
    // project, not the program's fixed title.
    void accessibleNameFollowsTheTitle()
    {
        Open(Path("shop.gsmprj"));
        QAccessibleInterface* pAcc = QAccessible::queryAccessibleInterface(m_pDlg.get());
        QVERIFY(pAcc->text(QAccessible::Name).startsWith(QStringLiteral("shop.gsmprj - VI-DAR")));
        AnswerFileDialog(Path("east"));
        m_pDlg->GetProjectMenu()->GetSaveAsAction()->trigger();
        QVERIFY2(pAcc->text(QAccessible::Name).startsWith(QStringLiteral("east.gsmprj - VI-DAR")),
                 qUtf8Printable(pAcc->text(QAccessible::Name)));
    }

    // The project menu speaks the language chosen last, without a restart,
    // and the selected message stays selected through the switch.
    void projectMenuFollowsTheLanguage()
    {
        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        Open(Path("shop.gsmprj"));
        auto texts = [this]()
        {
            CProjectMenu* pMenu = m_pDlg->GetProjectMenu();
            QStringList list{pMenu->accessibleName()};
            for (QAction* pAction : {pMenu->GetNewAction(), pMenu->GetOpenAction(),
                                     pMenu->GetSaveAction(), pMenu->GetSaveAsAction(),
                                     pMenu->GetOpenKeptAction(), pMenu->GetLastReportAction()})
                list << pAction->text();
            list << pMenu->GetRecentMenu()->title();
            return list;
        };
        const QStringList chinese{"项目",          "新建",          "打开…",
                                  "保存",          "另存为…",       "打开保留的副本…",
                                  "上次发送报告…", "最近打开的项目"};
        const QStringList english{"Project",
                                  "New",
                                  "Open…",
                                  "Save",
                                  "Save As…",
                                  "Open a kept copy…",
                                  "Last send report…",
                                  "Recent projects"};
        QCOMPARE(texts(), chinese);
        QTreeWidget* pTree = m_pDlg->GetLeft()->GetTree();
        Project().AddCard(new CGsmCard);
        m_pDlg->GetLeft()->Rebuild();
        pTree->setCurrentItem(pTree->topLevelItem(0));
        const CGsmCard* pFirst = Project().GetCardList().first();

        const QList<QAction*> languages = m_pDlg->GetLanguageMenu()->actions();
        languages[0]->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(texts(), english);
        QCOMPARE(m_pDlg->GetPreviewAction()->text(), QStringLiteral("Preview"));
        pTree = m_pDlg->GetLeft()->GetTree();
        QCOMPARE(m_pDlg->GetLeft()->GetSelectedCard(), pFirst);
        QCOMPARE(Project().GetCurCard(), pFirst);

        languages[1]->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(texts(), chinese);
        QCOMPARE(m_pDlg->GetLeft()->GetSelectedCard(), pFirst);
    }

    // The recovery copies and the copies kept aside are listed with their
    // project, date and size; the one chosen opens as a new project and
    // stays as it was. The Open dialog offers every file too.
    void keptCopiesAreReachable()
    {
        Open(Path("shop.gsmprj"));
        // None yet: said so.
        m_pDlg->GetProjectMenu()->GetOpenKeptAction()->trigger();
        QCOMPARE(m_pFix->Boxes().size(), 1);
        QCOMPARE(m_pFix->Boxes().first().strText, QStringLiteral("没有保留的副本。"));

        const QString strDir = QFileInfo(RecoveryPathFor(QString())).absolutePath();
        QVERIFY(QDir().mkpath(strDir));
        const QString strKept =
            strDir + QStringLiteral("/east-1a2b3c4d.gsmprj.kept-20260101-101010");
        KxTestWrite(strKept, kProjectB);
        KxTestWrite(strDir + QStringLiteral("/untitled.gsmprj"), kRecoveredA);
        KxTestWrite(strDir + QStringLiteral("/west-00aa11bb.gsmprj.unreadable-20260101-101010"),
                    "x");
        QFile file(strKept);
        QVERIFY(file.open(QIODevice::ReadWrite) &&
                file.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                 QFileDevice::FileModificationTime));
        file.close();

        QStringList rows;
        WhenModal<CDlgKeptCopies>(
            [&rows](CDlgKeptCopies* pDlg)
            {
                QTreeWidget* pList = pDlg->GetList();
                for (int i = 0; i < pList->topLevelItemCount(); ++i)
                {
                    const QTreeWidgetItem* pItem = pList->topLevelItem(i);
                    rows << pItem->text(0) + u'|' + pItem->text(2) + u'|' + pItem->toolTip(0);
                }
                // The older one, the copy kept aside.
                pList->setCurrentItem(pList->topLevelItem(1));
                pDlg->accept();
            });
        m_pDlg->GetProjectMenu()->GetOpenKeptAction()->trigger();
        const QLocale locale;
        QCOMPARE(rows, (QStringList{"未命名|" + locale.formattedDataSize(qstrlen(kRecoveredA)) +
                                        u'|' + strDir + "/untitled.gsmprj",
                                    "east|" + locale.formattedDataSize(qstrlen(kProjectB)) + u'|' +
                                        strKept}));
        QCOMPARE(CardNames(), QStringList{"丙"});
        QVERIFY(Project().GetPath().isEmpty());
        QVERIFY(Project().IsModified());
        QCOMPARE(KxTestRead(strKept), QByteArray(kProjectB));
        // The untitled copy there was kept aside, not left for the new
        // project's work to be written over.
        QVERIFY(!QFile::exists(strDir + QStringLiteral("/untitled.gsmprj")));
        QCOMPARE(QDir(strDir).entryList({QStringLiteral("untitled.gsmprj.kept-*")}).size(), 1);

        QStringList filters;
        WhenModal<QFileDialog>(
            [&filters](QFileDialog* pDlg)
            {
                filters = pDlg->nameFilters();
                pDlg->reject();
            });
        m_pDlg->GetProjectMenu()->GetOpenAction()->trigger();
        QCOMPARE(filters, (QStringList{"项目文件 (*.gsmprj)", "所有文件 (*)"}));
    }

    // Two recent projects of one name show their folders after it.
    void recentProjectsOfTheSameName()
    {
        QVERIFY(QDir(m_pDir->path()).mkpath(QStringLiteral("east/shop")));
        QVERIFY(QDir(m_pDir->path()).mkpath(QStringLiteral("west/shop")));
        QVERIFY(QDir(m_pDir->path()).mkpath(QStringLiteral("north")));
        m_settings.m_lstRecentProjects =
            QStringList{Path("east/shop/a.gsmprj"), Path("west/shop/a.gsmprj"),
                        Path("north/a.gsmprj"), Path("north/b&c.gsmprj")};
        Open(Path("shop.gsmprj"));
        QMenu* pRecent = m_pDlg->GetProjectMenu()->GetRecentMenu();
        emit m_pDlg->GetProjectMenu()->aboutToShow();
        QStringList labels;
        QStringList tips;
        for (QAction* pAction : pRecent->actions())
        {
            labels << pAction->text();
            tips << pAction->toolTip();
        }
        QCOMPARE(labels, (QStringList{"&1 a.gsmprj (" + Path("east/shop") + ")",
                                      "&2 a.gsmprj (" + Path("west/shop") + ")",
                                      "&3 a.gsmprj (north)", "&4 b&&c.gsmprj"}));
        QCOMPARE(tips, m_settings.m_lstRecentProjects);
        QVERIFY(pRecent->toolTipsVisible());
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
        QVERIFY(!m_settings.m_windowGeometry.isEmpty());
        CKX_GSMDlg again(m_pDoc->GetProject(), m_settings, m_pDir->path());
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
    CKxProject project;
    project.SetPath(strProject);
    LoadProject(project, strProject, false);
    CProjectAutosave autosave(project);
    autosave.SetDelay(20);
    QObject::connect(&autosave, &CProjectAutosave::written,
                     []() { std::fputs("written\n", stdout), std::fflush(stdout); });
    project.GetCardList().first()->SetName(QStringLiteral("新的工作"));
    return QCoreApplication::exec();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KX_GSM"));
    const int nHolder = KxTestHoldLockIfAsked();
    if (nHolder >= 0)
        return nHolder;
    const QString strChild = qEnvironmentVariable("KX_TEST_CHILD_PROJECT");
    if (!strChild.isEmpty())
        return RunChild(strChild);
    TestDocumentGui test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_document_gui.moc"

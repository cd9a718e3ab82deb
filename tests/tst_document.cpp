// The open project as a document: what marks it changed, the recovery copy
// kept while it is edited, and the lock that keeps a second program out.
#include "DivObj.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxProject.h"
#include "ProjectAutosave.h"
#include "ProjectFile.h"
#include "ProjectLock.h"
#include "ProjectRecovery.h"
#include "tst_files.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Each test starts from init's project: one new card at a temporary path, unmodified.
class TestDocument : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QTemporaryDir m_dataHome;
    CKxProject m_project;

    QString Path(const char* pszName) const { return m_dir.filePath(QLatin1String(pszName)); }

private slots:
    // Points XDG_DATA_HOME at a temporary directory before any test runs, so anything placed under
    // the per-user data location lands there and is removed with it.
    void initTestCase() { qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8()); }

    void init()
    {
        m_project.RemoveAllCards();
        m_project.SetPath(Path("shop.gsmprj"));
        LoadProject(m_project, Path("shop.gsmprj")); // a first run: one new card
        QCOMPARE(m_project.GetCardCount(), 1);
        QVERIFY(!m_project.IsModified());
    }

    void editsMarkTheProjectChanged_data()
    {
        using Edit = std::function<void(CGsmCard*)>;
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("changes");
        QTest::newRow("card name") << Edit([](CGsmCard* c) { c->SetName("B"); }) << true;
        // Setting a value equal to the current one must not mark the project changed.
        QTest::newRow("same card name")
            << Edit([](CGsmCard* c) { c->SetName(c->GetName()); }) << false;
        QTest::newRow("tick") << Edit([](CGsmCard* c) { c->SetChecked(0); }) << true;
        QTest::newRow("screen width") << Edit([](CGsmCard* c) { c->SetWidth(96); }) << true;
        // A send mode the card refuses leaves it as it was, so no change is reported.
        QTest::newRow("refused send mode") << Edit([](CGsmCard* c) { c->SetSendMode(7); }) << false;
        QTest::newRow("DTU numbers") << Edit([](CGsmCard* c) { c->SetDtuPhones("138"); }) << true;
        QTest::newRow("zone moved")
            << Edit([](CGsmCard* c) { c->GetZoneList().first()->SetX(16); }) << true;
        QTest::newRow("zone added") << Edit([](CGsmCard* c) { c->AddZone(new CDivObj); }) << true;
        QTest::newRow("message added")
            << Edit([](CGsmCard* c) { c->AddPage(new CGsmPage(c)); }) << true;
        // A page built for the card but never added, then deleted, must leave the project
        // unmodified.
        QTest::newRow("a new message alone is no edit")
            << Edit([](CGsmCard* c) { delete new CGsmPage(c); }) << false;
        QTest::newRow("card removed")
            << Edit([](CGsmCard* c) { c->GetProject()->RemoveCard(c); }) << true;
    }
    void editsMarkTheProjectChanged()
    {
        QFETCH(std::function<void(CGsmCard*)>, edit);
        QFETCH(bool, changes);
        QSignalSpy spy(&m_project, &CKxProject::changed);
        QSignalSpy modified(&m_project, &CKxProject::modifiedChanged);
        edit(m_project.GetCardList().first());
        QCOMPARE(m_project.IsModified(), changes);
        // changed must fire on every edit, though its count is left open, while modifiedChanged
        // fires once as the flag turns true.
        QCOMPARE(spy.isEmpty(), !changes);
        QCOMPARE(modified.size(), changes ? 1 : 0);
    }

    void messageEditsAndSaving()
    {
        auto* pPage = new CGsmPage(m_project.GetCardList().first());
        m_project.GetCardList().first()->AddPage(pPage);
        QVERIFY(SaveProject(m_project, Path("shop.gsmprj"), nullptr));
        QVERIFY(!m_project.IsModified()); // saved to its own file

        pPage->SetContent(QStringLiteral("今日特价"));
        QVERIFY(m_project.IsModified());
        QVERIFY(SaveProject(m_project, Path("elsewhere.gsmprj"), nullptr));
        QVERIFY(m_project.IsModified()); // a copy elsewhere is no save of it

        // Reading the project back is no edit.
        QVERIFY(SaveProject(m_project, Path("shop.gsmprj"), nullptr));
        pPage->SetEffect(5);
        // Loading replaces the in-memory project with the saved file, dropping the unsaved effect
        // change, and must leave it unmodified.
        QCOMPARE(LoadProject(m_project, Path("shop.gsmprj")).eStatus, KxProjectLoad::Loaded);
        QVERIFY(!m_project.IsModified());
        QCOMPARE(m_project.GetCardList().first()->GetPageList().first()->GetContent(),
                 QStringLiteral("今日特价"));
    }

    void autosaveKeepsARecoveryCopy()
    {
        QVERIFY(SaveProject(m_project, Path("shop.gsmprj"), nullptr));
        const QByteArray saved = KxTestRead(Path("shop.gsmprj"));
        CProjectAutosave autosave(m_project);
        autosave.SetDelay(50);
        QSignalSpy written(&autosave, &CProjectAutosave::written);

        m_project.GetCardList().first()->SetName(QStringLiteral("东门"));
        // The edit starts the delay; the write happens only when it runs out.
        QVERIFY(autosave.IsPending());
        // More edits while the clock runs ride along: one write holds them all.
        m_project.GetCardList().first()->SetWidth(256);
        QVERIFY(written.wait(5000));
        QCOMPARE(written.size(), 1);
        // The signal's first argument is the path of the recovery copy it wrote.
        const QString strRecovery = written.first().first().toString();
        QCOMPARE(strRecovery, RecoveryPathFor(Path("shop.gsmprj")));
        const QByteArray copy = KxTestRead(strRecovery);
        QVERIFY(copy.contains("<nm>东门</nm>"));
        QVERIFY(copy.contains("<nw>256</nw>"));
        QCOMPARE(copy, ProjectToBytes(m_project)); // the whole project, as a save would write it
        QCOMPARE(KxTestRead(Path("shop.gsmprj")), saved); // never over the project

        // Nothing changed since: nothing to write. A normal close removes it.
        QVERIFY(SaveProject(m_project, Path("shop.gsmprj"), nullptr));
        // Once the project is saved, nothing is pending, so SaveNow writes nothing and returns
        // false.
        QVERIFY(!autosave.SaveNow());
        autosave.Discard();
        QVERIFY(!QFile::exists(strRecovery));
    }

    void readOnlyProjectIsNotAutosaved()
    {
        CProjectAutosave autosave(m_project);
        m_project.SetReadOnly(true);
        m_project.GetCardList().first()->SetName(QStringLiteral("x"));
        const bool bWrote = autosave.SaveNow();
        // Cleared before the check, so that a failure cannot leave the shared project read-only
        // for the tests after it.
        m_project.SetReadOnly(false);
        QVERIFY(!bWrote);
    }

    void lockKeepsASecondProgramOut()
    {
        const QString strProject = Path("locked.gsmprj");
        CProjectLock first;
        QCOMPARE(first.Lock(strProject), CProjectLock::Locked);
        CProjectLock second;
        QCOMPARE(second.Lock(strProject), CProjectLock::HeldByOther);
        // Both locks live in this process, so the holder text names this program's own pid.
        QVERIFY2(second.Holder().contains(QString::number(QCoreApplication::applicationPid())),
                 qPrintable(second.Holder()));
        // Once released, the same file can be locked by another holder.
        first.Unlock();
        QCOMPARE(second.Lock(strProject), CProjectLock::Locked);
    }

    void lockOfADeadProgramIsTakenOver()
    {
        const QString strProject = Path("stale.gsmprj");
        // What a program that was killed leaves behind: a pid no longer running.
        KxTestWrite(CProjectLock::LockPathFor(strProject),
                    "999999\nKX_GSM_EN\n" + QSysInfo::machineHostName().toUtf8() + '\n' +
                        QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n');
        // The file carries this machine's host name, machine id and boot id, so only its pid marks
        // it as dead; Lock must still take it over.
        CProjectLock lock;
        QCOMPARE(lock.Lock(strProject), CProjectLock::Locked);
    }
};

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"

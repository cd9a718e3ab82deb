// Where the programs' files live: the portable/installed decision on both
// answers, the paths each answer gives, the probe of the program's folder
// and the language files gathered from several folders.
#include "KxLocations.h"
#include "LanguageList.h"
#include "tst_files.h"
#include "tst_readonly_dir.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <unistd.h>

// Every case runs under one temporary folder, and initTestCase points the XDG config and data
// folders into it, so each expected path is built with Home().
class TestLocations : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // Joins a relative path onto the temporary folder; Home("copy") gives the temporary folder's
    // path followed by "/copy".
    QString Home(const QString& strRel) const { return QDir(m_home.path()).filePath(strRel); }
    // Creates the folder with any missing parents, and stops the whole run through qFatal when it
    // cannot, since every later case would then fail for the wrong reason.
    QString MakeDir(const QString& strRel) const
    {
        const QString strPath = Home(strRel);
        if (!QDir().mkpath(strPath))
            qFatal("cannot make %s", qPrintable(strPath));
        return strPath;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // QStandardPaths reads these on every call.
        qputenv("XDG_CONFIG_HOME", Home("config").toUtf8());
        qputenv("XDG_DATA_HOME", Home("data").toUtf8());
        // "usr/bin" sits beside "usr/share/kxgsm/Language", the layout of an installed tree;
        // "other/bin" has no such share folder, and "copy" is a plain folder.
        MakeDir("copy");
        MakeDir("usr/bin");
        MakeDir("usr/share/kxgsm/Language");
        MakeDir("other/bin");
    }

    void decision_data()
    {
        // Each row gives the program's path under the temporary folder, whether its folder counts
        // as writable, and the expected answer; only a writable folder without the installed
        // layout gives portable.
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("portable");
        QTest::newRow("writable copy") << "copy/KX_GSM_CN" << true << true;
        QTest::newRow("read-only copy") << "copy/KX_GSM_CN" << false << false;
        QTest::newRow("read-only installed tree") << "usr/bin/KX_GSM_CN" << false << false;
        // Root can write /usr/bin; the files still belong in the user's home.
        QTest::newRow("writable installed tree") << "usr/bin/KX_GSM_CN" << true << false;
        QTest::newRow("a bin folder of no install") << "other/bin/KX_GSM_CN" << true << true;
    }
    void decision()
    {
        QFETCH(QString, program);
        QFETCH(bool, writable);
        QFETCH(bool, portable);
        const QString strExe = Home(program);
        const QString strDir = QFileInfo(strExe).absolutePath();
        // Decide takes writability as given instead of probing the disk, so every row runs without
        // changing any permissions.
        const CKxLocations places = CKxLocations::Decide(strExe, writable);
        QCOMPARE(places.IsPortable(), portable);
        QCOMPARE(places.GetProgramDir(), strDir);
        if (portable)
        {
            QCOMPARE(places.GetSettingsPath(), strDir + "/KX_GSM_CN.ini");
            QCOMPARE(places.GetDefaultProjectPath(), strDir + "/default.gsmprj");
            QCOMPARE(places.GetLanguageDirs(), QStringList{strDir + "/Language"});
            // The listing stays beside the program whatever project is open.
            QCOMPARE(places.GetExportDir(Home("elsewhere/shop.gsmprj")), strDir);
        }
        else
        {
            QCOMPARE(places.GetSettingsPath(), Home("config/KX_GSM/KX_GSM_CN.ini"));
            QCOMPARE(places.GetDefaultProjectPath(), Home("data/KX_GSM/default.gsmprj"));
            const QStringList dirs = places.GetLanguageDirs();
            QCOMPARE(dirs.value(0), Home("data/KX_GSM/Language"));
            // The installed language folder comes after the user's and is compared cleaned,
            // because the program folder's ".." gets resolved: usr/bin leads to
            // usr/share/kxgsm/Language.
            QCOMPARE(dirs.value(1), QDir::cleanPath(strDir + "/../share/kxgsm/Language"));
            QCOMPARE(places.GetExportDir(Home("elsewhere/shop.gsmprj")), Home("elsewhere"));
            QVERIFY(places.MakeUserFolders());
            QVERIFY(QFileInfo(Home("config/KX_GSM")).isDir());
            QVERIFY(QFileInfo(Home("data/KX_GSM")).isDir());
        }
    }

    void probeOfTheFolder()
    {
        // CanWriteFolder answers by trying the disk itself; the listing checked next includes
        // hidden entries, so not even a hidden probe file may remain.
        QVERIFY(CKxLocations::CanWriteFolder(Home("copy")));
        // The probe leaves nothing behind.
        QCOMPARE(
            QDir(Home("copy")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
        QVERIFY(!CKxLocations::CanWriteFolder(Home("missing")));
        QVERIFY(!CKxLocations::CanWriteFolder(KxTestWrite(Home("a-file"), "x")));
        // ForProgram probes the program's own folder, so a writable copy outside any installed
        // tree is portable.
        QVERIFY(CKxLocations::ForProgram(Home("copy/KX_GSM_CN")).IsPortable());

        // The same folder where root cannot write either.
        const CKxTestReadOnlyDir readOnly(Home("copy"));
        KX_TEST_NEED_READONLY(readOnly);
        QVERIFY(!CKxLocations::CanWriteFolder(Home("copy")));
        QVERIFY(!CKxLocations::ForProgram(Home("copy/KX_GSM_CN")).IsPortable());
    }

    void probeOfAReadOnlyMount()
    {
        // Asked by writing, not by the mode bits, which root ignores.
        const QString strDir = MakeDir("mounted");
        if (::mount("kxgsm-test", qPrintable(strDir), "tmpfs", MS_RDONLY, nullptr) != 0)
            QSKIP("no read-only mount here (needs CAP_SYS_ADMIN)");
        // Both answers are taken before the unmount and checked after it, because a failing
        // QVERIFY returns at once and would leave the folder mounted.
        const bool bWritable = CKxLocations::CanWriteFolder(strDir);
        const bool bPortable = CKxLocations::ForProgram(strDir + "/KX_GSM_CN").IsPortable();
        ::umount(qPrintable(strDir));
        QVERIFY(!bWritable);
        QVERIFY(!bPortable);
    }

    void languageFilesFromSeveralFolders()
    {
        const QString strUser = MakeDir("lang/user");
        const QString strShared = MakeDir("lang/shared");
        // Writes a language file holding one UIString with id 1033; its name attribute is the
        // label that later shows up in g_langMap.
        auto file = [](const QString& strDir, const char* pszName, const char* pszLabel)
        {
            KxTestWrite(QDir(strDir).filePath(QLatin1String(pszName)),
                        QByteArray("<UIString id=\"1033\" name=\"") + pszLabel + "\"/>");
        };
        file(strShared, "English.dll", "installed");
        file(strShared, "Zulu.dll", "zulu");
        // "english.DLL" differs from the shared "English.dll" only in case, yet the expected names
        // hold "mine" and not "installed", so files of the same name are matched without regard to
        // case.
        file(strUser, "english.DLL", "mine");
        file(strUser, "Basque.dll", "basque");

        ScanLanguageFolders({strUser, strShared, Home("lang/missing")});
        QStringList names;
        for (const CLanguageRecord& r : std::as_const(g_langMap))
            names << r.strName;
        // The user's copy hides the installed file of the same name; the
        // menu keeps the alphabetical order across folders.
        QCOMPARE(names, (QStringList{"basque", "mine", "zulu", "简体中文(CHS)"}));
        // g_langMap is global, so it is emptied for the cases that follow; the expected
        // "简体中文(CHS)" entry came from no file written here.
        g_langMap.clear();
    }
};

QTEST_GUILESS_MAIN(TestLocations)
#include "tst_locations.moc"

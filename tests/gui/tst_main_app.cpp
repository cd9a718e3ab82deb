// The real program, started as a user starts it and ended from outside: a
// session that ends by a signal still saves the settings and the project,
// an unreadable project is kept aside, and a failed save is reported.
#include "../tst_files.h"
#include "../tst_readonly_dir.h"
#include "../tst_tmpfs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestMainApp : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_pRoot;
    QString m_strDir; // the program's folder
    QString m_strErr; // what the program wrote to its error output

    QString FilePath(const QString& strName) const { return QDir(m_strDir).filePath(strName); }
    QString DataHome() const { return QDir(m_pRoot->path()).filePath(QStringLiteral("data")); }
    QString ConfigHome() const { return QDir(m_pRoot->path()).filePath(QStringLiteral("config")); }
    QStringList ProgramDirEntries() const
    {
        return QDir(m_strDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                        QDir::Name);
    }

    // Copies the program with its language file into a folder of its own
    // (strDir, or a new one).
    void Install(const QString& strDir = QString())
    {
        m_pRoot = std::make_unique<QTemporaryDir>();
        m_strDir =
            strDir.isEmpty() ? QDir(m_pRoot->path()).filePath(QStringLiteral("app")) : strDir;
        QVERIFY(QDir().mkpath(m_strDir + QStringLiteral("/Language")));
        QVERIFY(QFile::copy(QStringLiteral(KX_BIN_DIR "/KX_GSM_CN"), FilePath("KX_GSM_CN")));
        QVERIFY(QFile::copy(QStringLiteral(KX_SOURCE_DIR "/Language/English.dll"),
                            FilePath("Language/English.dll")));
    }

    // Starts the program and waits until it has read its files and is about
    // to open its window (the trace of the language scan says so).
    // The environment of a program started from the folder: the user's
    // folders of this test.
    QProcessEnvironment ProgramEnv() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kx.lang.debug=true"));
        // The user's data folder, where recovery files go.
        env.insert(QStringLiteral("XDG_DATA_HOME"), DataHome());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), ConfigHome());
        return env;
    }
    // The default project of the programs in the folder.
    QString DefaultProject(bool bInstalled) const
    {
        return bInstalled ? DataHome() + QStringLiteral("/KX_GSM/default.gsmprj")
                          : FilePath("default.gsmprj");
    }

    void Start(QProcess& process, const QStringList& args = {})
    {
        process.setProcessEnvironment(ProgramEnv());
        process.setWorkingDirectory(m_pRoot->path());
        process.setReadChannel(QProcess::StandardError);
        process.start(FilePath("KX_GSM_CN"), args);
        QVERIFY(process.waitForStarted());
        m_strErr.clear();
        while (!m_strErr.contains(QStringLiteral("lang path=")))
        {
            QVERIFY2(process.waitForReadyRead(30000), "the program did not start up");
            m_strErr += QString::fromUtf8(process.readAllStandardError());
        }
    }

    void Stop(QProcess& process, int nSignal)
    {
        // A program that never started has no id; kill(0) would end this
        // test's whole process group, ctest with it.
        QVERIFY(process.processId() > 0);
        ::kill(pid_t(process.processId()), nSignal);
        QVERIFY2(process.waitForFinished(30000), "the program did not end");
        m_strErr += QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    QString Read(const QString& strPath) const
    {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private slots:
    void signalEndSaves_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signalEndSaves()
    {
        QFETCH(int, signal);
        Install();
        QProcess process;
        Start(process);
        Stop(process, signal);
        // A first run: one new card, saved; the settings with the built-in
        // language, as no file matched the default.
        QVERIFY(Read(FilePath("default.gsmprj")).contains(QStringLiteral("<nm>控制卡1</nm>")));
        const QString strIni = Read(FilePath("KX_GSM_CN.ini"));
        QVERIFY(strIni.contains(QStringLiteral("LANG=2052")));
        QVERIFY(strIni.contains(QStringLiteral("TIME=1500")));
        // A portable copy leaves the user's folders alone.
        QVERIFY(!QFileInfo::exists(DataHome() + QStringLiteral("/KX_GSM")));
        QVERIFY(!QFileInfo::exists(ConfigHome() + QStringLiteral("/KX_GSM")));
    }

    void readOnlyFolderSavesInUserFolders()
    {
        Install();
        // Read-only for real, as an installed copy's folder is for its user
        // (root writes any folder whatever its mode bits).
        const CKxTestReadOnlyDir readOnly(m_strDir);
        KX_TEST_NEED_READONLY(readOnly);
        QProcess process;
        Start(process);
        Stop(process, SIGTERM);
        QVERIFY(Read(DataHome() + QStringLiteral("/KX_GSM/default.gsmprj"))
                    .contains(QStringLiteral("<nm>控制卡1</nm>")));
        QVERIFY(Read(ConfigHome() + QStringLiteral("/KX_GSM/KX_GSM_CN.ini"))
                    .contains(QStringLiteral("TIME=1500")));
        // The language file beside the program is still found.
        QVERIFY2(m_strErr.contains(QStringLiteral("Language/English.dll")),
                 qUtf8Printable(m_strErr));
        // Nothing was written beside the program.
        QCOMPARE(ProgramDirEntries(), (QStringList{"KX_GSM_CN", "Language"}));
    }

    void projectNamedOnTheCommandLine()
    {
        Install();
        const QString strProject = QDir(m_pRoot->path()).filePath(QStringLiteral("shop.gsmprj"));
        QVERIFY(QFile::copy(QStringLiteral(KX_TEST_DATA_DIR "/cli-project.gsmprj"), strProject));
        QVERIFY(QFile::setPermissions(strProject, QFile::ReadOwner | QFile::WriteOwner));
        const QString strBefore = Read(strProject);
        const CKxTestReadOnlyDir readOnly(m_strDir);
        KX_TEST_NEED_READONLY(readOnly);
        QProcess process;
        Start(process, {strProject});
        Stop(process, SIGTERM);
        // The project opened is the one written back at exit, and no default
        // project is made.
        const QString strAfter = Read(strProject);
        QVERIFY(strAfter != strBefore);
        QVERIFY(strAfter.contains(QStringLiteral("<nm>门店</nm>")));
        QVERIFY(strAfter.contains(QStringLiteral("<nm>仓库</nm>")));
        QVERIFY(!QFileInfo::exists(DataHome() + QStringLiteral("/KX_GSM/default.gsmprj")));
    }

    void unreadableProjectIsKeptAside()
    {
        Install();
        const QByteArray garbage("<project><gsmcard><nm>half");
        {
            QFile file(FilePath("default.gsmprj"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        }
        QProcess process;
        Start(process);
        // The report of the kept file is open over the main window when the
        // session ends; it is closed with everything else.
        Stop(process, SIGTERM);
        const QStringList kept = QDir(m_strDir).entryList({QStringLiteral("default.gsmprj.*")});
        QCOMPARE(kept.size(), 1);
        QFile keptFile(FilePath(kept.first()));
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), garbage);
        QVERIFY(Read(FilePath("default.gsmprj")).contains(QStringLiteral("<nm>控制卡1</nm>")));
    }

    void secondProgramOnTheSameProjectStaysOut_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("portable") << false;
        // The first run of an installed program, whose data folder does not
        // exist yet: the project is held all the same.
        QTest::newRow("installed, first run") << true;
    }
    void secondProgramOnTheSameProjectStaysOut()
    {
        QFETCH(bool, installed);
        Install();
        // The English program beside it, put there while the folder can
        // still be written.
        QVERIFY(QFile::copy(QStringLiteral(KX_BIN_DIR "/KX_GSM_EN"), FilePath("KX_GSM_EN")));
        const CKxTestReadOnlyDir readOnly(m_strDir, installed);
        KX_TEST_NEED_READONLY(readOnly);
        QProcess first;
        Start(first);
        // The English program on the same folder and project: it asks whether
        // to open the project read-only or to quit, and reads nothing before
        // the answer. Ended from outside, the question ends as "quit".
        QProcess second;
        second.setProcessEnvironment(ProgramEnv());
        second.start(FilePath("KX_GSM_EN"), {});
        QVERIFY(second.waitForStarted());
        QVERIFY(!second.waitForFinished(1500)); // waiting for the answer
        QVERIFY(second.processId() > 0);
        ::kill(pid_t(second.processId()), SIGTERM);
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!QString::fromUtf8(second.readAllStandardError()).contains("lang path="));
        QVERIFY(!QFile::exists(FilePath("KX_GSM_EN.ini"))); // nothing was written back
        QVERIFY(!QFile::exists(ConfigHome() + QStringLiteral("/KX_GSM/KX_GSM_EN.ini")));
        Stop(first, SIGTERM);
        QVERIFY(Read(DefaultProject(installed)).contains(QStringLiteral("<nm>控制卡1</nm>")));
    }

    // The command-line tool beside the running GUI: nothing it would write
    // onto the project the GUI holds is written, in either layout.
    void toolStaysOutOfTheProjectTheGuiHolds_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("portable") << false;
        QTest::newRow("installed") << true;
    }
    void toolStaysOutOfTheProjectTheGuiHolds()
    {
        QFETCH(bool, installed);
        Install();
        QVERIFY(QFile::copy(QStringLiteral(KX_BIN_DIR "/kxgsm-cn"), FilePath("kxgsm-cn")));
        const QString strOther = QDir(m_pRoot->path()).filePath(QStringLiteral("other.gsmprj"));
        QVERIFY(QFile::copy(QStringLiteral(KX_TEST_DATA_DIR "/cli-project.gsmprj"), strOther));
        const CKxTestReadOnlyDir readOnly(m_strDir, installed);
        KX_TEST_NEED_READONLY(readOnly);
        QProcess gui;
        Start(gui);
        const QString strProject = DefaultProject(installed);
        const QList<QStringList> calls = {
            {"set", "--card", "0", "nm=x"}, // the default project, the GUI's
            {"save", "--project", strOther, "--out", strProject},
            {"export", "--all", "--project", strOther, "--out", strProject},
            {"render", "--project", strOther, "--out", strProject},
        };
        for (const QStringList& args : calls)
        {
            QProcess tool;
            tool.setProcessEnvironment(ProgramEnv());
            tool.start(FilePath("kxgsm-cn"), args);
            QVERIFY(tool.waitForFinished(30000));
            const QString strErr = QString::fromUtf8(tool.readAllStandardError());
            QVERIFY2(tool.exitCode() == 1, qUtf8Printable(args.first() + u' ' + strErr));
            // The holder is named in the tool's language: program and process.
            QVERIFY2(strErr.contains(QStringLiteral("is open in ")) &&
                         strErr.contains(QStringLiteral("KX_GSM_CN")) &&
                         strErr.contains(QString::number(gui.processId())),
                     qUtf8Printable(strErr));
        }
        Stop(gui, SIGTERM);
        // What the GUI wrote at its exit, and nothing of the tool's.
        const QString strAfter = Read(strProject);
        QVERIFY(strAfter.contains(QStringLiteral("<nm>控制卡1</nm>")));
        QVERIFY(!strAfter.contains(QStringLiteral("<nm>x</nm>")));
        QVERIFY(!strAfter.contains(QStringLiteral("门店")));
    }

    // Neither file can be written at the end of the session: folders took
    // their places, or the disk is full. Ended from outside, so the reasons
    // go to the error output instead of a box nobody would answer; the files
    // there before stay as they were, and the session's project waits in a
    // recovery file in the user's data folder.
    void failedSaveIsReported_data()
    {
        QTest::addColumn<bool>("bFullDisk");
        QTest::newRow("folders in the way") << false;
        QTest::newRow("full disk") << true;
    }
    void failedSaveIsReported()
    {
        QFETCH(bool, bFullDisk);
        // Room for the program and its files, then filled up.
        const int nProgramKiB =
            int(QFileInfo(QStringLiteral(KX_BIN_DIR "/KX_GSM_CN")).size() / 1024);
        CKxTestTmpfs fs(bFullDisk ? nProgramKiB + 256 : 4);
        if (bFullDisk)
        {
            KX_TEST_NEED_TMPFS(fs);
            Install(fs.Path());
            QVERIFY(QFile::copy(QStringLiteral(KX_TEST_DATA_DIR "/cli-project.gsmprj"),
                                FilePath("default.gsmprj")));
            KxTestWrite(FilePath("KX_GSM_CN.ini"), "[App]\nLANG=2052\nTIME=2500\n");
        }
        else
            Install();
        const QByteArray project = KxTestRead(FilePath("default.gsmprj"));
        const QByteArray settings = KxTestRead(FilePath("KX_GSM_CN.ini"));
        QProcess process;
        Start(process);
        if (bFullDisk)
            QVERIFY(fs.Fill());
        else
        {
            for (const char* pszName : {"default.gsmprj", "KX_GSM_CN.ini"})
                QVERIFY(
                    QDir(m_strDir).mkpath(QStringLiteral("%1/keep").arg(QLatin1String(pszName))));
        }
        Stop(process, SIGTERM);
        QVERIFY2(m_strErr.contains(QStringLiteral("default.gsmprj")), qUtf8Printable(m_strErr));
        QVERIFY(m_strErr.contains(QStringLiteral("KX_GSM_CN.ini")));
        if (bFullDisk)
        {
            QVERIFY2(m_strErr.count(QStringLiteral("设备中已没有剩余空间")) +
                             m_strErr.count(QStringLiteral("No space left on device")) >=
                         2,
                     qUtf8Printable(m_strErr));
            QCOMPARE(KxTestRead(FilePath("default.gsmprj")), project);
            QCOMPARE(KxTestRead(FilePath("KX_GSM_CN.ini")), settings);
        }
        else
            QVERIFY(QFileInfo(FilePath("default.gsmprj")).isDir());
        const QDir recovery(DataHome() + QStringLiteral("/KX_GSM/recovery"));
        const QStringList files = recovery.entryList({QStringLiteral("default-*.gsmprj")});
        QCOMPARE(files.size(), 1);
        QVERIFY(Read(recovery.filePath(files.first()))
                    .contains(bFullDisk ? QStringLiteral("<nm>门店</nm>")
                                        : QStringLiteral("<nm>控制卡1</nm>")));
        QVERIFY2(m_strErr.contains(files.first()), qUtf8Printable(m_strErr));
    }
};

QTEST_GUILESS_MAIN(TestMainApp)
#include "tst_main_app.moc"

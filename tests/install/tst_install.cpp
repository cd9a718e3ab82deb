// The installed tree, as `cmake --install` and the Debian package lay it out:
// every file is there, the desktop's validators accept what they read, the
// man page says what --help says, the bash completion offers the verbs and
// files, and an installed program whose folder cannot be written keeps the
// project and the settings in the user's folders, never beside itself.
#include "tst_files.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace
{
#ifdef KX_COMMAND_SET_EN
const char kSet[] = "EN";
#else
const char kSet[] = "CN";
#endif

QString Gui()
{
    return QStringLiteral("KX_GSM_") + kSet;
}
QString Tool()
{
    return QStringLiteral("kxgsm-") + QString::fromLatin1(kSet).toLower();
}
QString Usr(const QString& strRel)
{
    return QStringLiteral(KX_STAGE_DIR "/usr/") + strRel;
}
QString DesktopFile()
{
    return Usr(QStringLiteral("share/applications/org.kxgsm.%1.desktop").arg(Gui()));
}

struct Run
{
    int nExit = -1;
    QString out;
    QString err;
};

Run Exec(const QString& strProgram, const QStringList& args,
         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(strProgram, args);
    Run r;
    if (!p.waitForStarted() || !p.waitForFinished(60000))
        return r;
    r.nExit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A validator the tests need; scripts/install-deps installs it.
QString Validator(const char* pszName)
{
    const QString strPath = QStandardPaths::findExecutable(QLatin1String(pszName));
    if (strPath.isEmpty())
        qWarning("%s is missing: run scripts/install-deps", pszName);
    return strPath;
}

// The desktop entry's key, untranslated or in one language.
QString DesktopValue(const QString& strKey)
{
    const QStringList lines = QString::fromUtf8(KxTestRead(DesktopFile())).split(u'\n');
    for (const QString& line : lines)
        if (line.startsWith(strKey + u'='))
            return line.mid(strKey.size() + 1);
    return QString();
}
} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void everyFileIsInstalled_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList files = {
            "bin/" + Gui(),
            "bin/" + Tool(),
            "share/kxgsm/Language/English.dll",
            "share/applications/org.kxgsm." + Gui() + ".desktop",
            "share/icons/hicolor/scalable/apps/kxgsm.svg",
            "share/mime/packages/kxgsm.xml",
            "share/metainfo/org.kxgsm.KX_GSM.metainfo.xml",
            "share/man/man1/" + Tool() + ".1.gz",
            "share/man/man1/" + Gui() + ".1.gz",
            "share/man/man1/kxgsm-sim.1.gz",
            "share/doc/kxgsm/copyright",
            "share/doc/kxgsm/changelog.gz",
            "share/bash-completion/completions/" + Tool(),
        };
        for (const QString& f : files)
            QTest::newRow(qPrintable(f)) << f;
    }
    void everyFileIsInstalled()
    {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo(Usr(path)).isFile(), qPrintable(Usr(path)));
        QVERIFY(QFileInfo(Usr(path)).size() > 0);
        if (path.startsWith(QLatin1String("bin/")))
            QVERIFY(QFileInfo(Usr(path)).isExecutable());
    }

    void iconsHaveTheirSizes()
    {
        for (int nSize : {16, 24, 32, 48, 64, 128, 256})
        {
            const QString strPath =
                Usr(QStringLiteral("share/icons/hicolor/%1x%1/apps/kxgsm.png").arg(nSize));
            const QImage image(strPath);
            QVERIFY2(!image.isNull(), qPrintable(strPath));
            QCOMPARE(image.size(), QSize(nSize, nSize));
        }
    }

    void validatorsAcceptTheDesktopFiles()
    {
        const QString strDesktop = Validator("desktop-file-validate");
        QVERIFY(!strDesktop.isEmpty());
        const Run desktop = Exec(strDesktop, {DesktopFile()});
        QVERIFY2(desktop.nExit == 0 && desktop.out.trimmed().isEmpty(),
                 qPrintable(desktop.out + desktop.err));

        const QString strAppStream = Validator("appstreamcli");
        QVERIFY(!strAppStream.isEmpty());
        const Run meta = Exec(strAppStream, {"validate", "--no-net",
                                             Usr("share/metainfo/org.kxgsm.KX_GSM.metainfo.xml")});
        QVERIFY2(meta.nExit == 0, qPrintable(meta.out + meta.err));
        // The software centre must find both launchers it names.
        const QByteArray metainfo = KxTestRead(Usr("share/metainfo/org.kxgsm.KX_GSM.metainfo.xml"));
        QVERIFY(metainfo.contains(QFileInfo(DesktopFile()).fileName().toUtf8()));
    }

    void desktopEntryOpensProjects()
    {
        QCOMPARE(DesktopValue("Exec"), Gui() + " %f");
        // A dock pairs the window with its launcher by the instance part of
        // the window's class (Qt makes it the program's name).
        QCOMPARE(DesktopValue("StartupWMClass"), Gui());
        QVERIFY(!DesktopValue("Name").isEmpty());
        QVERIFY(!DesktopValue("Name[zh_CN]").isEmpty());
        QVERIFY(!DesktopValue("Comment[zh_CN]").isEmpty());
        QVERIFY(QFileInfo(Usr("share/icons/hicolor/scalable/apps/" + DesktopValue("Icon") + ".svg"))
                    .isFile());
        // The type the entry opens is the one the MIME entry defines for
        // project files.
        const QString strType = DesktopValue("MimeType").section(u';', 0, 0);
        const QByteArray mime = KxTestRead(Usr("share/mime/packages/kxgsm.xml"));
        QVERIFY(mime.contains("type=\"" + strType.toUtf8() + "\""));
        QVERIFY(mime.contains("pattern=\"*.gsmprj\""));
    }

    void mimeDatabaseTakesTheProjectType()
    {
        // What the package's trigger does with the entry, in a data folder
        // of its own.
        const QString strUpdate = Validator("update-mime-database");
        QVERIFY(!strUpdate.isEmpty());
        QTemporaryDir dir;
        const QString strMime = dir.filePath("mime");
        QVERIFY(QDir().mkpath(strMime + "/packages"));
        QVERIFY(QFile::copy(Usr("share/mime/packages/kxgsm.xml"), strMime + "/packages/kxgsm.xml"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", dir.path());
        env.insert("XDG_DATA_DIRS", dir.path());
        const Run r = Exec(strUpdate, {strMime}, env);
        // It reports a faulty entry on stdout and still exits with 0.
        QVERIFY2(r.nExit == 0 && (r.out + r.err).trimmed().isEmpty(), qPrintable(r.out + r.err));
        QVERIFY(KxTestRead(strMime + "/globs2").contains("application/x-kxgsm-project:*.gsmprj"));
    }

    void manPageMatchesHelp()
    {
        const Run help = Exec(Usr("bin/" + Tool()), {"--help"});
        QCOMPARE(help.nExit, 0);
        const Run page =
            Exec(QStringLiteral("gzip"), {"-dc", Usr("share/man/man1/" + Tool() + ".1.gz")});
        QCOMPARE(page.nExit, 0);
        QString strText = page.out;
        strText.replace(QLatin1String("\\-"), QLatin1String("-"))
            .replace(QLatin1String("\\&"), QString())
            .replace(QLatin1String("\\e"), QLatin1String("\\"));
        QVERIFY(strText.startsWith(QStringLiteral(".TH ") + Tool().toUpper() + u' '));
        // The usage section holds --help line for line, in one block.
        const QString strHelp = help.out.trimmed();
        QVERIFY2(strText.contains(QStringLiteral(".nf\n") + strHelp + QStringLiteral("\n.fi")),
                 qPrintable(strText));
        // And the field reference, as the tool prints it in English.
        const Run fields = Exec(Usr("bin/" + Tool()), {"--language", "English", "fields"});
        QCOMPARE(fields.nExit, 0);
        QVERIFY(fields.out.startsWith(QStringLiteral("Card fields")));
        QVERIFY2(strText.contains(QStringLiteral(".nf\n") + fields.out.trimmed() +
                                  QStringLiteral("\n.fi")),
                 qPrintable(strText));
    }

    void completionOffersVerbsOptionsAndFiles_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("verb") << "ex" << QStringList{"export"};
        QTest::newRow("options before the verb") << "--v" << QStringList{"--version"};
        QTest::newRow("options of the verb")
            << "send --p" << QStringList{"--pin-file", "--port", "--project"};
        QTest::newRow("sending what the card cannot show")
            << "export --l" << QStringList{"--lossy"};
        QTest::newRow("after --language")
            << "--language x.dll command --r" << QStringList{"--reply", "--report"};
        QTest::newRow("what to build")
            << "build b" << QStringList{"bind-cancel", "bind-update", "brightness"};
        QTest::newRow("project files and folders")
            << "export --project " << QStringList{"a.gsmprj", "sub"};
        QTest::newRow("editing verbs") << "add-" << QStringList{"add-card", "add-message"};
        QTest::newRow("options of an editing verb")
            << "set --card 0 --" << QStringList{"--card", "--help", "--message", "--project"};
        QTest::newRow("direction of a move") << "move --card 0 d" << QStringList{"down"};
        QTest::newRow("any file for --out")
            << "save --out " << QStringList{"a.gsmprj", "b.txt", "c.pdf", "sub"};
        QTest::newRow("a sheet's forms for --qr") << "export --qr " << QStringList{"c.pdf", "sub"};
        QTest::newRow("options of modem")
            << "modem --" << QStringList{"--help", "--modem", "--pin-file"};
        QTest::newRow("any file for --pin-file")
            << "modem --pin-file " << QStringList{"a.gsmprj", "b.txt", "c.pdf", "sub"};
    }
    void completionOffersVerbsOptionsAndFiles()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, offered);
        QTemporaryDir dir;
        KxTestWrite(dir.filePath("a.gsmprj"), "x");
        KxTestWrite(dir.filePath("b.txt"), "x");
        KxTestWrite(dir.filePath("c.pdf"), "x");
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        // The words as bash splits the line; a trailing blank starts a new
        // empty word.
        QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (line.endsWith(u' '))
            words << QString();
        words.prepend(Tool());
        QString strWords;
        for (const QString& w : words)
            strWords += u'\'' + w + QStringLiteral("' ");
        const QString strScript =
            QStringLiteral("cd '%1' && source '%2' && COMP_WORDS=(%3) && COMP_CWORD=%4 && "
                           "_kxgsm && printf '%s\\n' \"${COMPREPLY[@]}\" | sort")
                .arg(dir.path(), Usr("share/bash-completion/completions/" + Tool()), strWords)
                .arg(words.size() - 1);
        const Run r = Exec(QStringLiteral("bash"), {"-c", strScript});
        QCOMPARE(r.nExit, 0);
        QCOMPARE(r.out.split(u'\n', Qt::SkipEmptyParts), offered);
    }

    void portCompletionListsSerialDevices()
    {
        const QString strScript =
            QStringLiteral("source '%1' && COMP_WORDS=(%2 send --port /dev/tty) && COMP_CWORD=3 && "
                           "_kxgsm && printf '%s\\n' \"${COMPREPLY[@]}\"")
                .arg(Usr("share/bash-completion/completions/" + Tool()), Tool());
        const Run r = Exec(QStringLiteral("bash"), {"-c", strScript});
        QCOMPARE(r.nExit, 0);
        const QStringList offered = r.out.split(u'\n', Qt::SkipEmptyParts);
        for (const QString& s : offered)
            QVERIFY2(
                QRegularExpression(QStringLiteral("^/dev/tty(S|USB|ACM)\\d+$")).match(s).hasMatch(),
                qPrintable(s));
        // /dev/tty itself, the console and the pseudo-terminals are no ports.
        QVERIFY(!offered.contains(QStringLiteral("/dev/tty")));
    }

    void installedProgramKeepsFilesInTheUserFolders();
};

void TestInstall::installedProgramKeepsFilesInTheUserFolders()
{
    QTemporaryDir home;
    const QString strConfig = home.filePath("config");
    const QString strData = home.filePath("data");
    const QString strBin = Usr(QStringLiteral("bin"));
    const QStringList binBefore = QDir(strBin).entryList(QDir::Files | QDir::Hidden);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", strConfig);
    env.insert("XDG_DATA_HOME", strData);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "kx.lang.debug=true");
    env.insert("PATH", strBin + u':' + env.value("PATH"));

    // The menu entry's command, with no file to open.
    QStringList command = DesktopValue("Exec").split(u' ');
    command.removeAll(QStringLiteral("%f"));
    QCOMPARE(command.size(), 1);

    // The installed folder, made read-only for this program alone by a
    // private mount (root writes any folder whatever its mode bits); a
    // machine that allows none skips the test.
    QString strProgram = QStandardPaths::findExecutable(command.first(), {strBin});
    QVERIFY(!strProgram.isEmpty());
    const bool bMount =
        Exec("unshare", {"--mount", "sh", "-c",
                         "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\"", strBin})
            .nExit == 0;
    if (!bMount)
        QSKIP("no private read-only mount of the installed folder here (unshare --mount needs "
              "root)");
    const QStringList args{"--mount",
                           "sh",
                           "-c",
                           "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && "
                           "exec \"$1\"",
                           strBin,
                           strProgram};
    strProgram = QStringLiteral("unshare");

    QProcess gui;
    gui.setProcessEnvironment(env);
    gui.setWorkingDirectory(home.path());
    gui.setReadChannel(QProcess::StandardError);
    gui.start(strProgram, args);
    QVERIFY(gui.waitForStarted());
    QString strErr;
    while (!strErr.contains(QStringLiteral("lang path=")))
    {
        QVERIFY2(gui.waitForReadyRead(30000), qPrintable("did not start up: " + strErr));
        strErr += QString::fromUtf8(gui.readAllStandardError());
    }
    // The installed tool beside it leaves the project the GUI holds alone,
    // on its first run too (no data folder before it started).
    const QString strProject = strData + "/KX_GSM/default.gsmprj";
    const Run held = Exec(Usr("bin/" + Tool()), {"set", "--card", "0", "nm=x"}, env);
    QVERIFY2(held.nExit == 1 && held.err.contains("is open in ") && held.err.contains(Gui()),
             qPrintable(held.out + held.err));
    const Run over = Exec(Usr("bin/" + Tool()),
                          {"export", "--all", "--project", KX_TEST_DATA_DIR "/cli-project.gsmprj",
                           "--out", strProject},
                          env);
    QVERIFY2(over.nExit == 1, qPrintable(over.out + over.err));
    ::kill(pid_t(gui.processId()), SIGTERM);
    QVERIFY(gui.waitForFinished(30000));
    strErr += QString::fromUtf8(gui.readAllStandardError());
    QCOMPARE(gui.exitCode(), 0);

    // The installed language file was found.
    QVERIFY2(strErr.contains(QStringLiteral("/usr/share/kxgsm/Language/English.dll")),
             qPrintable(strErr));
    // The settings and the project are in the user's folders...
    const QString strIni = strConfig + "/KX_GSM/" + Gui() + ".ini";
    QSettings ini(strIni, QSettings::IniFormat);
    QCOMPARE(ini.value("App/TIME").toInt(), 1500);
    QVERIFY(KxTestRead(strProject).contains("<gsmcard>"));
    QVERIFY(!KxTestRead(strProject).contains("<nm>x</nm>"));
    // ...and nothing was written beside the program.
    QCOMPARE(QDir(strBin).entryList(QDir::Files | QDir::Hidden), binBefore);

    // The installed command-line tool works on the same default project.
    const Run save =
        Exec(Usr("bin/" + Tool()), {"save", "--out", home.filePath("copy.gsmprj")}, env);
    QVERIFY2(save.nExit == 0, qPrintable(save.out + save.err));
    QVERIFY(KxTestRead(home.filePath("copy.gsmprj")).contains("<nm>控制卡1</nm>"));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"

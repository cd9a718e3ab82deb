// kx-test: one command set
// The command-line tool beside a second running program: a project another
// program holds is never written, by an edit, by save --out, or by a
// listing or picture sent there with --out, in the portable and the
// installed layout; a listing or picture never replaces a project; and a
// folder or another kind of file named as the project is refused and left
// exactly as it is.
#include "tst_cli_tool.h"
#include "tst_files.h"
#include "tst_lock_holder.h"
#include "tst_readonly_dir.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{
// The tool run as a copy of its own, portable or installed, in root/app.
struct Layout
{
    QString strApp;
    QString strDefaultProject;
    QProcessEnvironment env;
    // The program's folder, read-only for an installed copy.
    std::unique_ptr<CKxTestReadOnlyDir> pReadOnly;
};

Layout MakeLayout(const QString& strRoot, bool bInstalled)
{
    Layout layout;
    layout.strApp = QDir(strRoot).filePath(QStringLiteral("app"));
    QDir().mkpath(layout.strApp);
    QFile::copy(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet,
                QDir(layout.strApp).filePath(QStringLiteral("kxgsm-") + kSet));
    layout.env = ToolEnvironment();
    const QString strData = QDir(strRoot).filePath(QStringLiteral("data"));
    layout.env.insert(QStringLiteral("XDG_DATA_HOME"), strData);
    layout.env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(strRoot).filePath("config"));
    // An installed copy's folder is read-only for real: root writes any
    // folder whatever its mode bits.
    layout.pReadOnly = std::make_unique<CKxTestReadOnlyDir>(layout.strApp, bInstalled);
    QString strProjectDir = layout.strApp;
    if (bInstalled)
    {
        strProjectDir = strData + QStringLiteral("/KX_GSM");
        QDir().mkpath(strProjectDir);
    }
    layout.strDefaultProject = QDir(strProjectDir).filePath(QStringLiteral("default.gsmprj"));
    return layout;
}

Run ToolIn(const Layout& layout, const QStringList& args)
{
    return RunProgram(QDir(layout.strApp).filePath(QStringLiteral("kxgsm-") + kSet), args,
                      layout.strApp, QByteArray(), layout.env);
}

QStringList Entries(const QString& strDir)
{
    return QDir(strDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}
} // namespace

class TestCliLock : public QObject
{
    Q_OBJECT

private slots:
    void heldProjectIsNeverWritten_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("args"); // OTHER: a project of its own
        const QList<QPair<const char*, QStringList>> verbs = {
            {"set", {"set", "--card", "0", "nm=x"}},
            {"save --out", {"save", "--project", "OTHER", "--out", "DEFAULT"}},
            {"export --out", {"export", "--all", "--project", "OTHER", "--out", "DEFAULT"}},
            {"render --out", {"render", "--project", "OTHER", "--out", "DEFAULT"}},
        };
        for (bool bInstalled : {false, true})
            for (const auto& [pszVerb, args] : verbs)
                QTest::addRow("%s, %s", bInstalled ? "installed" : "portable", pszVerb)
                    << bInstalled << args;
    }
    void heldProjectIsNeverWritten()
    {
        QFETCH(bool, installed);
        QFETCH(QStringList, args);
        QTemporaryDir root;
        const Layout layout = MakeLayout(root.path(), installed);
        KX_TEST_NEED_READONLY(*layout.pReadOnly);
        const QString strOther = KxTestWrite(
            root.filePath("other.gsmprj"),
            "<?xml version=\"1.0\"?><project ver=\"5\"><gsmcard><nm>other</nm><gsmpage><chk>1"
            "</chk></gsmpage></gsmcard></project>");
        QVERIFY(QFile::copy(Data("cli-project.gsmprj"), layout.strDefaultProject));
        QVERIFY(
            QFile::setPermissions(layout.strDefaultProject, QFile::ReadOwner | QFile::WriteOwner));
        const QByteArray before = KxTestRead(layout.strDefaultProject);
        args.replaceInStrings(QStringLiteral("OTHER"), strOther);
        args.replaceInStrings(QStringLiteral("DEFAULT"), layout.strDefaultProject);

        // The other program holds the default project, as the GUI does.
        CKxLockHolder holder;
        QVERIFY(holder.Start(layout.strDefaultProject));
        const QString strFolder = QFileInfo(layout.strDefaultProject).absolutePath();
        const QStringList entries = Entries(strFolder);

        const Run r = ToolIn(layout, args);
        QCOMPARE(r.nExit, 1);
        QVERIFY2(r.err.contains("is open in"), r.err.constData());
        QVERIFY2(r.err.contains(QString::number(holder.Pid()).toUtf8()), r.err.constData());
        QCOMPARE(KxTestRead(layout.strDefaultProject), before);
        QCOMPARE(Entries(strFolder), entries);

        // Once the other program is gone, the same call goes through.
        holder.Stop();
        const bool bListingOrPicture = args.first() == "export" || args.first() == "render";
        const Run after = ToolIn(layout, args);
        // A listing or a picture still never replaces the project.
        QCOMPARE(after.nExit, bListingOrPicture ? 2 : 0);
        QCOMPARE(KxTestRead(layout.strDefaultProject) == before, bListingOrPicture);
    }

    void listingOrPictureNeverReplacesAProject_data()
    {
        QTest::addColumn<QStringList>("args"); // P: the project of the call, X: --out
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("exit");
        const QByteArray project = KxTestRead(Data("cli-project.gsmprj"));
        QTest::newRow("export over its own project")
            << QStringList{"export", "--all", "--project", "P", "--out", "P"} << QByteArray() << 2;
        QTest::newRow("render over its own project")
            << QStringList{"render", "--project", "P", "--out", "P"} << QByteArray() << 2;
        QTest::newRow("export over another project")
            << QStringList{"export", "--all", "--project", "P", "--out", "X.gsmprj"} << project
            << 2;
        QTest::newRow("render over a project of another name")
            << QStringList{"render", "--project", "P", "--out", "X.png"}
            << QByteArray("<?xml version=\"1.0\"?>\n<project ver=\"2\"><gsmcard><nm>a</nm>") << 2;
        QTest::newRow("export over an old listing")
            << QStringList{"export", "--all", "--project", "P", "--out", "X.txt"}
            << QByteArray("old listing") << 0;
        QTest::newRow("render over a build file named project")
            << QStringList{"render", "--project", "P", "--out", "X.png"}
            << QByteArray("<project name=\"x\" default=\"build\"/>") << 0;
    }
    void listingOrPictureNeverReplacesAProject()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, target);
        QFETCH(int, exit);
        QTemporaryDir dir;
        const QString strProject = dir.filePath("shop.gsmprj");
        QVERIFY(QFile::copy(Data("cli-project.gsmprj"), strProject));
        QVERIFY(QFile::setPermissions(strProject, QFile::ReadOwner | QFile::WriteOwner));
        const QByteArray project = KxTestRead(strProject);
        QString strOut = args.last();
        if (strOut == "P")
            strOut = strProject;
        else
            strOut = KxTestWrite(dir.filePath("out." + strOut.section(u'.', 1)), target);
        args.replaceInStrings(QRegularExpression("^P$"), strProject);
        args.last() = strOut;
        const QByteArray before = KxTestRead(strOut);

        const Run r = Tool(args);
        QVERIFY2(r.nExit == exit, r.err.constData());
        QCOMPARE(KxTestRead(strProject), project);
        if (exit == 2)
        {
            QVERIFY2(r.err.contains("is a project file"), r.err.constData());
            QCOMPARE(KxTestRead(strOut), before);
        }
        else
        {
            QVERIFY(KxTestRead(strOut) != before);
        }
    }

    // Who holds the project is said in the tool's language.
    void holderInTheToolsLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("holder"); // %1: the holder's process
        QTest::newRow("built-in Chinese") << "C.UTF-8" << QString::fromUtf8("（进程 %1）");
        QTest::newRow("English") << "en_US.UTF-8"
                                 << "(process %1) on ";
    }
    void holderInTheToolsLanguage()
    {
        QFETCH(QString, locale);
        QFETCH(QString, holder);
        QTemporaryDir dir;
        const QString strProject = dir.filePath("shop.gsmprj");
        QVERIFY(QFile::copy(Data("cli-project.gsmprj"), strProject));
        CKxLockHolder lock;
        QVERIFY(lock.Start(strProject));
        const Run r = RunProgram(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet,
                                 {"set", "--project", strProject, "--card", "0", "nm=x"}, {}, {},
                                 ToolEnvironment(locale));
        QCOMPARE(r.nExit, 1);
        QVERIFY2(QString::fromUtf8(r.err).contains(holder.arg(lock.Pid())), r.err.constData());
    }

    // Named by mistake as the project: told, exit 2, and left exactly as
    // it is, without even a lock file beside it.
    void whatIsNoProjectIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("args");
        const QStringList kinds = {"folder", "device", "text file", "build file"};
        const QList<QPair<const char*, QStringList>> verbs = {
            {"show", {"show"}},
            {"set", {"set", "--card", "0", "nm=x"}},
            {"apply", {"apply", "-"}},
            {"export", {"export", "--all", "--out", "OUT"}},
        };
        for (const QString& strKind : kinds)
            for (const auto& [pszVerb, args] : verbs)
                QTest::addRow("%s, %s", qPrintable(strKind), pszVerb) << strKind << args;
    }
    void whatIsNoProjectIsLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        QString strPath;
        if (kind == "folder")
        {
            strPath = dir.filePath("Documents");
            QVERIFY(QDir(dir.path()).mkpath("Documents/letters"));
        }
        else if (kind == "device")
        {
            strPath = QStringLiteral("/dev/null");
        }
        else if (kind == "text file")
        {
            strPath = KxTestWrite(dir.filePath("notes.txt"), "buy milk\n");
        }
        else
        {
            strPath = KxTestWrite(dir.filePath("build.xml"),
                                  "<?xml version=\"1.0\"?>\n<project name=\"shop\" default=\"all\">"
                                  "<target name=\"all\"/></project>\n");
        }
        const QByteArray content = KxTestRead(strPath);
        const QStringList entries = Entries(dir.path());
        args.replaceInStrings(QStringLiteral("OUT"), dir.filePath("gsm_inst.txt"));
        args << "--project" << strPath;

        const Run r = Tool(args, QString(), "{\"gsmcard\": [{\"nm\": \"x\"}]}");
        QCOMPARE(r.nExit, 2);
        QVERIFY2(r.err.contains("is no project file"), r.err.constData());
        QCOMPARE(Entries(dir.path()), entries);
        if (kind == "folder")
            QCOMPARE(Entries(strPath), QStringList{"letters"});
        else
            QCOMPARE(KxTestRead(strPath), content);
    }

    // No lock file can be made where the project is to go: nothing is
    // written, and the reason is given; a folder that is not there is a
    // project-file error, as one the user may not write.
    void noLockNoWrite()
    {
        QTemporaryDir dir;
        const QString strOut = dir.filePath("gone/copy.gsmprj");
        const Run r = Tool({"save", "--project", Data("cli-project.gsmprj"), "--out", strOut});
        QCOMPARE(r.nExit, 2);
        QVERIFY2(r.err.contains("does not exist"), r.err.constData());
        QVERIFY(!QFileInfo::exists(dir.filePath("gone")));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int nHolder = KxTestHoldLockIfAsked();
    if (nHolder >= 0)
        return nHolder;
    TestCliLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_cli_lock.moc"

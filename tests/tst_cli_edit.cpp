// The project-editing verbs of the command-line tool end to end: show,
// apply, add-card, add-message, set, remove and move, the values they
// refuse, and the project file they leave alone when they refuse.
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxProject.h"
#include "ProjectFile.h"
#include "ProjectJson.h"
#include "ProjectLock.h"
#include "tst_cli_tool.h"
#include "tst_files.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace
{
QJsonObject ShowJson(const QString& strProject)
{
    const Run r = Tool({"show", "--json", "--project", strProject});
    if (r.nExit != 0)
        qWarning("show failed: %s", r.err.constData());
    return QJsonDocument::fromJson(r.out).object();
}

// A writable copy of the test project in dir.
QString CopyOfTestProject(const QTemporaryDir& dir)
{
    const QString project = dir.filePath("p.gsmprj");
    QFile::copy(Data("cli-project.gsmprj"), project);
    QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
    return project;
}

// The tool run as the unprivileged user "nobody", for whom file rights hold
// (the tests run as root, who may write anything); a null Run when the
// machine cannot switch users.
Run ToolAsNobody(const QStringList& args)
{
    const QString strSetpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (strSetpriv.isEmpty())
        return Run();
    return RunProgram(strSetpriv,
                      QStringList{"--reuid=65534", "--regid=65534", "--clear-groups",
                                  QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet} +
                          args,
                      QString(), QByteArray());
}

QJsonObject CardOf(const QJsonObject& project, int nCard)
{
    return project.value("gsmcard").toArray().at(nCard).toObject();
}

QJsonObject PageOf(const QJsonObject& project, int nCard, int nPage)
{
    return CardOf(project, nCard).value("gsmpage").toArray().at(nPage).toObject();
}
} // namespace

class TestCliEdit : public QObject
{
    Q_OBJECT

    CKxProject m_project;

private slots:
    void cleanup() { m_project.RemoveAllCards(); }

    // show --json then apply writes the file the program writes for the
    // project, byte for byte; for a file it wrote itself, the same file.
    // A message left naming a zone its card no longer has (the zone editor
    // deletes zones under messages) is refused as set refuses it, and the
    // file is left as it was.
    void jsonRoundTrip_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("refused");
        const QMap<QString, QString> refused{
            {"cli-project.gsmprj", "card 0 message 2: div takes 0 to 0, not 1"}};
        for (const QString& name : QDir(KX_TEST_DATA_DIR).entryList({"*.gsmprj"}, QDir::Files))
            QTest::newRow(qPrintable(name)) << Data(qPrintable(name)) << refused.value(name);
    }
    void jsonRoundTrip()
    {
        QFETCH(QString, project);
        QFETCH(QString, refused);
        QTemporaryDir dir;
        const QString saved = dir.filePath("saved.gsmprj");
        QCOMPARE(Tool({"save", "--project", project, "--out", saved}).nExit, 0);
        const Run shown = Tool({"show", "--json", "--project", project});
        QCOMPARE(shown.nExit, 0);

        const QString target = dir.filePath("target.gsmprj");
        QVERIFY(QFile::copy(project, target));
        const QString json = KxTestWrite(dir.filePath("p.json"), shown.out);
        const Run applied = Tool({"apply", json, "--project", target});
        if (!refused.isEmpty())
        {
            QCOMPARE(applied.nExit, 2);
            QVERIFY2(QString::fromUtf8(applied.err).contains(refused), applied.err.constData());
            QCOMPARE(KxTestRead(target), KxTestRead(project));
            return;
        }
        QVERIFY2(applied.nExit == 0, applied.err.constData());
        QCOMPARE(KxTestRead(target), KxTestRead(saved));

        // From stdin, onto the file it wrote: the same file again.
        const QByteArray before = KxTestRead(target);
        QCOMPARE(Tool({"apply", "-", "--project", target}, QString(), shown.out).nExit, 0);
        QCOMPARE(KxTestRead(target), before);
    }

    // Each edit changes what it names and nothing else.
    void edits_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("path"); // card[/message] of the changed record
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("card name and size")
            << QStringList{"set", "--card", "1", "nm=北门", "nw=96", "nh=16"} << ""
            << "1"
            << "nw" << QJsonValue(96);
        QTest::newRow("message text updates the caption")
            << QStringList{"set", "--card", "0", "--message", "1", "cont=今日特价 苹果"} << ""
            << "0/1"
            << "sum" << QJsonValue(QStringLiteral("文本2(今日特价 苹...)"));
        QTest::newRow("message given its own caption")
            << QStringList{"set", "--card", "0", "--message", "1", "cont=x", "sum=mine"} << ""
            << "0/1"
            << "sum" << QJsonValue(QStringLiteral("mine"));
        QTest::newRow("DTU targets end with a bar")
            << QStringList{"set", "--card", "0", "sm=1", "dph=13900000000"} << ""
            << "0"
            << "dph" << QJsonValue(QStringLiteral("13900000000|"));
        // SMS reads back in the file's form (the UTF-16 DTU mode and "sms").
        QTest::newRow("SMS mode by its number")
            << QStringList{"set", "--card", "0", "sm=4", "dph=13900000000"} << ""
            << "0"
            << "sms" << QJsonValue(1);
        QTest::newRow("SMS mode by its name")
            << QStringList{"set", "--card", "0", "sm=短信模式", "dph=13900000000"} << ""
            << "0"
            << "sm" << QJsonValue(3);
        QTest::newRow("added message with fields")
            << QStringList{"add-message", "--card", "2", "eff=1", "div=1"} << "1\n"
            << "2/1"
            << "div" << QJsonValue(1);
        // A value by its name, in either language, whatever the tool speaks.
        QTest::newRow("effect by its Chinese name")
            << QStringList{"set", "--card", "0", "--message", "1", "eff=上移"} << ""
            << "0/1"
            << "eff" << QJsonValue(5);
        QTest::newRow("effect by its English name, any case")
            << QStringList{"set", "--card", "0", "--message", "1", "eff=move RIGHT"} << ""
            << "0/1"
            << "eff" << QJsonValue(4);
        QTest::newRow("border by its name")
            << QStringList{"set", "--card", "0", "--message", "1", "edg=Slow, blinking, red 2"}
            << ""
            << "0/1"
            << "edg" << QJsonValue(14);
        QTest::newRow("scan mode by its code")
            << QStringList{"set", "--card", "0", "scan=4.3"} << ""
            << "0"
            << "scan" << QJsonValue(6);
        QTest::newRow("added card with fields")
            << QStringList{"add-card", "nm=北门", "sm=2"} << "3\n"
            << "3"
            << "nm" << QJsonValue(QStringLiteral("北门"));
    }
    void edits()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, printed);
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        QTemporaryDir dir;
        const QString project = CopyOfTestProject(dir);
        const QJsonObject before = ShowJson(project);

        const Run r = Tool(args + QStringList{"--project", project});
        QVERIFY2(r.nExit == 0, r.err.constData());
        QCOMPARE(QString::fromUtf8(r.out), printed);
        const QJsonObject after = ShowJson(project);
        const int nCard = path.section(u'/', 0, 0).toInt();
        const bool bPage = path.contains(u'/');
        const QJsonObject record =
            bPage ? PageOf(after, nCard, path.section(u'/', 1).toInt()) : CardOf(after, nCard);
        QCOMPARE(record.value(field), value);

        // Every other card is as it was.
        const QJsonArray cardsBefore = before.value("gsmcard").toArray();
        const QJsonArray cardsAfter = after.value("gsmcard").toArray();
        for (int i = 0; i < cardsBefore.size(); ++i)
        {
            if (i != nCard)
                QCOMPARE(cardsAfter.at(i), cardsBefore.at(i));
        }
    }

    // A new card or message is the one the tree's add makes: the model's own.
    void addedRecordsHaveTheDefaultsOfTheGui()
    {
        QTemporaryDir dir;
        const QString project = CopyOfTestProject(dir);
        QCOMPARE(Tool({"add-card", "--project", project}).nExit, 0);
        QCOMPARE(Tool({"add-message", "--card", "3", "--project", project}).nExit, 0);

        QCOMPARE(LoadProject(m_project, Data("cli-project.gsmprj"), false).eStatus,
                 KxProjectLoad::Loaded);
        auto* pCard = new CGsmCard(m_project.NewCardName()); // the fourth card
        m_project.AddCard(pCard);
        pCard->AddPage(new CGsmPage(pCard));
        // A new card's empty DTU text comes back from the file as "|", as
        // every empty one does.
        QJsonObject expected = CardOf(CProjectJson::ToJson({pCard}, 0), 0);
        expected.insert("dph", QStringLiteral("|"));
        QCOMPARE(CardOf(ShowJson(project), 3), expected);
    }

    void removeAndMove_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("cards");    // names after the edit
        QTest::addColumn<QStringList>("messages"); // of card 0 after the edit
        const QStringList cards{"门店", "仓库", "时钟 <A>"};
        const QStringList messages{"文本1", "文本2", "表盘"};
        QTest::newRow("remove a message") << QStringList{"remove", "--card", "0", "--message", "1"}
                                          << cards << QStringList{"文本1", "表盘"};
        QTest::newRow("remove a card")
            << QStringList{"remove", "--card", "1"} << QStringList{"门店", "时钟 <A>"} << messages;
        QTest::newRow("message down")
            << QStringList{"move", "--card", "0", "--message", "0", "down"} << cards
            << QStringList{"文本2", "文本1", "表盘"};
        QTest::newRow("card up") << QStringList{"move", "--card", "2", "up"}
                                 << QStringList{"门店", "时钟 <A>", "仓库"} << messages;
    }
    void removeAndMove()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, cards);
        QFETCH(QStringList, messages);
        QTemporaryDir dir;
        const QString project = CopyOfTestProject(dir);
        const Run r = Tool(args + QStringList{"--project", project});
        QVERIFY2(r.nExit == 0, r.err.constData());
        const QJsonObject after = ShowJson(project);
        QStringList names;
        for (const QJsonValue& c : after.value("gsmcard").toArray())
            names.append(c.toObject().value("nm").toString());
        QCOMPARE(names, cards);
        names.clear();
        for (const QJsonValue& p : CardOf(after, 0).value("gsmpage").toArray())
            names.append(p.toObject().value("nme").toString());
        QCOMPARE(names, messages);
    }

    // A refused call names what it refused, exits with 2 and leaves the file
    // as it was, byte for byte, even when the other parts were good.
    void refusedEditsLeaveTheFileUntouched_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mentions");
        QTest::addColumn<QByteArray>("json"); // the input of apply

        auto row = [](const char* name, const QStringList& args, const char* mentions,
                      const QByteArray& json = QByteArray())
        { QTest::newRow(name) << args << QString::fromUtf8(mentions) << json; };
        row("unknown card field", {"set", "--card", "0", "nm=ok", "colour=1"}, "colour");
        row("width off the grid", {"set", "--card", "0", "nm=ok", "nw=100"}, "nw");
        row("height too large", {"set", "--card", "0", "nh=144"}, "nh");
        row("screen smaller than a zone", {"set", "--card", "0", "nw=64"}, "zone 0");
        row("ID under 1", {"set", "--card", "0", "id=0"}, "id");
        row("card type", {"set", "--card", "0", "ct=2"}, "ct");
        row("scan mode", {"set", "--card", "0", "scan=12"}, "scan");
        row("number not whole", {"set", "--card", "0", "chk=1.0"}, "chk");
        row("one-character bind text", {"set", "--card", "0", "bph=1"}, "bph");
        row("bind text too long", {"set", "--card", "0", "bph=" + QString(168, u'1')}, "bph");
        row("DTU text too long", {"set", "--card", "0", "dph=" + QString(512, u'1')}, "dph");
        row("effect", {"set", "--card", "0", "--message", "0", "eff=45"}, "eff");
        row("effect no language names", {"set", "--card", "0", "--message", "0", "eff=nowhere"},
            "eff takes a whole number or the name of one of its values, not nowhere");
        row("named value of another field", {"set", "--card", "0", "--message", "0", "clr=左移"},
            "clr");
        row("border", {"set", "--card", "0", "--message", "0", "edg=55"}, "edg");
        row("stay", {"set", "--card", "0", "--message", "0", "dly=34"}, "dly");
        row("zone the card lacks", {"set", "--card", "0", "--message", "0", "div=1"}, "div");
        row("font", {"add-message", "--card", "0", "cont=x", "ft=4"}, "ft");
        row("card field on a new card", {"add-card", "nm=x", "sm=5"}, "sm");
        row("no such card", {"set", "--card", "3", "nm=x"}, "--card 3");
        row("no such message", {"set", "--card", "1", "--message", "1", "chk=0"}, "--message 1");
        row("no card given", {"set", "nm=x"}, "--card");
        row("nothing to set", {"set", "--card", "0"}, "FIELD=VALUE");
        row("not an assignment", {"set", "--card", "0", "nm"}, "nm");
        row("first message up", {"move", "--card", "0", "--message", "0", "up"}, "first");
        row("last card down", {"move", "--card", "2", "down"}, "last");
        row("no direction", {"move", "--card", "0", "left"}, "left");
        row("apply no JSON", {"apply", "-"}, "JSON", "{\"gsmcard\": [");
        row("apply unknown field", {"apply", "-"}, "card 0: no field colour",
            R"({"gsmcard": [{"colour": 1}]})");
        row("apply bad value", {"apply", "-"}, "card 0 message 0: spd",
            R"({"gsmcard": [{"gsmpage": [{"spd": 36}]}]})");
        row("apply text for a number", {"apply", "-"}, "card 0: nw",
            R"({"gsmcard": [{"nw": "64"}]})");
        row("apply zone off the screen", {"apply", "-"}, "card 0 zone 0",
            R"({"gsmcard": [{"zone": [{"x": 48, "y": 0, "cx": 32, "cy": 16}]}]})");
        row("apply five zones", {"apply", "-"}, "4 zones",
            R"({"gsmcard": [{"zone": [{}, {}, {}, {}, {}]}]})");
        row("apply no card list", {"apply", "-"}, "gsmcard", R"({"ver": 7})");
        row("apply no card", {"apply", "-"}, "at least one card", R"({"gsmcard": []})");
        row("apply zone the card lacks", {"apply", "-"}, "card 0 message 0: div",
            R"({"gsmcard": [{"gsmpage": [{"div": 1}]}]})");
        row("apply messages without a zone", {"apply", "-"}, "card 0: a card with messages",
            R"({"gsmcard": [{"zone": [], "gsmpage": [{}]}]})");
    }
    void refusedEditsLeaveTheFileUntouched()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mentions);
        QFETCH(QByteArray, json);
        QTemporaryDir dir;
        const QString project = CopyOfTestProject(dir);
        const QByteArray before = KxTestRead(project);

        const Run r = Tool(args + QStringList{"--project", project}, QString(), json);
        QCOMPARE(r.nExit, 2);
        QVERIFY2(QString::fromUtf8(r.err).contains(mentions), r.err.constData());
        QVERIFY(r.out.isEmpty());
        QCOMPARE(KxTestRead(project), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"p.gsmprj"});
    }

    // apply makes a caption left out as the message editor does; one given,
    // even empty, stays; a card with neither zones nor messages is taken.
    void applyMakesTheCaptionsLeftOut()
    {
        QTemporaryDir dir;
        const QString project = dir.filePath("p.gsmprj");
        const QByteArray json = R"({"gsmcard": [{"gsmpage": [
            {"nme": "a", "cont": "hello"}, {"nme": "b", "cont": "x", "sum": ""}]},
            {"zone": []}]})";
        const Run r = Tool({"apply", "-", "--project", project}, QString(), json);
        QVERIFY2(r.nExit == 0, r.err.constData());
        const QJsonObject after = ShowJson(project);
        QCOMPARE(PageOf(after, 0, 0).value("sum").toString(), QStringLiteral("a(hello)"));
        QCOMPARE(PageOf(after, 0, 1).value("sum").toString(), QString());
        QCOMPARE(CardOf(after, 1).value("zone").toArray().size(), 0);
    }

    // A control character given on the line or in the JSON is dropped, the
    // rest stored, and a warning names the field and what was dropped; the
    // file stays XML 1.0.
    void controlCharactersAreDroppedWithAWarning_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("path"); // card/message of the field
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("kept");
        QTest::newRow("set a message text")
            << QStringList{"set",
                           "--card",
                           "0",
                           "--message",
                           "1",
                           "cont=a\x01"
                           "b\tc"}
            << QByteArray() << "card 0 message 1: cont: dropped U+0001"
            << "0/1"
            << "cont"
            << "ab\tc";
        QTest::newRow("add a message")
            << QStringList{"add-message", "--card", "0", "cont=x\x1b[1my"} << QByteArray()
            << "card 0 message 3: cont: dropped U+001B"
            << "0/3"
            << "cont"
            << "x[1my";
        QTest::newRow("set a card name") << QStringList{"set", "--card", "1", "nm=北\x7f门"}
                                         << QByteArray() << "card 1: nm: dropped U+007F"
                                         << "1"
                                         << "nm"
                                         << "北门";
        QTest::newRow("apply a card name with NUL")
            << QStringList{"apply", "-"}
            << QByteArray(
                   R"({"gsmcard": [{"nm": "a\u0000b\u0007", "gsmpage": [{"nme": "m\u0085"}]}]})")
            << "-: card 0: nm: dropped U+0000, U+0007"
            << "0"
            << "nm"
            << "ab";
    }
    void controlCharactersAreDroppedWithAWarning()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, json);
        QFETCH(QString, warning);
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(QString, kept);
        QTemporaryDir dir;
        const QString project = CopyOfTestProject(dir);
        const Run r = Tool(args + QStringList{"--project", project}, QString(), json);
        QVERIFY2(r.nExit == 0, r.err.constData());
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(err.contains(QStringLiteral("kxgsm-%1: warning: ").arg(kSet) + warning),
                 r.err.constData());
        const QByteArray file = KxTestRead(project);
        QVERIFY2(!file.contains("&#"), file.constData());
        const QJsonObject shown = ShowJson(project);
        const QStringList at = path.split(u'/');
        const QJsonObject record = at.size() == 1 ? CardOf(shown, at[0].toInt())
                                                  : PageOf(shown, at[0].toInt(), at[1].toInt());
        QCOMPARE(record.value(field).toString(), kept);
    }

    void lastCardStays()
    {
        QTemporaryDir dir;
        const QString project =
            KxTestWrite(dir.filePath("one.gsmprj"),
                        "<?xml version=\"1.0\"?><project><gsmcard><nm>x</nm></gsmcard></project>");
        const Run r = Tool({"remove", "--card", "0", "--project", project});
        QCOMPARE(r.nExit, 2);
        QVERIFY(r.err.contains("last card"));
        QVERIFY(KxTestRead(project).contains("<nm>x</nm>"));
    }

    // A project open in the GUI is not changed behind its back.
    void projectOpenElsewhereIsNotChanged()
    {
        QTemporaryDir dir;
        const QString project = CopyOfTestProject(dir);
        const QByteArray before = KxTestRead(project);
        CProjectLock lock;
        QCOMPARE(lock.Lock(project), CProjectLock::Locked);

        const Run r = Tool({"set", "--card", "0", "nm=x", "--project", project});
        QCOMPARE(r.nExit, 1);
        QVERIFY2(r.err.contains("is open in"), r.err.constData());
        QCOMPARE(KxTestRead(project), before);

        // Reading it is fine, and so is editing once it is closed.
        QCOMPARE(Tool({"show", "--project", project}).nExit, 0);
        lock.Unlock();
        QCOMPARE(Tool({"set", "--card", "0", "nm=x", "--project", project}).nExit, 0);
    }

    // A project file the user may not write is a project-file error (exit
    // 2) like one that cannot be read, and says whether the file or its
    // folder is in the way; the file stays as it was.
    void projectTheUserCannotWrite_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("fileWritable");
        // {P} is the project, {O} a new file beside it.
        const QStringList set{"set", "--card", "0", "nm=x", "--project", "{P}"};
        QTest::newRow("set, file read-only") << set << true << false;
        QTest::newRow("set, folder read-only") << set << false << true;
        QTest::newRow("save --out, folder read-only")
            << QStringList{"save", "--project", "{P}", "--out", "{O}"} << false << true;
    }
    void projectTheUserCannotWrite()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, folderWritable);
        QFETCH(bool, fileWritable);
        QTemporaryDir dir;
        const QString project = CopyOfTestProject(dir);
        const QString out = dir.filePath("copy.gsmprj");
        const QByteArray before = KxTestRead(project);
        QFile::setPermissions(project, fileWritable ? QFile::Permissions(0x6666)
                                                    : QFile::Permissions(0x4444));
        QFile::setPermissions(dir.path(), folderWritable ? QFile::Permissions(0x7777)
                                                         : QFile::Permissions(0x7755));
        args.replaceInStrings("{P}", project).replaceInStrings("{O}", out);

        const Run r = ToolAsNobody(args);
        if (r.nExit < 0 || r.err.contains("setpriv"))
            QSKIP("cannot run the tool as the user nobody here");
        QCOMPARE(r.nExit, 2);
        const QString err = QString::fromUtf8(r.err);
        const QString target = args.contains("--out") ? out : project;
        // A folder that cannot be written takes no lock file either.
        QVERIFY2(err.contains("cannot save " + target) ||
                     err.contains("cannot lock the project " + target),
                 qPrintable(err));
        if (folderWritable)
            QVERIFY2(err.contains(QString::fromLocal8Bit(std::strerror(EACCES))), qPrintable(err));
        else
            QVERIFY2(err.contains("the folder " + dir.path() + " cannot be written"),
                     qPrintable(err));
        QCOMPARE(KxTestRead(project), before);
        QVERIFY(!QFileInfo::exists(out));
        QFile::setPermissions(dir.path(), QFile::Permissions(0x7700));
    }

    void applyCreatesAMissingProject()
    {
        QTemporaryDir dir;
        const QString project = dir.filePath("new.gsmprj");
        const Run r = Tool({"apply", "-", "--project", project}, QString(),
                           R"({"ver": 3, "gsmcard": [{"nm": "北门", "nw": 96}]})");
        QVERIFY2(r.nExit == 0, r.err.constData());
        const QJsonObject shown = ShowJson(project);
        QCOMPARE(shown.value("ver"), QJsonValue(3));
        QCOMPARE(CardOf(shown, 0).value("nw"), QJsonValue(96));
        // Left out: a new card's defaults, its zone included.
        QCOMPARE(CardOf(shown, 0).value("oe"), QJsonValue(1));
        QCOMPARE(CardOf(shown, 0).value("zone").toArray().size(), 1);
    }

    // The table names the cards, their zones and what the messages show.
    void showTable()
    {
        const Run r = Tool({"show", "--project", Data("preview-project.gsmprj")});
        QCOMPARE(r.nExit, 0);
        const QStringList lines = QString::fromUtf8(r.out).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.first().left(12), QStringLiteral("card 0 [x] 门"));
        QVERIFY(lines.contains(QStringLiteral("  zone 2: 96,32 64x32")));
        QVERIFY2(lines.contains(QStringLiteral(
                     "  message 1 [ ] 不发送  zone 0, 普通文本, 立刻显示, 黄色: 不发送")),
                 r.out.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliEdit)
#include "tst_cli_edit.moc"

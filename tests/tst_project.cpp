// The project file: the document as it is written, a full round trip, the
// forgiving reader, files that cannot be used, and saves that fail.
#include "DivObj.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxLinkEnv.h"
#include "KxLocations.h"
#include "KxMsgBox.h"
#include "KxProject.h"
#include "LanguageManager.h"
#include "ProjectFile.h"
#include "ProjectFileKind.h"
#include "ProjectJson.h"
#include "ProjectRecovery.h"
#include "tst_files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <pugixml.hpp>

namespace
{
// Joins every stored value of one message with '|' in a fixed order: checked, name, caption,
// colour, stay, zone, border, effect, font, speed, type, content and time format. The "p<n>"
// expectations in forgivingReader follow this order. For example,
// "1|文本1||0|0|0|0|2|0|1|0|xy|%H:%m:%S" is checked 1, an empty caption, effect 2, speed 1 and
// content "xy".
QString PageLine(const CGsmPage* p)
{
    return QStringList({QString::number(p->IsChecked()), p->GetName(), p->GetCaption(),
                        QString::number(p->GetColor()), QString::number(p->GetStay()),
                        QString::number(p->GetZone()), QString::number(p->GetBorder()),
                        QString::number(p->GetEffect()), QString::number(p->GetFont()),
                        QString::number(p->GetSpeed()), QString::number(p->GetType()),
                        p->GetContent(), p->GetTimeFormat()})
        .join(u'|');
}

// One stored value of a card, by its element name; "dtu" is the split DTU
// targets, "zones" every zone as "number:x,y,cx,cy", "pages" the message
// names and "p<n>" every value of message n.
QString Field(const CGsmCard* c, const QString& key)
{
    // These keys and the getters in values pair by position. Key i reads getter i, so "nw" at
    // index 4 reads GetWidth. A new key must go at the same position in both lists.
    static const QStringList ints = {"id", "ct", "sm",  "chk", "nw",  "nh",
                                     "dp", "oe", "clr", "row", "scan"};
    // All eleven getters run on every lookup, even for text keys. The bool from IsChecked becomes
    // 0 or 1.
    const int values[] = {c->GetId(),           c->GetCardType(),   c->GetSendMode(),
                          c->IsChecked(),       c->GetWidth(),      c->GetHeight(),
                          c->GetDataPolarity(), c->GetOePolarity(), c->GetColorType(),
                          c->GetRowOrder(),     c->GetScanMode()};
    // indexOf returns the same position that contains found, so the key selects its getter from
    // values.
    if (ints.contains(key))
        return QString::number(values[ints.indexOf(key)]);
    if (key == QLatin1String("nm"))
        return c->GetName();
    if (key == QLatin1String("bph"))
        return c->GetBindPhones();
    if (key == QLatin1String("dph"))
        return c->GetDtuPhones();
    // The count goes in front because join alone shows both "no targets" and "one empty target" as
    // an empty text. They read "0:" and "1:".
    if (key == QLatin1String("dtu"))
        return QString::number(c->GetDtuPhoneArray().size()) + u':' +
               c->GetDtuPhoneArray().join(u',');
    // Only one of the zone and message branches runs per call, so they share this list.
    QStringList parts;
    if (key == QLatin1String("zones"))
    {
        // Each zone becomes "index:x,y,cx,cy" and zones are separated by ';'. Two zones read like
        // "0:9,0,32,2;1:0,0,32,16".
        for (const CDivObj* z : c->GetZoneList())
            parts << QStringLiteral("%1:%2,%3,%4,%5")
                         .arg(z->GetIndex())
                         .arg(z->GetX())
                         .arg(z->GetY())
                         .arg(z->GetCx())
                         .arg(z->GetCy());
        return parts.join(u';');
    }
    if (key == QLatin1String("pages"))
    {
        for (const CGsmPage* p : c->GetPageList())
            parts << p->GetName();
        return parts.join(u',');
    }
    // "pages" has already matched above, so any other key starting with 'p' names a message by
    // number. A number at or past the message count gives "none" instead of indexing out of the
    // list.
    if (key.startsWith(u'p'))
    {
        const int n = key.mid(1).toInt();
        return n < c->GetPageCount() ? PageLine(c->GetPageList()[n]) : QStringLiteral("none");
    }
    // A misspelled key returns this text instead of an empty one, so an expected empty value
    // cannot match it by accident.
    return QStringLiteral("unknown key");
}

// Every stored value of a card, its zones and messages, in one text.
QString Describe(const CGsmCard* c)
{
    // Card values come in the element order that writesTheDocumentInItsOrder checks, with all
    // zones on one line. "pages" is left out because each message follows in full through
    // PageLine.
    QStringList s;
    for (const char* key : {"nm", "id", "ct", "sm", "chk", "nw", "nh", "dp", "oe", "clr", "row",
                            "scan", "bph", "dph", "dtu", "zones"})
        s << Field(c, QLatin1String(key));
    for (const CGsmPage* p : c->GetPageList())
        s << PageLine(p);
    return s.join(u'\n');
}

// Returns one text per card in list order. Comparing two of these lists catches a changed value, a
// lost card or a reordered card.
QStringList DescribeAll(const CKxProject& project)
{
    QStringList all;
    for (const CGsmCard* c : project.GetCardList())
        all << Describe(c);
    return all;
}

// The file is opened first because setFileTime works on an open device. The result is false if
// either the open or the time change fails.
bool SetModified(const QString& strPath, const QDateTime& when)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

// All test functions share one project and one temporary folder. cleanup empties the project after
// every function and every data row, so no test sees another's cards.
class TestProject : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each test starts from this project with no cards and version 0, because cleanup resets it.
    CKxProject m_project;
    // Collects the text of every message box raised while tests run. cleanup requires it to stay
    // empty.
    QStringList m_messages;
    // Holds the environment whose message hook fills m_messages, from initTestCase until
    // cleanupTestCase.
    std::unique_ptr<CKxLinkEnv::CUse> m_pEnv;

    // Writes into the shared temporary folder and returns the path that KxTestWrite gives back.
    QString Write(const QString& strName, const QByteArray& data)
    {
        return KxTestWrite(m_dir.filePath(strName), data);
    }

    // A project of one card whose element body is given.
    KxProjectLoad LoadCard(const QByteArray& body)
    {
        // The body goes into a project of version 3 with one gsmcard. forgivingReader relies on
        // that version. Every call overwrites the same file name.
        const QString strPath = Write(QStringLiteral("one.gsmprj"),
                                      "<?xml version=\"1.0\"?><project ver=\"3\"><gsmcard>" + body +
                                          "</gsmcard></project>");
        // Loads into the shared project. The tests that call this read the card back through
        // GetCardList().first().
        return LoadProject(m_project, strPath);
    }

private slots:
    // Runs once before all tests.
    void initTestCase()
    {
        CKxLinkEnv env;
        // Every message box text is recorded instead of shown. The icon is ignored.
        env.fnMessage = [this](const QString& s, KxMsgIcon) { m_messages << s; };
        // The environment is moved into the holder and stays in use until cleanupTestCase resets
        // it.
        m_pEnv = std::make_unique<CKxLinkEnv::CUse>(std::move(env));
    }
    void cleanupTestCase() { m_pEnv.reset(); }

    // Runs after each test function and each data row.
    void cleanup()
    {
        // Removing the cards and resetting the version gives the next test an empty project.
        m_project.RemoveAllCards();
        m_project.SetProjectVer(0);
        QVERIFY(m_messages.isEmpty()); // loading and saving never raise a box
    }

    // Checks the written document byte for byte at the start and element by element after that.
    void writesTheDocumentInItsOrder()
    {
        // 12 is a non-default version, so the ver attribute shows it was really written.
        m_project.SetProjectVer(12);
        auto* pCard = new CGsmCard;
        m_project.AddCard(pCard);
        // One default card with one default message, so each card and message element appears
        // exactly once.
        pCard->AddPage(new CGsmPage(pCard));
        const QString strPath = m_dir.filePath(QStringLiteral("layout.gsmprj"));
        QString strError;
        QVERIFY2(SaveProject(m_project, strPath, &strError), qPrintable(strError));

        const QByteArray data = KxTestRead(strPath);
        // This is a byte comparison, so the declaration must keep its spaces around '='.
        QVERIFY(data.startsWith("<?xml version = \"1.0\"?>"));
        pugi::xml_document doc;
        QVERIFY(doc.load_buffer(data.constData(), size_t(data.size())));
        const pugi::xml_node project = doc.document_element();
        QCOMPARE(project.name(), "project");
        // ver must be the only attribute of the root.
        QCOMPARE(std::distance(project.attributes_begin(), project.attributes_end()), 1);
        QCOMPARE(project.attribute("ver").as_int(), 12);
        // No text may sit directly under the root, only child elements.
        QVERIFY(project.text().empty());

        // Lists the direct child names in order, separated by spaces. The comparisons below
        // therefore check both which elements exist and their order.
        auto childNames = [](const pugi::xml_node& n)
        {
            QStringList names;
            for (const pugi::xml_node& c : n.children())
                names << QString::fromUtf8(c.name());
            return names.join(u' ');
        };
        const pugi::xml_node card = project.child("gsmcard");
        QCOMPARE(childNames(project), QStringLiteral("gsmcard"));
        // The default card has send mode 0, so no "sms" element appears. That element is written
        // on SMS cards only.
        QCOMPARE(childNames(card), QStringLiteral("nm id ct sm chk nw nh dp oe clr row scan bph "
                                                  "dph zone gsmpage"));
        // A zone stores only its four coordinates. Its number comes from its position among the
        // zones.
        QCOMPARE(childNames(card.child("zone")), QStringLiteral("x y cx cy"));
        // Message elements follow the same order as the values in PageLine. "sum" holds the
        // caption, as the forgivingReader rows show.
        QCOMPARE(childNames(card.child("gsmpage")),
                 QStringLiteral("chk nme sum clr dly div edg eff ft spd type cont fmt"));
        // The default card name carries the number 1 for the first card.
        QCOMPARE(card.child("nm").text().get(), "控制卡1");
        QCOMPARE(card.child("oe").text().get(), "1");
        // An empty value is written with no child node at all, not even an empty text node.
        QVERIFY(!card.child("bph").first_child()); // an empty text: no content
        QCOMPARE(card.child("gsmpage").child("fmt").text().get(), "%H:%m:%S");
    }

    // Builds three cards that differ in every value, saves them, loads them back and compares
    // every value.
    void roundTripKeepsEveryStoredValue()
    {
        m_project.SetProjectVer(77);
        for (int i = 0; i < 3; ++i)
        {
            auto* c = new CGsmCard;
            m_project.AddCard(c);
            // '<', '>', '&' and '"' in a name must be escaped on save and come back unchanged.
            c->SetName(QStringLiteral("Shop <%1> & \"front\"").arg(i));
            c->SetId(10 + i);
            c->SetCardType(i % 2);
            c->SetSendMode(i);
            // Card 1 is unchecked while the default is 1, so a lost value would show.
            c->SetChecked(i == 1 ? 0 : 1);
            c->SetWidth(128 + 16 * i);
            c->SetHeight(16 * (i + 1));
            c->SetDataPolarity(1);
            c->SetOePolarity(0);
            c->SetColorType(2);
            c->SetRowOrder(i);
            c->SetScanMode(11 - i);
            // Each bind text ends with '|' and contains the card number, so the cards' texts
            // differ.
            c->SetBindPhones(QStringLiteral("+8613800000000|+86139%1|").arg(i));
            // Card 2 has an empty target between two others. The other cards have a single target.
            c->SetDtuPhones(i == 2 ? QStringLiteral("1||2") : QStringLiteral("13912345678"));
            // Card i gets i+1 zones, so the cards hold 1, 2 and 3 zones.
            for (int z = 0; z < i + 1; ++z)
            {
                auto* pZone = new CDivObj;
                pZone->SetX(16 * z);
                // A negative coordinate must survive the round trip.
                pZone->SetY(-3);
                pZone->SetCx(48 + z);
                // The first zone is 32 high and the others 16, so the zones are not all the
                // default.
                pZone->SetCy(z ? 16 : 32);
                c->AddZone(pZone);
            }
            // Card i gets 2+i messages, so the cards hold 2, 3 and 4 messages.
            for (int m = 0; m < 2 + i; ++m)
            {
                auto* p = new CGsmPage(c);
                p->SetChecked(m % 2);
                p->SetColor(m % 3);
                p->SetStay(33 - m);
                p->SetZone(m % 4);
                p->SetBorder(54 - m);
                p->SetEffect(44 - m);
                p->SetFont(3);
                p->SetSpeed(35);
                p->SetType(m % 3);
                // Message 1 has empty content. The others have spaces at both ends, CRLF and text
                // that looks like a tag, and all of it must be kept exactly.
                p->SetContent(m == 1 ? QString() : QStringLiteral("  第%1条\r\n<line>  ").arg(m));
                p->SetTimeFormat(QStringLiteral("%Y年%M月 %We"));
                // The caption is updated before the name changes. Name and caption then differ, so
                // the round trip shows each one is stored and read on its own.
                p->UpdateCaption();
                p->SetName(QStringLiteral("msg %1").arg(m)); // caption stays as it was
                c->AddPage(p);
            }
        }
        // Takes a snapshot of every value before saving, for the comparison after loading.
        const QStringList before = DescribeAll(m_project);
        const QString strPath = CKxLocations::DefaultProjectPathIn(m_dir.path());
        // The default project path is "default.gsmprj" inside the given folder.
        QCOMPARE(strPath, m_dir.filePath(QStringLiteral("default.gsmprj")));
        QString strError;
        QVERIFY2(SaveProject(m_project, strPath, &strError), qPrintable(strError));

        // Empties the project first, so a value that was not read cannot pass as a leftover.
        m_project.RemoveAllCards();
        m_project.SetProjectVer(0);
        const KxProjectLoad load = LoadProject(m_project, strPath);
        QCOMPARE(load.eStatus, KxProjectLoad::Loaded);
        QCOMPARE(m_project.GetProjectVer(), 77);
        // Every value of all three cards, their zones and messages must match the snapshot.
        QCOMPARE(DescribeAll(m_project), before);
        // The slots are not stored: a loaded card has the defaults again.
        QCOMPARE(m_project.GetCardList()[0]->GetBrightSlots()[0].m_nEndHour, 23);

        // Saving what was loaded writes the same file again.
        const QByteArray first = KxTestRead(strPath);
        // A null error pointer is accepted.
        QVERIFY(SaveProject(m_project, strPath, nullptr));
        // Saving the same data again gives the same bytes, so the writer adds nothing that varies
        // between saves.
        QCOMPARE(KxTestRead(strPath), first);
    }

    // Each row is a card element body plus expected "key=value" lines. Only the keys listed in a
    // row are checked.
    void forgivingReader_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected"); // lines of "key=value", see Field()
        // An empty dph reads as "|" and splits into a single empty target, shown as "1:".
        QTest::newRow("empty dph gives one empty target")
            << QByteArray("<dph/>") << QStringLiteral("dph=|\ndtu=1:");
        // The one-character bind text "1" is dropped. The DTU text "5|6" gains a trailing bar and
        // splits into two targets.
        QTest::newRow("one-character bph is not taken")
            << QByteArray("<bph>1</bph><dph>5|6</dph>")
            << QStringLiteral("bph=\ndph=5|6|\ndtu=2:5,6");
        QTest::newRow("two-character bph is taken")
            << QByteArray("<bph>1|</bph>") << QStringLiteral("bph=1|");
        // A card without zone elements keeps no zones. A missing file instead starts with one
        // default zone.
        QTest::newRow("card without zones")
            << QByteArray("<nm>N</nm>") << QStringLiteral("nm=N\nzones=\npages=");
        // Shows the defaults: name 控制卡1, id 1, checked 1, height 32 and oe 1. A zone with only cx
        // gets x 0, y 0 and cy 16.
        QTest::newRow("missing values keep the defaults")
            << QByteArray("<nw>96</nw><zone><cx>64</cx></zone>")
            << QStringLiteral("nm=控制卡1\nid=1\nct=0\nsm=0\nchk=1\nnw=96\nnh=32\ndp=0\noe=1\n"
                              "clr=0\nrow=0\nscan=0\nbph=\ndph=\ndtu=0:\nzones=0:0,0,64,16");
        // The reader looks for each element after the last one it found. id lies before nm, so
        // once nm is found id is missed and stays 1, while ct after nm is read.
        QTest::newRow("an element before the last found is not read")
            << QByteArray("<id>5</id><nm>Late</nm><ct>1</ct>")
            << QStringLiteral("nm=Late\nid=1\nct=1");
        // The first of two equal elements wins. The second nw is passed over and nh is still read.
        QTest::newRow("a repeated element is skipped")
            << QByteArray("<nm>A</nm><nm>B</nm><nw>80</nw><nw>96</nw><nh>48</nh>")
            << QStringLiteral("nm=A\nnw=80\nnh=48");
        // Unknown names, comments and the wrongly cased "Nh" are skipped, since names are matched
        // with case.
        QTest::newRow("unknown elements are skipped")
            << QByteArray("<nm>A</nm><colour>9</colour><!-- x --><Nh>1</Nh><nh>48</nh>")
            << QStringLiteral("nm=A\nnh=48");
        // Integers are read leniently: "wide" gives 0, " -16px" gives -16, an empty text gives 0
        // and "+7.5" gives 7.
        QTest::newRow("non-numeric integers read as 0")
            << QByteArray("<nw>wide</nw><nh> -16px</nh><row></row><scan>+7.5</scan>")
            << QStringLiteral("nw=0\nnh=-16\nrow=0\nscan=7");
        // The literal is split after \x02 so that C++ does not read the 'C' as part of that hex
        // escape. Control characters are dropped and the tab is kept. The message has no caption
        // element, so its caption stays empty.
        QTest::newRow("control characters are read without them")
            << QByteArray("<nm>A&#1;B&#x1b;\x02"
                          "C&#9;</nm><gsmpage><cont>x&#127;y</cont></gsmpage>")
            << QStringLiteral("nm=ABC\t\npages=文本1\n"
                              "p0=1|文本1||0|0|0|0|2|0|1|0|xy|%H:%m:%S");
        // clr is read on its own and not tied to oe.
        QTest::newRow("card clr apart from oe")
            << QByteArray("<oe>0</oe><clr>2</clr>") << QStringLiteral("oe=0\nclr=2");
        // An id of 0, a card type of 2 and a mode of -1 fall back to the defaults. chk takes 5 as
        // it stands.
        QTest::newRow("out-of-range type, mode and ID keep the defaults")
            << QByteArray("<id>0</id><ct>2</ct><sm>-1</sm><chk>5</chk>")
            << QStringLiteral("id=1\nct=0\nsm=0\nchk=5");
        // id 300, card type 1 and mode 3 are within range and are taken.
        QTest::newRow("in-range type, mode and ID are taken")
            << QByteArray("<id>300</id><ct>1</ct><sm>3</sm>")
            << QStringLiteral("id=300\nct=1\nsm=3");
        // Inside a zone the reader also moves forward through x, y, cx and cy. cx before x is
        // missed and stays 32, x is 9, y is missing and stays 0, and cy is 2. The empty second
        // zone is zone 1 with all defaults.
        QTest::newRow("zone values in their order, as children")
            << QByteArray("<zone><cx>1</cx><x>9</x><cy>2</cy></zone><zone/>")
            << QStringLiteral("zones=0:9,0,32,2;1:0,0,32,16");
        // The zone before dph is ignored, so only the later zone is read, as zone 0 with y 3. dph
        // "x" gains a trailing bar.
        QTest::newRow("zones after the last card value only")
            << QByteArray("<zone><x>7</x></zone><dph>x</dph><zone><y>3</y></zone>")
            << QStringLiteral("zones=0:0,3,32,16\ndph=x|");
        // The message before the zone is ignored. An empty cont element gives empty content
        // instead of the default text.
        QTest::newRow("messages after the last zone only")
            << QByteArray("<gsmpage><nme>early</nme></gsmpage><zone/>"
                          "<gsmpage><nme>late</nme><cont/><fmt>%H</fmt></gsmpage>")
            << QStringLiteral("zones=0:0,0,32,16\npages=late\np0=1|late||0|0|0|0|2|0|1|0||%H");
        // An empty message still gets a default name and counts toward the numbering, so the next
        // one is 文本2. In the second message, sum lies after clr, so clr is passed over and the
        // colour stays 0.
        QTest::newRow("a message without values gets the defaults and counts")
            << QByteArray("<gsmpage/><gsmpage><clr>x</clr><sum>kept</sum></gsmpage>")
            << QStringLiteral("pages=文本1,文本2\np0=1|文本1||0|0|0|0|2|0|1|0|欢迎使用|%H:%m:%S\n"
                              "p1=1|文本2|kept|0|0|0|0|2|0|1|0|欢迎使用|%H:%m:%S");
    }

    // Loads the row's card and checks each expected key through Field.
    void forgivingReader()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const KxProjectLoad load = LoadCard(body);
        QCOMPARE(load.eStatus, KxProjectLoad::Loaded);
        QCOMPARE(m_project.GetCardCount(), 1);
        QCOMPARE(m_project.GetProjectVer(), 3);
        for (const QString& line : expected.split(u'\n'))
        {
            // The key is the text before the first '='. The rest of the line is the expected
            // value, which may itself contain '='.
            const QString key = line.section(u'=', 0, 0);
            // Comparing whole "key=value" lines makes a failure show which key differed.
            QCOMPARE(key + u'=' + Field(m_project.GetCardList().first(), key), line);
        }
    }

    void damagedNumbersBuildWithoutOverflow()
    {
        // Values that the reader clamps to INT_MAX still build commands, in a
        // wider type (the sums used to overflow: a screen command with a
        // negative colour, undefined behaviour in the message attributes).
        LoadCard("<clr>99999999999</clr><gsmpage><clr>99999999999</clr><dly>99999999999</dly>"
                 "<div>99999999999</div><edg>99999999999</edg><eff>99999999999</eff>"
                 "<ft>99999999999</ft><spd>99999999999</spd></gsmpage>");
        // The card and message hold the clamped values from the body above.
        const CGsmCard* pCard = m_project.GetCardList().first();
        QString strCmd;
        // The command must build and its result must be positive despite the clamped colour.
        QVERIFY(pCard->BuildScreenCommand(&strCmd) > 0);
        // 2147483648 is one more than INT_MAX, a number only a type wider than int can hold.
        QVERIFY2(strCmd.contains(QStringLiteral(",2147483648")), qPrintable(strCmd));
        QStringList commands;
        // A message whose attributes are all clamped still builds exactly one command.
        QVERIFY(pCard->GetPageList().first()->BuildCommands(&commands, 0));
        QCOMPARE(commands.size(), 1);
    }

    void bindTextIsNeverCutInsideACharacter()
    {
        // 166 digits and then a character of two units: keeping 167 units
        // would keep half of it, and the saved "bph" would change.
        const QString strPhones =
            QString(166, u'1') + QString::fromUtf16(u"\U0001F600") + QStringLiteral("|");
        // 166 digits, one character of two UTF-16 units and a bar make 169 units. The stored text
        // keeps only the 166 digits.
        CGsmCard card;
        card.SetBindPhones(strPhones);
        QCOMPARE(card.GetBindPhones(), QString(166, u'1'));
        // 165 digits and the two-unit character make 167 units, which are kept whole. The trailing
        // bar is dropped.
        card.SetBindPhones(QString(165, u'1') + QString::fromUtf16(u"\U0001F600") + u'|');
        QCOMPARE(card.GetBindPhones().size(), 167);
        QVERIFY(card.GetBindPhones().endsWith(QString::fromUtf16(u"\U0001F600")));
    }

    void failedSaveGoesToARecoveryFile()
    {
        // The user's data folder takes the project that could not be saved;
        // it is pending until the project itself is newer.
        QTemporaryDir dataHome;
        // Qt takes the user's data folder from this variable on Linux. Pointing it at a temporary
        // folder keeps the recovery file out of the real one.
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        const QString strProject = m_dir.filePath(QStringLiteral("shop.gsmprj"));
        const QString strOther = m_dir.filePath(QStringLiteral("other/shop.gsmprj"));
        // The recovery path lies under the data folder and differs for two projects that share a
        // file name.
        QVERIFY(RecoveryPathFor(strProject).startsWith(dataHome.path()));
        QVERIFY(RecoveryPathFor(strProject) != RecoveryPathFor(strOther));
        // Nothing is pending before any recovery file exists.
        QVERIFY(PendingRecovery(strProject).isEmpty());

        m_project.AddCard(new CGsmCard);
        m_project.GetCardList().first()->SetName(QStringLiteral("东门"));
        QString strError;
        // On success the path of the written recovery file comes back. An empty path means
        // failure, with the reason in strError.
        const QString strRecovery = SaveRecovery(m_project, strProject, &strError);
        QVERIFY2(!strRecovery.isEmpty(), qPrintable(strError));
        QVERIFY(KxTestRead(strRecovery).contains("<nm>东门</nm>"));
        // With no project file at all, the recovery file counts as pending.
        QCOMPARE(PendingRecovery(strProject), strRecovery); // no project file at all

        // Dating the recovery file a minute back and then saving the project makes the project the
        // newer file.
        QVERIFY(SetModified(strRecovery, QDateTime::currentDateTime().addSecs(-60)));
        QVERIFY(SaveProject(m_project, strProject, nullptr));
        QVERIFY(PendingRecovery(strProject).isEmpty()); // the project is newer
        // Moving the recovery file a minute ahead makes it pending again. The choice depends only
        // on the two modification times.
        QVERIFY(SetModified(strRecovery, QDateTime::currentDateTime().addSecs(60)));
        QCOMPARE(PendingRecovery(strProject), strRecovery);
        qunsetenv("XDG_DATA_HOME");
    }

    // An SMS card is stored as a DTU card plus the element "sms", written on
    // SMS cards only: a reader that passes over "sms" sees a DTU card.
    void smsModeIsADtuModeWithAMark_data()
    {
        // Each row gives a send mode, the value expected in "sm" and whether the "sms" mark is
        // written.
        QTest::addColumn<int>("nMode");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("bMarked");
        QTest::newRow("serial") << 0 << QByteArray("0") << false;
        QTest::newRow("DTU") << 1 << QByteArray("1") << false;
        QTest::newRow("DTU -U") << 3 << QByteArray("3") << false;
        // Mode 4 is stored as 3 plus the mark.
        QTest::newRow("SMS") << 4 << QByteArray("3") << true;
    }
    void smsModeIsADtuModeWithAMark()
    {
        QFETCH(int, nMode);
        QFETCH(QByteArray, stored);
        QFETCH(bool, bMarked);
        auto* pCard = new CGsmCard;
        m_project.AddCard(pCard);
        pCard->SetSendMode(nMode);
        // The setter takes 4 as it is. Only the stored form differs.
        QCOMPARE(pCard->GetSendMode(), nMode);
        const QString strPath = m_dir.filePath(QStringLiteral("sms.gsmprj"));
        QVERIFY(SaveProject(m_project, strPath, nullptr));
        const QByteArray data = KxTestRead(strPath);
        QVERIFY2(data.contains("<sm>" + stored + "</sm>"), data.constData());
        // The second check also rules out an "sms" element written with any other value.
        QCOMPARE(data.contains("<sms>1</sms>"), bMarked);
        QCOMPARE(data.contains("<sms>"), bMarked);

        // Loading back with the mark gives mode 4 again.
        QCOMPARE(LoadProject(m_project, strPath).eStatus, KxProjectLoad::Loaded);
        QCOMPARE(m_project.GetCardList().first()->GetSendMode(), nMode);

        // Without the mark the card is what the stored mode says.
        QByteArray unmarked = data;
        // Removes the mark, then reloads only the card's body from "<nm>" up to its closing tag
        // through LoadCard.
        unmarked.replace("<sms>1</sms>", "");
        LoadCard(unmarked.mid(unmarked.indexOf("<nm>"),
                              unmarked.indexOf("</gsmcard>") - unmarked.indexOf("<nm>")));
        QCOMPARE(m_project.GetCardList().first()->GetSendMode(), stored.toInt());

        // The JSON form keeps the same two fields.
        m_project.GetCardList().first()->SetSendMode(nMode);
        // The JSON holds a "gsmcard" array. "sm" holds the stored mode and the "sms" key exists
        // only on an SMS card.
        const QJsonObject json = CProjectJson::ToJson(m_project.GetCardList(), 0);
        const QJsonObject card = json.value(QStringLiteral("gsmcard")).toArray().first().toObject();
        QCOMPARE(card.value(QStringLiteral("sm")).toInt(), stored.toInt());
        QCOMPARE(card.contains(QStringLiteral("sms")), bMarked);
        QString strWhy;
        // Loading the JSON back restores the mode, mark included. strWhy holds the reason if it
        // fails.
        QVERIFY2(CProjectJson::Load(m_project, json, &strWhy, nullptr), qPrintable(strWhy));
        QCOMPARE(m_project.GetCardList().first()->GetSendMode(), nMode);
    }

    void dphEmptyIsSavedAsABar()
    {
        LoadCard("<dph></dph>");
        // An empty dph loads as one empty target.
        QCOMPARE(m_project.GetCardList().first()->GetDtuPhoneArray(), QStringList({QString()}));
        const QString strPath = m_dir.filePath(QStringLiteral("bar.gsmprj"));
        QVERIFY(SaveProject(m_project, strPath, nullptr));
        // That single empty target is saved as one bar, the same form the reader turns back into
        // it.
        QVERIFY(KxTestRead(strPath).contains("<dph>|</dph>"));
    }

    void newProjectReadsBackToTheSameFile()
    {
        // A new card with only default values is saved and loaded, and then saved again under a
        // second name.
        m_project.AddCard(new CGsmCard);
        const QString strFirst = m_dir.filePath(QStringLiteral("first.gsmprj"));
        const QString strSecond = m_dir.filePath(QStringLiteral("second.gsmprj"));
        QVERIFY(SaveProject(m_project, strFirst, nullptr));
        QCOMPARE(LoadProject(m_project, strFirst, false).eStatus, KxProjectLoad::Loaded);
        QVERIFY(SaveProject(m_project, strSecond, nullptr));
        // Both files must be byte-identical, so no default changes on the way through.
        QCOMPARE(KxTestRead(strSecond), KxTestRead(strFirst));
    }

    void documentLevelCases_data()
    {
        // Each row is a whole document with the card count and version it must give.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("cards");
        QTest::addColumn<int>("ver");
        // A root with no cards gives no cards, unlike a missing file, which gets one default card.
        QTest::newRow("no cards") << QByteArray("<project ver=\"4\"/>") << 0 << 4;
        // A missing ver gives 0 and not the 99 set before loading.
        QTest::newRow("missing ver") << QByteArray("<project><gsmcard/></project>") << 1 << 0;
        // " 9x" reads as 9, with the same lenient number reading as the card values.
        QTest::newRow("odd ver") << QByteArray(
                                        "<project ver=\" 9x\"><gsmcard/><gsmcard/></project>")
                                 << 2 << 9;
        // Cards are found among comments, processing instructions, unknown elements and text under
        // the root.
        QTest::newRow("cards among other nodes")
            << QByteArray("<?xml version=\"1.0\"?><!-- c --><project ver=\"1\"><x/><gsmcard/>"
                          "<?pi?><gsmcard><nm>two</nm></gsmcard>text</project>")
            << 2 << 1;
    }

    void documentLevelCases()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, cards);
        QFETCH(int, ver);
        // 99 would remain if the load did not set the version.
        m_project.SetProjectVer(99);
        const QString strPath = Write(QStringLiteral("doc.gsmprj"), content);
        QCOMPARE(LoadProject(m_project, strPath).eStatus, KxProjectLoad::Loaded);
        QCOMPARE(m_project.GetCardCount(), cards);
        QCOMPARE(m_project.GetProjectVer(), ver);
        // Default names count the cards loaded before.
        if (cards == 2 && m_project.GetCardList()[1]->GetName() != QLatin1String("two"))
            QCOMPARE(m_project.GetCardList()[1]->GetName(), QStringLiteral("控制卡2"));
    }

    void missingFileIsAFirstRun()
    {
        m_project.AddCard(new CGsmCard);
        m_project.AddCard(new CGsmCard);
        m_project.SetProjectVer(5);
        const QString strPath = m_dir.filePath(QStringLiteral("first-run.gsmprj"));
        // The cards and version set above must not survive a load of a missing file.
        const KxProjectLoad load = LoadProject(m_project, strPath);
        QCOMPARE(load.eStatus, KxProjectLoad::Missing);
        // A missing file is neither an error nor kept aside.
        QVERIFY(load.strError.isEmpty());
        QVERIFY(load.strKeptAs.isEmpty());
        // The project starts fresh with one default card holding one default zone, at version 0.
        QCOMPARE(m_project.GetCardCount(), 1);
        QCOMPARE(Field(m_project.GetCardList().first(), QStringLiteral("nm")),
                 QStringLiteral("控制卡1"));
        QCOMPARE(Field(m_project.GetCardList().first(), QStringLiteral("zones")),
                 QStringLiteral("0:0,0,32,16"));
        QCOMPARE(m_project.GetProjectVer(), 0);
        // Loading creates no file. Only a save does.
        QVERIFY(!QFile::exists(strPath));
    }

    void unreadableFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The rows are cut off, a wrong root, empty, and binary bytes. The binary row passes its
        // size because the first byte is NUL and would end a C string.
        QTest::newRow("malformed") << QByteArray("<project ver=\"1\"><gsmcard><nm>x</nm>");
        QTest::newRow("other root") << QByteArray("<projekt><gsmcard/></projekt>");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("binary") << QByteArray("\x00\x01\x02\xff", 4);
    }

    void unreadableFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        // The kept file's name is built from this project's file name, as the pattern below
        // expects.
        const QString strPath = CKxLocations::DefaultProjectPathIn(dir.path());
        {
            // The block closes the file before the load reads it.
            QFile f(strPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        m_project.SetProjectVer(8);
        const KxProjectLoad load = LoadProject(m_project, strPath);
        QCOMPARE(load.eStatus, KxProjectLoad::Unreadable);
        QVERIFY(!load.strError.isEmpty());
        // The kept name is the project path plus ".unreadable-" and a stamp of 8 digits, '-' and 6
        // digits.
        QVERIFY2(QRegularExpression(QStringLiteral("/default\\.gsmprj\\.unreadable-\\d{8}-\\d{6}$"))
                     .match(load.strKeptAs)
                     .hasMatch(),
                 qPrintable(load.strKeptAs));
        // The kept file holds the original bytes unchanged.
        QCOMPARE(KxTestRead(load.strKeptAs), content);
        // The damaged file is moved and not copied: nothing remains under the project's name.
        QVERIFY(!QFile::exists(strPath));
        // After the move the project starts fresh with one card and version 0.
        QCOMPARE(m_project.GetCardCount(), 1);
        QCOMPARE(m_project.GetProjectVer(), 0);

        // Saving at exit now writes a fresh file and leaves the kept one.
        QVERIFY(SaveProject(m_project, strPath, nullptr));
        // Saving writes a new project file and leaves the kept file alone.
        QCOMPARE(KxTestRead(load.strKeptAs), content);

        // A second bad file in the same second gets a name of its own.
        QFile::remove(strPath);
        // Puts the same bad bytes back under the project name within the same second.
        QVERIFY(QFile::copy(load.strKeptAs, strPath));
        const KxProjectLoad again = LoadProject(m_project, strPath);
        QCOMPARE(again.eStatus, KxProjectLoad::Unreadable);
        QVERIFY(!again.strKeptAs.isEmpty());
        // The second kept file gets a different name, so the first one is not overwritten.
        QVERIFY(again.strKeptAs != load.strKeptAs);
        QCOMPARE(KxTestRead(again.strKeptAs), content);
    }

    void failedSaveLeavesThePreviousFile()
    {
        // A name that leaves no room for the temporary file beside it fails
        // even for a user allowed to write everywhere.
        const QString strPath =
            Write(QString(250, u'g'), QByteArrayLiteral("<project ver=\"1\"/>"));
        m_project.AddCard(new CGsmCard);
        QString strError;
        // The save fails and gives a reason.
        QVERIFY(!SaveProject(m_project, strPath, &strError));
        QVERIFY(!strError.isEmpty());
        // The previous file keeps its bytes, so a failed save does not destroy it.
        QCOMPARE(KxTestRead(strPath), QByteArrayLiteral("<project ver=\"1\"/>"));

        strError.clear();
        // A save into a folder that does not exist fails with a reason instead of creating the
        // folder.
        QVERIFY(!SaveProject(m_project, m_dir.filePath(QStringLiteral("gone/default.gsmprj")),
                             &strError));
        QVERIFY(!strError.isEmpty());
    }

    void failedSaveInAReadOnlyFolder()
    {
        QTemporaryDir dir;
        const QString strPath = CKxLocations::DefaultProjectPathIn(dir.path());
        m_project.AddCard(new CGsmCard);
        // A good file must exist first, so the failed save can be shown to leave it alone.
        QVERIFY(SaveProject(m_project, strPath, nullptr));
        const QByteArray before = KxTestRead(strPath);
        {
            // A malformed project for the load below to try to move aside.
            QFile bad(dir.filePath(QStringLiteral("bad.gsmprj")));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("<bad");
        }
        // Changed data, so a save that did go through would change the file.
        m_project.GetCardList().first()->SetName(QStringLiteral("changed"));
        // Read and traverse only: no file in the folder can be created, renamed or removed.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(dir.filePath(QStringLiteral("probe")));
        // Some users, such as root, can still write. Permissions are restored before skipping so
        // the temporary folder can be deleted.
        if (probe.open(QIODevice::WriteOnly))
        {
            probe.remove();
            QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user may write into read-only folders");
        }
        QString strError;
        // The save and the load both run while the folder is read-only.
        const bool bSaved = SaveProject(m_project, strPath, &strError);
        // A bad file that cannot be moved aside is reported and left alone.
        const QString strBad = dir.filePath(QStringLiteral("bad.gsmprj"));
        const KxProjectLoad load = LoadProject(m_project, strBad);
        // Permissions are restored before any check, since a failed check returns at once and
        // would leave the folder undeletable.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!bSaved);
        QVERIFY(!strError.isEmpty());
        // The earlier saved file keeps its bytes.
        QCOMPARE(KxTestRead(strPath), before);
        QCOMPARE(load.eStatus, KxProjectLoad::Unreadable);
        // Nothing was kept aside, and the error says so.
        QVERIFY(load.strKeptAs.isEmpty());
        QVERIFY2(load.strError.contains(QStringLiteral("could not be kept aside")),
                 qPrintable(load.strError));
        // The bad file is left as it was.
        QCOMPARE(KxTestRead(strBad), QByteArrayLiteral("<bad"));
    }

    void handWrittenFixture()
    {
        // Written by hand in an editor: BOM, CRLF, comments, indentation.
        const KxProjectLoad load =
            LoadProject(m_project, QStringLiteral(KX_TEST_DATA_DIR "/project-handmade.gsmprj"));
        QCOMPARE(load.eStatus, KxProjectLoad::Loaded);
        QCOMPARE(m_project.GetProjectVer(), 2);
        QCOMPARE(m_project.GetCardCount(), 2);
        const CGsmCard* a = m_project.GetCardList()[0];
        QCOMPARE(a->GetName(), QStringLiteral("Front door"));
        QCOMPARE(a->GetSendMode(), 1);
        // The DTU text splits into two targets.
        QCOMPARE(a->GetDtuPhoneArray(), QStringList({"13800000001", "13800000002"}));
        QCOMPARE(a->GetZoneCount(), 2);
        QCOMPARE(a->GetZoneList()[1]->GetX(), 64);
        QCOMPARE(a->GetPageCount(), 2);
        QCOMPARE(a->GetPageList()[0]->GetContent(), QStringLiteral("Open 9-18 & Sat"));
        QCOMPARE(a->GetPageList()[1]->GetType(), 2);
        const CGsmCard* b = m_project.GetCardList()[1];
        QCOMPARE(b->GetName(), QStringLiteral("后门"));
        // The second card has neither zones nor messages.
        QCOMPARE(b->GetZoneCount(), 0);
        QCOMPARE(b->GetPageCount(), 0);
    }

    void defaultNamesFollowTheLanguage()
    {
        // Texts set for these two string ids are used as the default card and message names,
        // followed by their count.
        g_langManager.SetString(2035, QStringLiteral("Card "));
        g_langManager.SetString(2036, QStringLiteral("Text "));
        const QString strPath =
            Write(QStringLiteral("names.gsmprj"), "<project><gsmcard><nm>x</nm></gsmcard><gsmcard>"
                                                  "<gsmpage/><gsmpage/></gsmcard></project>");
        // Card 1 has its own name. Card 2 and both of its messages take default names.
        LoadProject(m_project, strPath);
        // The texts are cleared right after loading. The names are already fixed, and later tests
        // see the normal texts.
        g_langManager.ClearStrings();
        // The number counts the first card even though that card has its own name.
        QCOMPARE(m_project.GetCardList()[1]->GetName(), QStringLiteral("Card 2"));
        QCOMPARE(m_project.GetCardList()[1]->GetPageList()[1]->GetName(), QStringLiteral("Text 2"));
    }

    // Only a damaged project is moved aside; a folder or somebody else's
    // file named as the project is neither read nor touched.
    void onlyADamagedProjectIsKeptAside_data()
    {
        // Each row gives a name, its content, and whether it should count as a damaged project.
        QTest::addColumn<QString>("name"); // a name ending in "/" is a folder
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("project");
        // A valid start cut off inside the first card.
        const QByteArray cut("<?xml version = \"1.0\"?>\n<project ver=\"3\"><gsmcard><nm>A");
        QTest::newRow("cut off, another name") << "shop.bak" << cut << true;
        // A BOM and a space before a root tag that is cut off.
        QTest::newRow("cut off in the tag")
            << "shop.bak" << QByteArray("\xEF\xBB\xBF <pro") << true;
        // A UTF-16 BOM followed by the 23 code units of the text, which are 46 bytes without the
        // closing zero.
        QTest::newRow("cut off, UTF-16")
            << "shop.xml"
            << QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char*>(u"<!-- x --><project><gsm"), 46)
            << true;
        // Empty or zero-filled content under a .gsmprj name, in either case, counts as a damaged
        // project. Empty content under a .txt name does not.
        QTest::newRow("emptied") << "shop.gsmprj" << QByteArray() << true;
        QTest::newRow("zero-filled") << "shop.GSMPRJ" << QByteArray(4096, '\0') << true;
        // The trailing '/' makes this row a folder.
        QTest::newRow("folder") << "Documents/" << QByteArray() << false;
        QTest::newRow("text") << "notes.txt" << QByteArray("buy milk\n") << false;
        QTest::newRow("empty text") << "notes.txt" << QByteArray() << false;
        // XML with another root, under a name that is not a project's.
        QTest::newRow("language file")
            << "English.dll" << QByteArray("<?xml version=\"1.0\"?><UIString/>") << false;
        // A root named "projects" is a different root.
        QTest::newRow("another root") << "list.xml" << QByteArray("<projects><project/>") << false;
        // A "project" root with the attributes "name" and "default" is not taken as a project.
        QTest::newRow("build file")
            << "build.xml" << QByteArray("<project name=\"shop\" default=\"all\"/>") << false;
        // A "project" root with a namespace is not taken as a project.
        QTest::newRow("namespaced")
            << "pom.xml" << QByteArray("<project xmlns=\"http://x.example/4.0.0\">") << false;
    }
    void onlyADamagedProjectIsKeptAside()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, project);
        QTemporaryDir dir;
        QString strPath = dir.filePath(name);
        if (name.endsWith(u'/'))
        {
            // Creates the folder with one entry inside, then drops the trailing '/' so the path
            // names the folder itself.
            QVERIFY(QDir().mkpath(strPath + QStringLiteral("letters")));
            strPath.chop(1);
        }
        else
        {
            KxTestWrite(strPath, content);
        }
        // A folder must be NotAFile and other files NotAProject.
        QCOMPARE(ExamineProjectFile(strPath),
                 project ? KxProjectFileKind::Project
                         : (name.endsWith(u'/') ? KxProjectFileKind::NotAFile
                                                : KxProjectFileKind::NotAProject));
        const KxProjectLoad load = LoadProject(m_project, strPath);
        QCOMPARE(m_project.GetCardCount(), 1); // a fresh start either way
        if (project)
        {
            // A damaged project is moved aside with its bytes, and nothing remains under its name.
            QCOMPARE(load.eStatus, KxProjectLoad::Unreadable);
            QCOMPARE(KxTestRead(load.strKeptAs), content);
            QVERIFY(!QFileInfo::exists(strPath));
            return;
        }
        QCOMPARE(load.eStatus, KxProjectLoad::NotAProject);
        // The error is a sentence that describes what the path is.
        QVERIFY2(load.strError.startsWith(QStringLiteral("it is")), qPrintable(load.strError));
        QVERIFY(load.strKeptAs.isEmpty());
        // The temporary folder still holds only that one entry, hidden files included, so nothing
        // was kept aside or created.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QFileInfo(strPath).fileName()});
        if (name.endsWith(u'/'))
            QCOMPARE(QDir(strPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList{"letters"});
        else
            QCOMPARE(KxTestRead(strPath), content);
    }

    void deviceIsNoProject()
    {
        // A device exists but is not a regular file.
        QCOMPARE(ExamineProjectFile(QStringLiteral("/dev/null")), KxProjectFileKind::NotAFile);
        QCOMPARE(LoadProject(m_project, QStringLiteral("/dev/null")).eStatus,
                 KxProjectLoad::NotAProject);
        // The device is left in place after the load.
        QVERIFY(QFileInfo(QStringLiteral("/dev/null")).exists());
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"

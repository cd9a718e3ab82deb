// Every command builder, in the command set this test program was built with.
#include "CardCommands.h"
#include "DivObj.h"
#include "ExportList.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxProject.h"
#include "tst_command_set.h"

#include <QtTest>

namespace
{
// Every expected text below picks its form by this flag: the English set's commands start with *#1
// and an ASCII keyword, the Chinese set's with 朔禾 and a Chinese keyword.
const bool kEnglish = kEnglishSet;

// Header plus keyword of the set under test.
QString Head(const char* cn, const char* en)
{
    // For example Head("删除", "GDEL") gives "*#1GDEL" in the English set and "朔禾删除" in the Chinese
    // set, so both heads are four characters long.
    return kEnglish ? QStringLiteral("*#1") + QString::fromUtf8(en)
                    : QStringLiteral("朔禾") + QString::fromUtf8(cn);
}

using Builder = std::function<int(QString*)>;
} // namespace

// Registered so that QTest::addColumn and QFETCH can carry a builder as a data column; each
// builder fills the QString it is given and returns an int.
Q_DECLARE_METATYPE(Builder)

class TestCommands : public QObject
{
    Q_OBJECT

    CKxProject m_project;

private slots:
    // Runs after every test function, so the cards that previewIdsFollowTheSend adds to the shared
    // project do not carry into the next row.
    void cleanup() { m_project.RemoveAllCards(); }

    // The free builders and the card builders on a new card.
    void builders_data()
    {
        QTest::addColumn<Builder>("build");
        QTest::addColumn<QString>("expected");

        // Static, so the lambdas below can reach it without capturing anything when builders()
        // calls them later; it is never changed, so its rows give the texts for a new card's
        // defaults.
        static CGsmCard card;
        auto row = [](const char* name, Builder b, const QString& text)
        { QTest::newRow(name) << b << text; };
        row("version", BuildVersionCommand, Head("版本", "FVER"));
        row("clock zones", BuildClockZoneCommand, Head("表盘分区", "NZAA"));
        row("time zones", BuildTimeZoneCommand, Head("时间分区", "NZAB"));
        row("reset zones", BuildResetZoneCommand, Head("重置分区", "OZRS"));
        row("reset all", BuildResetAllCommand, Head("复位", "OPNL"));
        // The index is written in three digits, zero-padded: 5 gives 005.
        row(
            "delete 5", [](QString* p) { return BuildDeleteCommand(p, 5); },
            Head("删除", "GDEL") + "005");
        row(
            "delete 0", [](QString* p) { return BuildDeleteCommand(p, 0); },
            Head("删除", "GDEL") + "000");
        row(
            "delete 399", [](QString* p) { return BuildDeleteCommand(p, 399); },
            Head("删除", "GDEL") + "399");
        // An index past 399 gives the same clear-all text as -1, not a three-digit delete.
        row(
            "delete 400", [](QString* p) { return BuildDeleteCommand(p, 400); },
            Head("清空", "HALL999"));
        row(
            "clear all", [](QString* p) { return BuildDeleteCommand(p, -1); },
            Head("清空", "HALL999"));
        // The level is one character: 0 to 9 as digits, then letters counting on from A, so 10
        // gives A and 15 gives F; 36 is 'A' + 26, the character just after Z, which is '['.
        row(
            "brightness 0", [](QString* p) { return BuildBrightnessCommand(p, 0); },
            Head("亮度", "JLIT") + "0");
        row(
            "brightness 9", [](QString* p) { return BuildBrightnessCommand(p, 9); },
            Head("亮度", "JLIT") + "9");
        row(
            "brightness 10", [](QString* p) { return BuildBrightnessCommand(p, 10); },
            Head("亮度", "JLIT") + "A");
        row(
            "brightness 15", [](QString* p) { return BuildBrightnessCommand(p, 15); },
            Head("亮度", "JLIT") + "F");
        row(
            "brightness 36", [](QString* p) { return BuildBrightnessCommand(p, 36); },
            Head("亮度", "JLIT") + "[");
        // The English set writes the value in three digits; the Chinese set has only two words,
        // with 0 giving 关机 and 1 or 2 giving 开机.
        row(
            "power off", [](QString* p) { return BuildPowerCommand(p, 0); },
            kEnglish ? QStringLiteral("*#1KSLP000") : QStringLiteral("朔禾关机"));
        row(
            "power on", [](QString* p) { return BuildPowerCommand(p, 1); },
            kEnglish ? QStringLiteral("*#1KSLP001") : QStringLiteral("朔禾开机"));
        row(
            "power 2", [](QString* p) { return BuildPowerCommand(p, 2); },
            kEnglish ? QStringLiteral("*#1KSLP002") : QStringLiteral("朔禾开机"));
        row(
            "echo 1 3", [](QString* p) { return BuildEchoCommand(p, 1, 3); },
            Head("回显", "PECH") + "13");
        // Width padded to four digits and height to three, then six setting digits; screenCommand
        // shows what each digit holds.
        row(
            "screen", [](QString* p) { return card.BuildScreenCommand(p); },
            Head("屏参", "LSET") + "0064x032,101000");
        // The zone count, a colon, then x,y,cx,cy for each zone, each ended by a bar.
        row(
            "zones", [](QString* p) { return card.BuildZoneCommand(p); },
            Head("分区", "MZON") + "1:0,0,32,16|");
        // Mode 0 with no numbers set: only the mode digit follows the keyword.
        row(
            "bind cancel, no numbers", [](QString* p) { return card.BuildBindCommand(p, 0); },
            Head("绑定", "SBDP") + "0");
        row(
            "timed brightness", [](QString* p) { return card.BuildTimedBrightnessCommand(p); },
            Head("定时调亮", "JLIA") + "1:0,23,0|");
        row(
            "timed power", [](QString* p) { return card.BuildTimedPowerCommand(p); },
            Head("定时开关", "KSLA") + "1:0:00,23:59|");
    }
    void builders()
    {
        QFETCH(Builder, build);
        QFETCH(QString, expected);
        // Starting from a non-empty text checks that the builder replaces the caller's text rather
        // than appending to it.
        QString text = QStringLiteral("stale");
        // The return value is the built text's length in QChars, so "朔禾版本" returns 4.
        QCOMPARE(build(&text), int(expected.size()));
        QCOMPARE(text, expected);
        QCOMPARE(build(nullptr), -1); // no buffer: nothing written
    }

    void vocabularyEdges()
    {
        // Fixed forms of both sets.
        QString text;
        BuildVersionCommand(&text);
        QCOMPARE(text, kEnglish ? QStringLiteral("*#1FVER") : QStringLiteral("朔禾版本"));
        // The text already holds the version command here, so this also checks that a second build
        // replaces it.
        BuildDeleteCommand(&text, -1);
        QCOMPARE(text, kEnglish ? QStringLiteral("*#1HALL999") : QStringLiteral("朔禾清空"));
    }

    void screenCommand()
    {
        CGsmCard card;
        card.SetWidth(1600);
        card.SetHeight(128);
        card.SetColorType(2);
        card.SetDataPolarity(1);
        card.SetOePolarity(0);
        card.SetScanMode(4);
        card.SetRowOrder(2);
        QString text;
        card.BuildScreenCommand(&text);
        // 1600 fills the four-digit width as it is and 128 the three-digit height; colour type 2
        // gives 3, data polarity 1, OE polarity 0, scan mode 4 gives ScanCode 41, and row order 2
        // closes it.
        QCOMPARE(text, Head("屏参", "LSET") + "1600x128,310412");

        card.SetWidth(12345); // written in full, never cut
        card.SetScanMode(12); // outside the table: code 00
        card.BuildScreenCommand(&text);
        QCOMPARE(text, Head("屏参", "LSET") + "12345x128,310002");
    }

    void scanCodes()
    {
        const int codes[] = {0, 80, 81, 82, 41, 42, 43, 44, 45, 46, 47, 48};
        // Modes 0 to 11 each map to one code, so mode 4 in screenCommand gives 41, while -1,
        // before the table, gives 0.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(CGsmCard::ScanCode(i), codes[i]);
        QCOMPARE(CGsmCard::ScanCode(-1), 0);
    }

    void zoneCommandListsZonesInOrder()
    {
        CGsmCard card;
        auto* z = new CDivObj;
        z->SetX(32);
        z->SetCx(96);
        z->SetCy(32);
        card.AddZone(z);
        QString text;
        card.BuildZoneCommand(&text);
        // The card's default zone comes first, then the added one at x 32 with y left at 0.
        QCOMPARE(text, Head("分区", "MZON") + "2:0,0,32,16|32,0,96,32|");
        card.RemoveAllZones();
        card.BuildZoneCommand(&text);
        // With no zones the count 0 and its colon remain, and nothing follows.
        QCOMPARE(text, Head("分区", "MZON") + "0:");
    }

    void bindCommand()
    {
        CGsmCard card;
        card.SetBindPhones(QStringLiteral("+8613800000000|+8613900000000|"));
        QString text;
        card.BuildBindCommand(&text, 1);
        // Mode 1: the mode digit, then the bound numbers exactly as set, trailing bar included.
        QCOMPARE(text, Head("绑定", "SBDP") + "1+8613800000000|+8613900000000|");
    }

    void timedCommands()
    {
        CGsmCard card;
        auto& power = card.GetPowerSlots();
        // Read from the expected text, the fields are the on hour, on minute, off hour, off minute
        // and enabled flag; slot 0 replaces the default 0:00 to 23:59 slot.
        power[0] = CPowerSlot{6, 5, 7, 0, 1};
        power[1] = CPowerSlot{8, 0, 9, 30, 1};
        power[2] = CPowerSlot{10, 0, 11, 0, 1};
        power[3] = CPowerSlot{12, 15, 23, 45, 1};
        QString text;
        card.BuildTimedPowerCommand(&text);
        // Four enabled slots give a count of 4; each hour is written unpadded and each minute in
        // two digits, so 6 and 5 give 6:05.
        QCOMPARE(text, Head("定时开关", "KSLA") + "4:6:05,7:00|8:00,9:30|10:00,11:00|12:15,23:45|");
        power[1].m_bEnabled = 0;
        card.BuildTimedPowerCommand(&text);
        // A disabled slot is left out and the count drops to 3, while the remaining slots keep
        // their order.
        QCOMPARE(text, Head("定时开关", "KSLA") + "3:6:05,7:00|10:00,11:00|12:15,23:45|");

        auto& bright = card.GetBrightSlots();
        // Read from the expected text, the fields are the start hour, end hour, level and enabled
        // flag; this slot follows the default slot 0, in slot order.
        bright[2] = CBrightSlot{18, 22, 9, 1};
        card.BuildTimedBrightnessCommand(&text);
        QCOMPARE(text, Head("定时调亮", "JLIA") + "2:0,23,0|18,22,9|");

        // Nothing enabled: nothing to build, and the caller's text stays.
        for (auto& s : power)
            s.m_bEnabled = 0;
        for (auto& s : bright)
            s.m_bEnabled = 0;
        text = QStringLiteral("kept");
        // Each builder returns -1 when no slot is enabled.
        QCOMPARE(card.BuildTimedPowerCommand(&text), -1);
        QCOMPARE(card.BuildTimedBrightnessCommand(&text), -1);
        QCOMPARE(text, QStringLiteral("kept"));
    }

    // params is the time now plus advance seconds as yyyyMMddhhmmss, then the weekday of that
    // shifted time, Monday 1 to Sunday 7; 23:59:59 on 31 December plus 1 second gives
    // 20270101000000, a Friday, so 5.
    void clockCommand_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("advance");
        QTest::addColumn<QString>("params");
        // 2026-12-11 is a Friday; 2026-12-13 a Sunday.
        QTest::newRow("plain") << QDateTime(QDate(2026, 12, 11), QTime(9, 5, 7)) << 5
                               << "20261211090512"
                                  "5";
        QTest::newRow("next day") << QDateTime(QDate(2026, 12, 11), QTime(23, 59, 30)) << 60
                                  << "20261212000030"
                                     "6";
        QTest::newRow("sunday is 7") << QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)) << 0
                                     << "20261213120000"
                                        "7";
        QTest::newRow("new year") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << 1
                                  << "20270101000000"
                                     "5";
    }
    void clockCommand()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, advance);
        QFETCH(QString, params);
        QString text;
        // The head plus 14 date digits and one weekday digit gives a length of head + 15.
        QCOMPARE(BuildClockCommand(&text, advance, now), int(Head("校时", "ITIM").size() + 15));
        QCOMPARE(text, Head("校时", "ITIM") + params);
        // No buffer gives -1 here too, with the time taken from the default argument.
        QCOMPARE(BuildClockCommand(nullptr, 0), -1);
    }

    void defaultMessage()
    {
        CGsmCard card;
        CGsmPage page(&card);
        QStringList list;
        QVERIFY(page.BuildCommands(&list, 0));
        // The four-character head, ID 000 and the default attribute code 02101000 make 15
        // characters, followed by the default text.
        QCOMPARE(list, QStringList{Head("完整", "E") + "00002101000欢迎使用"});
        // The default text 欢迎使用 is 4 characters, which leaves 15 for the prefix.
        QCOMPARE(list.first().size() - 4, 15); // the prefix is 15 in both sets
    }

    // One character per field: digits for 0 to 9; effect, speed and border go on with a to z for
    // 10 to 35 and A on from 36 (44 gives I); stay goes on with capitals from 10 (33 gives X);
    // colour is written plus one; type 0, 1 and 2 give 0, A and B, and 7 gives 0.
    void attributeCodes_data()
    {
        QTest::addColumn<QList<int>>("fields"); // type effect speed stay colour zone font border
        QTest::addColumn<QString>("code");
        QTest::newRow("defaults") << QList<int>{0, 2, 1, 0, 0, 0, 0, 0} << "02101000";
        QTest::newRow("clock face") << QList<int>{1, 0, 0, 0, 1, 1, 1, 1} << "A0002111";
        QTest::newRow("digital") << QList<int>{2, 9, 9, 9, 2, 3, 3, 9} << "B9993339";
        QTest::newRow("lower letters") << QList<int>{0, 10, 10, 10, 0, 0, 0, 35} << "0aaA100z";
        QTest::newRow("upper ends") << QList<int>{0, 36, 35, 33, 0, 0, 0, 54} << "0AzX100S";
        QTest::newRow("last effect") << QList<int>{7, 44, 0, 0, 0, 0, 0, 36} << "0I00100A";
    }
    void attributeCodes()
    {
        QFETCH(QList<int>, fields);
        QFETCH(QString, code);
        CGsmCard card;
        CGsmPage page(&card);
        page.SetType(fields[0]);
        page.SetEffect(fields[1]);
        page.SetSpeed(fields[2]);
        page.SetStay(fields[3]);
        page.SetColor(fields[4]);
        page.SetZone(fields[5]);
        page.SetFont(fields[6]);
        page.SetBorder(fields[7]);
        QCOMPARE(page.AttributeCode(), code);
    }

    // Each piece holds at most 185 characters, so with its 15-character prefix every command stays
    // within 200.
    void textSplitting_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("firstId");
        QTest::addColumn<QList<int>>("pieces");
        QTest::newRow("185 fits") << 185 << 0 << QList<int>{185};
        QTest::newRow("186 splits") << 186 << 0 << QList<int>{185, 1};
        // 400 characters from ID 398 give pieces numbered 398, 399 and 400: refusedIds rejects 400
        // only as a first ID.
        QTest::newRow("400 from 398") << 400 << 398 << QList<int>{185, 185, 30};
        // Empty content builds no command, yet the call still succeeds.
        QTest::newRow("empty") << 0 << 0 << QList<int>{};
    }
    void textSplitting()
    {
        QFETCH(int, length);
        QFETCH(int, firstId);
        QFETCH(QList<int>, pieces);
        CGsmCard card;
        CGsmPage page(&card);
        QString content;
        for (int i = 0; i < length; ++i)
            content += QChar(u'a' + i % 26);
        page.SetContent(content);
        // The list starts non-empty because BuildCommands appends to it; the new commands are
        // counted from index 1.
        QStringList list{QStringLiteral("earlier")};
        QVERIFY(page.BuildCommands(&list, firstId));
        QCOMPARE(list.size(), 1 + pieces.size());
        QString rebuilt;
        for (int i = 0; i < pieces.size(); ++i)
        {
            const QString& cmd = list[1 + i];
            const QString prefix = Head("完整", "E") + QString::asprintf("%03d", firstId + i);
            QVERIFY2(cmd.startsWith(prefix), qPrintable(cmd));
            QCOMPARE(cmd.size(), 15 + pieces[i]);
            QVERIFY(cmd.size() <= 200);
            // Stripping each 15-character prefix and joining the rest must give the content back
            // unchanged.
            rebuilt += cmd.mid(15);
        }
        QCOMPARE(rebuilt, content);
    }

    void textNeverSplitsACharacterInTwo()
    {
        CGsmCard card;
        CGsmPage page(&card);
        // 184 letters, then a character outside the basic plane (two units).
        const QString content = QString(184, u'x') + QString::fromUcs4(U"\U0001F600") + "y";
        page.SetContent(content);
        QStringList list;
        QVERIFY(page.BuildCommands(&list, 0));
        // 184 plus the two UTF-16 units of the emoji would be 186, one past the 185 limit, so the
        // break comes before the pair and the second piece holds 3 units.
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].mid(15), QString(184, u'x'));
        QCOMPARE(list[1].mid(15), QString::fromUcs4(U"\U0001F600") + "y");
    }

    void clockFaceAndDigitalClock()
    {
        CGsmCard card;
        CGsmPage page(&card);
        page.SetType(1);
        page.SetContent(QString(500, u'z')); // a clock face sends no content
        QStringList list;
        QVERIFY(page.BuildCommands(&list, 7));
        // Type 1 gives attribute A and ID 7 is written 007, with nothing after the attribute code.
        QCOMPARE(list, QStringList{Head("完整", "E") + "007A2101000"});

        page.SetType(2);
        // A digital clock sends its time format as content; 185 characters fit, making the command
        // exactly 200 long.
        page.SetTimeFormat(QString(185, u'%'));
        list.clear();
        QVERIFY(page.BuildCommands(&list, 1));
        QCOMPARE(list.first().size(), 200);
        page.SetTimeFormat(QString(186, u'%')); // too long: the default format instead
        list.clear();
        QVERIFY(page.BuildCommands(&list, 1));
        QCOMPARE(list, QStringList{Head("完整", "E") + "001B2101000%H:%m:%S"});
    }

    void refusedIds()
    {
        CGsmCard card;
        CGsmPage page(&card);
        QStringList list;
        // IDs outside 0 to 399 and a null list are refused, and nothing is appended to the list.
        QVERIFY(!page.BuildCommands(&list, 400));
        QVERIFY(!page.BuildCommands(&list, -1));
        QVERIFY(!page.BuildCommands(nullptr, 0));
        QVERIFY(list.isEmpty());
        QVERIFY(page.BuildCommands(&list, 399));
    }

    // Send and export number each card's messages by the commands already built.
    void idsRunOnAcrossACard()
    {
        CGsmCard card;
        auto add = [&](int length)
        {
            auto* p = new CGsmPage(&card);
            p->SetContent(QString(length, u'q'));
            card.AddPage(p);
        };
        add(400); // three commands
        add(0);   // none
        add(3);
        QStringList list;
        for (CGsmPage* p : card.GetPageList())
            p->BuildCommands(&list, int(list.size()));
        QCOMPARE(list.size(), 4);
        QVERIFY(list[3].startsWith(Head("完整", "E") + "003"));
    }

    // A message's preview is numbered as the send numbers it, from the
    // commands the ticked messages in front of it build now: also in a
    // project where no message was ever previewed.
    void previewIdsFollowTheSend_data()
    {
        // "t<length>" a text, "face" a clock face, "clock" a digital clock;
        // a trailing "-" leaves the message unticked.
        QTest::addColumn<QStringList>("pages");
        // firstIds holds the CountCommandsBefore result per page: an unticked page adds nothing
        // for the pages after it but still gets a number, and a clock face or digital clock adds
        // one command each.
        QTest::addColumn<QList<int>>("firstIds");
        QTest::newRow("long text in front")
            << QStringList{"t400", "t3", "t3"} << QList<int>{0, 3, 4};
        QTest::newRow("unticked in front")
            << QStringList{"t400-", "t3", "t3"} << QList<int>{0, 0, 1};
        QTest::newRow("unticked itself") << QStringList{"t3", "t400-", "t3"} << QList<int>{0, 1, 1};
        QTest::newRow("clocks and empty text")
            << QStringList{"face", "t0", "clock", "t3"} << QList<int>{0, 1, 1, 2};
        // 399 pieces of 185 characters, then two commands from ID 399; the
        // next message would start at 401, which the send leaves out.
        QTest::newRow("past the last ID")
            << QStringList{"t73815", "t370", "t3", "t3"} << QList<int>{0, 399, 401, 401};
    }
    void previewIdsFollowTheSend()
    {
        QFETCH(QStringList, pages);
        QFETCH(QList<int>, firstIds);
        auto* pCard = new CGsmCard;
        m_project.AddCard(pCard);
        for (QString strPage : pages)
        {
            auto* p = new CGsmPage(pCard);
            pCard->AddPage(p);
            // A trailing - unticks the page; the rest of the string picks its type or its text
            // length.
            p->SetChecked(strPage.endsWith(u'-') ? 0 : 1);
            strPage.remove(u'-');
            if (strPage == "face" || strPage == "clock")
                p->SetType(strPage == "face" ? 1 : 2);
            else
                p->SetContent(QString(strPage.mid(1).toInt(), u'q'));
        }
        const QList<CGsmPage*> list = pCard->GetPageList();
        for (int i = 0; i < list.size(); ++i)
            QCOMPARE(pCard->CountCommandsBefore(list[i]), firstIds[i]);

        // The commands the send and the export build for the card.
        // The block's lines after its header.
        const QStringList sent = CardExportBlock(pCard, false, nullptr)
                                     .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                                     .mid(1);
        // sent holds one line per command, so a command with ID n sits at index n; each ticked
        // page's preview must match the lines from its first ID on.
        for (int i = 0; i < list.size(); ++i)
        {
            const QStringList preview = list[i]->RefreshCommands(true);
            // A page whose first ID would pass the limit previews nothing, just as the send leaves
            // it out.
            if (firstIds[i] > CGsmPage::kMaxFirstId)
            {
                QVERIFY(preview.isEmpty());
                continue;
            }
            if (!preview.isEmpty())
                QVERIFY(preview.first().startsWith(Head("完整", "E") +
                                                   QString::asprintf("%03d", firstIds[i])));
            if (list[i]->IsChecked())
                QCOMPARE(sent.mid(firstIds[i], preview.size()), preview);
        }

        // A message of another card, or none, counts nothing here.
        CGsmCard other;
        // A page whose card is another one is not found in this card's list, so it counts as 0,
        // the same as null.
        CGsmPage stranger(&other);
        QCOMPARE(pCard->CountCommandsBefore(&stranger), 0);
        QCOMPARE(pCard->CountCommandsBefore(nullptr), 0);
    }
};

QTEST_GUILESS_MAIN(TestCommands)
#include "tst_commands.moc"

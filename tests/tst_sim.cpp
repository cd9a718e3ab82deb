// kx-test: one command set
// The card simulator as a program talks to it: its reading of the reply
// codes, both command sets in both encodings, the DTU, fault injection, the
// log and the state it writes.
#include "CardCommands.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxCodePage.h"
#include "KxDtuSetup.h"
#include "tst_sim_process.h"

#include <QImage>
#include <QJsonArray>
#include <QtTest>

namespace
{
// Builds the raw bytes of one frame. With bWide set they are UTF-16LE; otherwise they are the
// narrow code page that the simulator's log calls GBK. Every command in these tests is sent
// through this helper.
QByteArray Encode(const QString& strText, bool bWide)
{
    return bWide ? KxToUtf16Le(strText) : KxToAnsi(strText);
}
} // namespace

// Each test starts its own simulator through CSimProcess, so no card state, log line or state file
// carries over from one test function or data row to the next.
class TestSim : public QObject
{
    Q_OBJECT

private slots:
    // Each row goes to a fresh card with the default 64 x 32 screen. The before commands are sent
    // first, and each must be answered E:000. Across the rows, E:010 marks a frame of the wrong
    // length, E:005 marks a character or layout the field cannot hold, and E:004 marks a value
    // outside its range.
    void replyRules_data()
    {
        QTest::addColumn<QStringList>("before"); // accepted commands first
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QByteArray>("reply");
        const QStringList none;
        // This is a 128 x 64 screen command in the CN set. It is one row on its own, and it also
        // serves as the setup that lets the 128-wide time layout pass.
        const QString big = QStringLiteral("朔禾屏参0128x064,101000");
        auto row = [&](const char* pszName, const QStringList& before, const QString& text,
                       bool bWide, const QByteArray& reply)
        { QTest::newRow(pszName) << before << text << bWide << reply; };

        // Text without a known header gets no reply at all, and Exchange returns that as an empty
        // array.
        row("no header: silence", none, QStringLiteral("hello"), false, QByteArray());
        row("unknown CN keyword", none, QStringLiteral("朔禾乱码"), false, "E:002");
        row("unknown EN keyword", none, QStringLiteral("*#1ZZZZ"), true, "E:002");
        // After the comma, the first digit is the colour type, the fourth and fifth digits are the
        // scan code, and the sixth is the row order, as stateFile reads them back. Here they are
        // 1, 00 and 0.
        row("screen", none, big, true, "E:000");
        // The width has three digits instead of four, so the frame is one character short and the
        // reply is the length code.
        row("screen, short", none, QStringLiteral("*#1LSET128x064,101000"), false, "E:010");
        row("screen, letter", none, QStringLiteral("*#1LSET0a28x064,101000"), false, "E:005");
        // Colour type 4 is out of range, while stateFile shows that colour type 3 is accepted.
        row("screen, colour 4", none, QStringLiteral("*#1LSET0128x064,401000"), false, "E:004");
        // The scan code 99 comes from the fourth and fifth digits of 101990.
        row("screen, scan 99", none, QStringLiteral("朔禾屏参0128x064,101990"), false, "E:004");
        row("screen, too wide", none, QStringLiteral("*#1LSET2000x032,101000"), false, "E:007");
        row("screen, too high", none, QStringLiteral("*#1LSET0064x200,101000"), false, "E:008");
        // 1600 x 128 is 204,800 points. It draws E:009 rather than the width code E:007 that 2000
        // wide draws, or the height code E:008 that 200 high draws.
        row("screen, too many points", none, QStringLiteral("朔禾屏参1600x128,101000"), false,
            "E:009");
        // Two 32 x 32 zones side by side exactly cover the default 64 x 32 screen.
        row("zones", none, QStringLiteral("朔禾分区2:0,0,32,32|32,0,32,32|"), true, "E:000");
        row("zone under 16", none, QStringLiteral("*#1MZON1:0,0,8,16|"), false, "E:020");
        // An x of 48 plus a width of 32 reaches 80, which is past the default width of 64.
        row("zone off the screen", none, QStringLiteral("朔禾分区1:48,0,32,32|"), false, "E:020");
        // The second zone starts at x 16, inside the first zone's range of 0 to 32, so the overlap
        // code E:021 comes back instead of E:020.
        row("zones overlap", none, QStringLiteral("朔禾分区2:0,0,32,32|16,0,32,32|"), false,
            "E:021");
        // A count of 5 draws E:004 even though only one entry follows. On the next row, a count of
        // 2 with one entry draws E:005.
        row("five zones", none, QStringLiteral("*#1MZON5:0,0,16,16|"), false, "E:004");
        row("zone count and entries differ", none, QStringLiteral("*#1MZON2:0,0,32,32|"), false,
            "E:005");
        row("clock-face layout", none, QStringLiteral("朔禾表盘分区"), false, "E:000");
        // On the default 64-wide screen the time layout is refused with E:006. The next row makes
        // it valid by setting the 128 x 64 screen first.
        row("time layout, 64 wide", none, QStringLiteral("*#1NZAB"), false, "E:006");
        row("time layout, 128 wide", {big}, QStringLiteral("朔禾时间分区"), true, "E:000");
        // The reset-all keyword takes no parameters, so one extra digit is a length error.
        row("reset all with parameters", none, QStringLiteral("朔禾复位1"), false, "E:010");
        // Option 1 is followed by numbers that each end with a bar; one of them has +86 in front.
        row("bind", none, QStringLiteral("朔禾绑定1+8613800000000|13900000000|"), false, "E:000");
        row("bind option 2", none, QStringLiteral("*#1SBDP2138|"), false, "E:004");
        row("bind letters", none, QStringLiteral("*#1SBDP1abc|"), false, "E:005");
        row("bind nine numbers", none, QStringLiteral("*#1SBDP11|2|3|4|5|6|7|8|9|"), false,
            "E:004");
        // The delete number 400 is out of range, and on the next row a one-digit number is a
        // length error.
        row("delete 400", none, QStringLiteral("朔禾删除400"), false, "E:004");
        row("delete, 1 digit", none, QStringLiteral("*#1GDEL5"), false, "E:010");
        // The clock frame has fifteen digits, starting with the year 2024. Digits five and six are
        // the month, which the next row sets to 13.
        row("clock", none, QStringLiteral("朔禾校时202401021304052"), false, "E:000");
        row("clock, month 13", none, QStringLiteral("*#1ITIM202413021304052"), false, "E:004");
        // Brightness takes one character. A passes, G is out of range, and the two characters of
        // 10 make a length error.
        row("brightness A", none, QStringLiteral("*#1JLITA"), false, "E:000");
        row("brightness G", none, QStringLiteral("朔禾亮度G"), false, "E:004");
        row("brightness 10", none, QStringLiteral("朔禾亮度10"), false, "E:010");
        row("power 002", none, QStringLiteral("*#1KSLP002"), false, "E:004");
        // Each timed entry ends with a bar. An hour of 24 or a minute of 60 is out of range, and
        // an entry missing its minutes is a layout error, E:005.
        row("timed brightness, hour 24", none, QStringLiteral("朔禾定时调亮1:0,24,0|"), false,
            "E:004");
        row("timed power, minute 60", none, QStringLiteral("*#1KSLA1:0:60,23:59|"), false, "E:004");
        row("timed power, no minutes", none, QStringLiteral("*#1KSLA1:0,23|"), false, "E:005");
        row("echo 1 4", none, QStringLiteral("朔禾回显14"), false, "E:004");
        // Message 001 is refused with E:110 until message 000 exists. The next row sends 000 first
        // in the EN set, then sends 001 in the CN set and in the wide encoding.
        row("message 001 without 000", none, QStringLiteral("*#1E00102101000Hi"), false, "E:110");
        row("message 001 after 000", {QStringLiteral("*#1E00002101000Hi")},
            QStringLiteral("朔禾完整00102101000欢迎"), true, "E:000");
        // A message frame is a three-digit ID, one type character, seven parameter digits whose
        // fourth digit is the colour, and then the body. Type 0 is accepted here, A and B are
        // accepted in stateFile, and C is refused.
        row("message colour 4", none, QStringLiteral("*#1E00002104000Hi"), false, "E:004");
        row("message type C", none, QStringLiteral("*#1E000C2101000Hi"), false, "E:004");
        // The 15-character header plus 186 characters makes 201, one over 200, so the reply is
        // E:010.
        row("message over 200", none, QStringLiteral("*#1E00002101000") + QString(186, u'x'), false,
            "E:010");
        row("message ID with a letter", none, QStringLiteral("*#1E0a002101000Hi"), false, "E:005");
    }
    // Every row runs on its own simulator, so the before commands only reach that row's card. They
    // are always sent narrow, whatever the row's encoding.
    void replyRules()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, text);
        QFETCH(bool, wide);
        QFETCH(QByteArray, reply);
        CSimProcess sim;
        QVERIFY(sim.Start());
        QVERIFY(sim.OpenLine());
        for (const QString& strBefore : before)
            QCOMPARE(sim.Exchange(Encode(strBefore, false)), QByteArray("E:000"));
        QCOMPARE(sim.Exchange(Encode(text, wide)), reply);
    }

    // The same list of built commands is sent once per encoding.
    void programCommandsAreAccepted_data()
    {
        QTest::addColumn<bool>("wide");
        QTest::newRow("GBK") << false;
        QTest::newRow("UTF-16LE") << true;
    }
    void programCommandsAreAccepted()
    {
        // Everything this build sends for a new card and the panels' defaults.
        QFETCH(bool, wide);
        CGsmCard card;
        card.SetBindPhones(QStringLiteral("13800000000|"));
        QStringList commands;
        QString cmd;
        // Each builder returns the length of the command it wrote. Only a positive length adds cmd
        // to the list, so a builder that writes nothing is neither sent nor counted.
        auto take = [&](int nLength)
        {
            if (nLength > 0)
                commands.append(cmd);
        };
        take(BuildVersionCommand(&cmd));
        take(card.BuildScreenCommand(&cmd));
        take(card.BuildZoneCommand(&cmd));
        take(card.BuildBindCommand(&cmd, 1));
        take(card.BuildBindCommand(&cmd, 0));
        take(card.BuildTimedBrightnessCommand(&cmd));
        take(card.BuildTimedPowerCommand(&cmd));
        take(BuildClockCommand(&cmd, 5));
        take(BuildBrightnessCommand(&cmd, 10));
        take(BuildPowerCommand(&cmd, 0));
        take(BuildPowerCommand(&cmd, 1));
        take(BuildEchoCommand(&cmd, 1, 3));
        take(BuildClockZoneCommand(&cmd));
        take(BuildResetZoneCommand(&cmd));
        take(BuildDeleteCommand(&cmd, 5));
        take(BuildDeleteCommand(&cmd, -1));
        CGsmPage text(&card);
        text.SetContent(QString(190, u'字')); // two commands, 000 and 001
        // The pages append their commands straight to the list, so they bypass take.
        text.BuildCommands(&commands, 0);
        CGsmPage clock(&card);
        clock.SetType(2);
        clock.SetTimeFormat(QStringLiteral("%H:%m:%S"));
        clock.BuildCommands(&commands, 2);
        take(BuildResetAllCommand(&cmd));

        CSimProcess sim;
        QVERIFY(sim.Start());
        QVERIFY(sim.OpenLine());
        for (const QString& strCmd : std::as_const(commands))
        {
            const QByteArray reply = sim.Exchange(Encode(strCmd, wide));
            // The version query answers with VER:VI-DAR, and every other command must answer
            // E:000. A failure prints the command and the reply it got.
            QVERIFY2(reply == "E:000" || reply.startsWith("VER:VI-DAR"),
                     qPrintable(strCmd + QStringLiteral(" -> ") + QString::fromLatin1(reply)));
        }
        // The state's accepted count must equal the number of commands sent, so every built
        // command was counted as accepted.
        QCOMPARE(sim.State().value(QStringLiteral("accepted")).toInt(), commands.size());
    }

    void stateFile()
    {
        CSimProcess sim;
        QVERIFY(sim.Start());
        QVERIFY(sim.OpenLine());
        // The screen command comes first because the zones, 96 + 64 = 160 wide, only fit the 160 x
        // 32 screen; on the default 64-wide screen they would draw E:020. Message 000 comes before
        // 001 because 001 needs it.
        const QStringList commands{QStringLiteral("朔禾屏参0160x032,311412"),
                                   QStringLiteral("朔禾分区2:0,0,96,32|96,0,64,32|"),
                                   QStringLiteral("朔禾完整000A2101100"),
                                   QStringLiteral("*#1E001B2101000%H:%m"),
                                   QStringLiteral("朔禾关机"),
                                   QStringLiteral("朔禾绑定1138|139|")};
        for (const QString& strCmd : commands)
            QCOMPARE(sim.Exchange(Encode(strCmd, true)), QByteArray("E:000"));
        const QJsonObject state = sim.State();
        const QJsonObject screen = state.value(QStringLiteral("screen")).toObject();
        QCOMPARE(screen.value(QStringLiteral("width")).toInt(), 160);
        // The parameters 311412 give colour type 3, scan code 41 from the fourth and fifth digits,
        // and row order 2 from the last digit.
        QCOMPARE(screen.value(QStringLiteral("colorType")).toInt(), 3);
        QCOMPARE(screen.value(QStringLiteral("scanCode")).toInt(), 41);
        QCOMPARE(screen.value(QStringLiteral("rowOrder")).toInt(), 2);
        const QJsonArray zones = state.value(QStringLiteral("zones")).toArray();
        QCOMPARE(zones.size(), 2);
        QCOMPARE(zones[1].toObject().value(QStringLiteral("x")).toInt(), 96);
        const QJsonObject messages = state.value(QStringLiteral("messages")).toObject();
        // QJsonObject keeps its keys sorted, so this order does not depend on the order in which
        // the messages were sent.
        QCOMPARE(messages.keys(), (QStringList{QStringLiteral("000"), QStringLiteral("001")}));
        QCOMPARE(messages.value(QStringLiteral("000"))
                     .toObject()
                     .value(QStringLiteral("type"))
                     .toString(),
                 QStringLiteral("A"));
        QCOMPARE(messages.value(QStringLiteral("001"))
                     .toObject()
                     .value(QStringLiteral("body"))
                     .toString(),
                 QStringLiteral("%H:%m"));
        // The fifth command leaves the power off.
        QCOMPARE(state.value(QStringLiteral("power")).toString(), QStringLiteral("off"));
        // 1138|139| is option 1 followed by two numbers.
        QCOMPARE(state.value(QStringLiteral("bound")).toArray().size(), 2);
        // The state reports CN and UTF-16LE after the last command, which was in the CN set and,
        // like all six, was sent wide.
        QCOMPARE(state.value(QStringLiteral("commandSet")).toString(), QStringLiteral("CN"));
        QCOMPARE(state.value(QStringLiteral("lastEncoding")).toString(),
                 QStringLiteral("UTF-16LE"));
    }

    // With --dtu, frames are answered only after a setup entry, and only when they start with one
    // of the --numbers values followed by a comma.
    void dtu()
    {
        CSimProcess sim;
        QVERIFY(sim.Start(
            {QStringLiteral("--dtu"), QStringLiteral("--numbers"), QStringLiteral("138|+86139")}));
        QVERIFY(sim.OpenLine());
        const QByteArray setup = KxDtuSetupText();
        // The setup text is answered OK both narrow after four zero bytes and as UTF-16LE after
        // eight zero bytes.
        QCOMPARE(sim.Exchange(QByteArray(4, '\0') + setup), QByteArray("OK"));
        QCOMPARE(sim.Exchange(QByteArray(8, '\0') + KxToUtf16Le(QString::fromLatin1(setup))),
                 QByteArray("OK"));
        // Both listed numbers are answered, one sent wide and one sent narrow.
        QVERIFY(sim.Exchange(Encode(QStringLiteral("138,*#1FVER"), true)).startsWith("VER:VI-DAR"));
        QCOMPARE(sim.Exchange(Encode(QStringLiteral("+86139,朔禾亮度3"), false)),
                 QByteArray("E:000"));
        // An unlisted number, an empty number or no number at all gets no answer.
        QCOMPARE(sim.Exchange(Encode(QStringLiteral("140,朔禾亮度3"), false)), QByteArray());
        QCOMPARE(sim.Exchange(Encode(QStringLiteral(",朔禾亮度3"), false)), QByteArray());
        QCOMPARE(sim.Exchange(Encode(QStringLiteral("朔禾亮度3"), false)), QByteArray());
        // lastNumber is empty after the final frame, which carried no number.
        QCOMPARE(sim.State().value(QStringLiteral("lastNumber")).toString(), QString());
        QCOMPARE(sim.State().value(QStringLiteral("brightness")).toInt(), 3);

        // A card alone does not know the setup entry.
        CSimProcess card;
        QVERIFY(card.Start());
        QVERIFY(card.OpenLine());
        // A simulator started without --dtu gives no answer to the same setup frame.
        QCOMPARE(card.Exchange(QByteArray(4, '\0') + setup), QByteArray());
    }

    void faults()
    {
        CSimProcess sim;
        // Each --fail N=reply replaces the answer to the Nth frame. Here frame 2 gets E:002, frame
        // 3 gets nothing, and frame 4 gets E:000 with an escaped \r\n, which reaches the line as
        // real CR and LF bytes.
        QVERIFY(sim.Start({QStringLiteral("--fail"), QStringLiteral("2=E:002"),
                           QStringLiteral("--fail"), QStringLiteral("3="), QStringLiteral("--fail"),
                           QStringLiteral("4=E:000\\r\\n"), QStringLiteral("--delay"),
                           QStringLiteral("200")}));
        QVERIFY(sim.OpenLine());
        const QByteArray bright = Encode(QStringLiteral("朔禾亮度3"), false);
        QCOMPARE(sim.Exchange(bright), QByteArray("E:000"));
        QCOMPARE(sim.Exchange(Encode(QStringLiteral("朔禾亮度4"), false)), QByteArray("E:002"));
        // A forced error answer leaves the state as it was, so the brightness stays at 3 from the
        // first frame.
        QCOMPARE(sim.State().value(QStringLiteral("brightness")).toInt(), 3); // not carried out
        QCOMPARE(sim.Exchange(bright), QByteArray());
        QCOMPARE(sim.Exchange(bright), QByteArray("E:000\r\n"));
        const QStringList log = sim.LogLines();
        // The log has one line per frame, including the frame that got no answer.
        QCOMPARE(log.size(), 4);
        // A log line holds the frame number, its length and its bytes in hex, then the encoding
        // and text the simulator read, then the answer.
        QVERIFY2(log[0].contains(QStringLiteral(
                     "#1 9 bytes: cb b7 ba cc c1 c1 b6 c8 33 | GBK 朔禾亮度3 -> E:000")),
                 qPrintable(log[0]));
        // The log writes the CR and LF escaped, while the line itself carried the real bytes.
        QVERIFY(log[3].contains(QStringLiteral("-> E:000\\r\\n")));
    }

    void forcedReplies_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("brightness");
        // The default brightness is 15. Only a forced reply that is not an error code carries out
        // the command and sets 4.
        QTest::newRow("an error leaves the state")
            << QStringList{QStringLiteral("--reply"), QStringLiteral("E:007")}
            << QByteArray("E:007") << 15;
        QTest::newRow("a success carries it out")
            << QStringList{QStringLiteral("--reply"), QStringLiteral("ok")} << QByteArray("ok")
            << 4;
        QTest::newRow("silent") << QStringList{QStringLiteral("--silent")} << QByteArray() << 15;
    }
    void forcedReplies()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, reply);
        QFETCH(int, brightness);
        CSimProcess sim;
        QVERIFY(sim.Start(options));
        QVERIFY(sim.OpenLine());
        const QByteArray version = sim.Exchange(Encode(QStringLiteral("*#1FVER"), false));
        // Under --reply the version query is still answered normally; only --silent stops that
        // answer.
        QCOMPARE(version.startsWith("VER:VI-DAR"), !options.contains(QStringLiteral("--silent")));
        QCOMPARE(sim.Exchange(Encode(QStringLiteral("*#1JLIT4"), false)), reply);
        QCOMPARE(sim.State().value(QStringLiteral("brightness")).toInt(), brightness);
    }

    // The sign's picture follows what the card holds: its screen size, the
    // message of each zone, black while switched off.
    void renderFollowsTheCard()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("sign.png"));
        CSimProcess sim;
        QVERIFY(sim.Start({QStringLiteral("--render"), picture, QStringLiteral("--render-scale"),
                           QStringLiteral("2")}));
        QVERIFY(sim.OpenLine());
        // A pixel counts as lit when its red or green channel is above 200, and a dark sign has no
        // such pixel.
        auto lit = [&]()
        {
            const QImage image(picture);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                {
                    const QRgb c = image.pixel(x, y);
                    if (qRed(c) > 200 || qGreen(c) > 200)
                        return true;
                }
            return false;
        };
        // The picture is written just after the answer.
        auto soon = [](const std::function<bool()>& fn)
        {
            // Polls every 10 ms for up to 5 s, then returns the last result of fn, so a slow write
            // fails the check only after the timeout.
            QElapsedTimer timer;
            timer.start();
            while (!fn() && timer.elapsed() < 5000)
                QThread::msleep(10);
            return fn();
        };
        // At render scale 2, the new card's 64 x 32 screen becomes a 128 x 64 picture.
        QCOMPARE(QImage(picture).size(), QSize(128, 64)); // a new card: 64 x 32, dark
        QVERIFY(!lit());
        for (const char* psz : {"朔禾屏参0096x016,201000", "*#1E00001101000Hi"})
            QCOMPARE(sim.Exchange(Encode(QString::fromUtf8(psz), false)), QByteArray("E:000"));
        // The 96 x 16 screen gives a 192 x 32 picture at scale 2, and the message makes it lit.
        QVERIFY(soon([&] { return QImage(picture).size() == QSize(192, 32) && lit(); }));
        QCOMPARE(sim.Exchange(Encode(QStringLiteral("朔禾关机"), false)), QByteArray("E:000"));
        QVERIFY(soon([&] { return !lit(); }));
    }

    void linkAndHelp()
    {
        CSimProcess sim;
        // With --card-type 1 the version reply names VI-DAD-A21.
        QVERIFY(sim.Start({QStringLiteral("--card-type"), QStringLiteral("1")}));
        // The --link path is a symbolic link to the device path the simulator printed at start-up.
        QCOMPARE(QFileInfo(sim.LinkPath()).symLinkTarget(), sim.Device());
        QVERIFY(sim.OpenLine());
        QCOMPARE(sim.Exchange(Encode(QStringLiteral("朔禾版本"), false)),
                 QByteArray("VER:VI-DAR VI-DAD-A21 V5.5"));
        sim.Stop();
        // Stop terminates the simulator, which removes its link and exits normally.
        QVERIFY(!QFileInfo::exists(sim.LinkPath())); // the link goes with the simulator
        QCOMPARE(sim.Process().exitStatus(), QProcess::NormalExit);

        QProcess help;
        help.start(QStringLiteral(KX_BIN_DIR "/kxgsm-sim"), {QStringLiteral("--help")});
        QVERIFY(help.waitForFinished(10000));
        const QString text = QString::fromUtf8(help.readAllStandardOutput());
        // The --help text must name these reply codes and options.
        for (const char* psz :
             {"E:021", "E:110", "--fail", "--state", "--link", "--dtu", "--render"})
            QVERIFY2(text.contains(QLatin1String(psz)), psz);

        QProcess bad;
        bad.start(QStringLiteral(KX_BIN_DIR "/kxgsm-sim"),
                  {QStringLiteral("--fail"), QStringLiteral("x")});
        QVERIFY(bad.waitForFinished(10000));
        // A malformed --fail value makes the simulator exit with code 2.
        QCOMPARE(bad.exitCode(), 2);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestSim)
#include "tst_sim.moc"

// The device link on a scripted port with virtual time: probe and command
// bytes, waits and time-outs, the reply table, the port search and the
// settings that steer it.
#include "CardCommands.h"
#include "KxCodePage.h"
#include "KxDtuSetup.h"
#include "KxIO.h"
#include "KxLinkSettings.h"
#include "KxLinkText.h"
#include "KxPortList.h"
#include "KxSerialPort.h"
#include "KxTrace.h"
#include "Settings.h"
#include "tst_command_set.h"
#include "tst_link_fake.h"

#include <QTemporaryDir>
#include <QtTest>

namespace
{
// The expected probe bytes depend on which command set the build uses; the wide form has two bytes
// for each UTF-16 unit, so it is about twice as long as the ANSI form.
const char* const kQueryAnsi = kEnglishSet ? "2a233146564552" : "cbb7baccb0e6b1be";
const char* const kQueryWide = kEnglishSet ? "2a00230031004600560045005200" : "1467be7948722c67";

// Global because a Qt message handler is a plain function with no context to carry a list; tests
// clear it before each capture.
QStringList g_traces;

// Keeps only messages of the "kx.link" category and drops all others, so only the link's own
// traces are collected. A null category is checked first, so it never reaches qstrcmp.
void CaptureTrace(QtMsgType, const QMessageLogContext& context, const QString& strMsg)
{
    if (context.category && qstrcmp(context.category, "kx.link") == 0)
        g_traces.append(strMsg);
}

// Turns a hex literal into raw bytes so expected port traffic can be written compactly.
QByteArray Hex(const char* psz)
{
    return QByteArray::fromHex(psz);
}
} // namespace

// Each test runs against a fresh fake world whose devices, port list and virtual clock stand in
// for real ports. Tests that need the real environment reset m_pScope themselves.
class TestLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<CFakeWorld> m_pWorld;
    // While this scope object lives, every link call uses the fake world's environment. Destroying
    // it restores the environment that was current before.
    std::unique_ptr<CKxLinkEnv::CUse> m_pScope;

    // Dereferences without a check, so it is only valid between init and cleanup.
    CFakeWorld& World() { return *m_pWorld; }

    // A link with its port open on a device at "A" in the given mode; the
    // record of the probe is cleared.
    std::shared_ptr<CFakeDevice> OpenOn(CKxIO& link, int nMode, const QByteArray& reply = "E:000")
    {
        auto pDev = World().Add(QStringLiteral("A"));
        // Modes 1 and 3 talk to a DTU and 0 and 2 to a card, so each gets the scripted answers of
        // its own kind, with reply as the answer to commands.
        pDev->fnAnswer = (nMode == 1 || nMode == 3) ? DtuAnswers(reply) : CardAnswers(reply);
        World().m_lstPorts = {QStringLiteral("A")};
        // A failed open returns nullptr, so callers that QVERIFY the result stop there.
        if (!link.OpenPort(nMode))
            return nullptr;
        // Probe traffic is wiped so that later comparisons see only the command. For example,
        // commandBytes expects readSizes to be {127} rather than the probe's reads. nPurges and
        // nConfigures are kept.
        pDev->writes.clear();
        pDev->writeTimes.clear();
        pDev->readSizes.clear();
        World().m_clock.m_lstSleeps.clear();
        return pDev;
    }

private slots:
    // A new world for every test means that devices, the clock and recorded sleeps never carry
    // over. A reply time of 1500 ms is the baseline that single tests override.
    void init()
    {
        m_pWorld = std::make_unique<CFakeWorld>();
        CKxLinkEnv env = FakeWorldEnv(m_pWorld.get());
        env.nReplyTimeMs = 1500;
        m_pScope = std::make_unique<CKxLinkEnv::CUse>(std::move(env));
    }
    void cleanup()
    {
        // The scope goes first because the installed environment holds a raw pointer to the world.
        // Destroying the world first would leave that pointer dangling while the environment is
        // still current.
        m_pScope.reset();
        m_pWorld.reset();
    }

    // Each row gives the exact bytes the probe writes and the size of its read. Card modes send
    // the version query and read 48 bytes; DTU modes send the setup text after zero bytes and read
    // 32.
    void probeBytes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("readSize");
        const QByteArray setup = KxDtuSetupText();
        QTest::newRow("mode 0 version query, ANSI") << 0 << Hex(kQueryAnsi) << 48;
        QTest::newRow("mode 2 version query, UTF-16LE") << 2 << Hex(kQueryWide) << 48;
        // The setup text is 16 bytes, checked at the end of probeBytes, so 4 zero bytes plus 16
        // gives 20. In mode 3, 8 zero bytes plus 16 units of two bytes each gives 40.
        QTest::newRow("mode 1 setup entry, 20 bytes") << 1 << QByteArray(4, '\0') + setup << 32;
        QTest::newRow("mode 3 setup entry, 40 bytes")
            << 3 << QByteArray(8, '\0') + KxToUtf16Le(QString::fromLatin1(setup)) << 32;
    }
    void probeBytes()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, bytes);
        QFETCH(int, readSize);
        auto pDev = World().Add(QStringLiteral("A"));
        pDev->fnAnswer = (mode == 1 || mode == 3) ? DtuAnswers() : CardAnswers();
        World().m_lstPorts = {QStringLiteral("A")};

        CKxIO link(KxVersionQuery());
        QVERIFY(link.OpenPort(mode));
        QVERIFY(link.IsOpen());
        QCOMPARE(pDev->writes, QList<QByteArray>{bytes});
        QCOMPARE(pDev->nConfigures, 1);
        QCOMPARE(pDev->nPurges, 1);
        // A single 1000 ms wait separates the probe's write from its read.
        QCOMPARE(World().m_clock.m_lstSleeps, QList<int>{1000});
        // The probe's read, then one that finds the line quiet.
        QCOMPARE(pDev->readSizes, (QList<qint64>{readSize, 31}));
        QCOMPARE(link.GetPort(), QStringLiteral("A"));
        QCOMPARE(link.GetReply(), QString()); // probes decode nothing
        link.Close();
        QVERIFY(!link.IsOpen());
        QCOMPARE(pDev->nCloses, 1);
        link.Close(); // safe on a closed link
        // This pins the setup text length on which the 20- and 40-byte rows depend.
        QCOMPARE(KxDtuSetupText().size(), 16);
    }

    // The card probe looks for "VER:VI-DAR" anywhere in what it reads, and the DTU probe looks for
    // "OK" in either encoding. The matching is case-sensitive and stops at the first zero byte.
    void probeAnswers_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("found");
        QTest::newRow("version reply") << 0 << QByteArray("VER:VI-DAR VI-DAD-A21 V2.3") << true;
        QTest::newRow("version inside other text") << 2 << QByteArray("\r\nxxVER:VI-DAR") << true;
        QTest::newRow("other card maker") << 0 << QByteArray("VER:VI-DAD") << false;
        // The answer is taken as text, which ends at the zero byte, so only "E" is seen.
        QTest::newRow("zero byte before it") << 0 << QByteArray("E\0VER:VI-DAR", 12) << false;
        // Forty dots plus ten marker bytes make 50 bytes. The probe reads 48, so the marker is cut
        // off.
        QTest::newRow("beyond the 48 bytes read")
            << 0 << QByteArray(40, '.') + "VER:VI-DAR" << false;
        QTest::newRow("DTU OK with line ends") << 1 << QByteArray("\r\nOK\r\n") << true;
        QTest::newRow("DTU OK in UTF-16LE") << 3 << QByteArray("O\0K\0", 4) << true;
        QTest::newRow("DTU ok lower case") << 1 << QByteArray("ok") << false;
        QTest::newRow("DTU silent") << 3 << QByteArray() << false;
        QTest::newRow("card silent") << 0 << QByteArray() << false;
    }
    void probeAnswers()
    {
        QFETCH(int, mode);
        QFETCH(QByteArray, answer);
        QFETCH(bool, found);
        auto pDev = World().Add(QStringLiteral("A"));
        // The answer comes 900 ms after the write, inside the 1000 ms wait, so it is already
        // waiting when the probe reads.
        pDev->answers = {CFakeAnswer{answer, 900}};
        World().m_lstPorts = {QStringLiteral("A")};
        CKxIO link(KxVersionQuery());
        QCOMPARE(link.OpenPort(mode), found);
        QCOMPARE(link.IsOpen(), found);
        if (!found)
        {
            // It opened, so the search ends in a failed exchange, not in "no device".
            QCOMPARE(link.GetResultId(), 42030);
            // Every time the search opened the port, it closed it again.
            QCOMPARE(pDev->nCloses, pDev->nOpens);
        }
    }

    // Each failure of the probe's write or read makes the search end with 42030, and no port is
    // left open.
    void probeWriteFailures_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<int>("shortBy");
        QTest::addColumn<bool>("readFails");
        QTest::newRow("write fails") << true << 0 << false;
        QTest::newRow("short write") << false << 1 << false;
        QTest::newRow("read fails") << false << 0 << true;
    }
    void probeWriteFailures()
    {
        QFETCH(bool, fails);
        QFETCH(int, shortBy);
        QFETCH(bool, readFails);
        auto pDev = World().Add(QStringLiteral("A"));
        pDev->fnAnswer = CardAnswers();
        pDev->bWriteFails = fails;
        pDev->nShortWrite = shortBy;
        pDev->bReadFails = readFails;
        World().m_lstPorts = {QStringLiteral("A")};
        CKxIO link(KxVersionQuery());
        QVERIFY(!link.OpenPort(0));
        QCOMPARE(link.GetResultId(), 42030);
        QVERIFY(!link.IsOpen());
    }

    // Port A is listed but never added, so opening it fails. B exists but has no answer function,
    // so it stays silent.
    void searchRemembersThePort()
    {
        // A is missing, B stays silent, C is the card.
        auto pB = World().Add(QStringLiteral("B"));
        auto pC = World().Add(QStringLiteral("C"));
        pC->fnAnswer = CardAnswers();
        World().m_lstPorts = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

        CKxIO link(KxVersionQuery());
        QCOMPARE(link.GetPort(), QString()); // a new link remembers nothing
        QVERIFY(link.OpenPort(0));
        QCOMPARE(link.GetPort(), QStringLiteral("C"));
        QCOMPARE(link.GetPortList(), World().m_lstPorts);
        QCOMPARE(pB->writes.size(), 1); // probed, closed, skipped
        QCOMPARE(pB->nCloses, 1);
        QCOMPARE(pC->writes.size(), 1);
        link.Close();

        // The next action goes straight to C.
        QVERIFY(link.OpenPort(0));
        // B is untouched because the remembered port C is tried before the list.
        QCOMPARE(pB->writes.size(), 1);
        QCOMPARE(pC->writes.size(), 2);
        link.Close();

        // The card moved to B: C fails its probe and is tried again in the list.
        pC->fnAnswer = nullptr;
        pB->fnAnswer = CardAnswers();
        QVERIFY(link.OpenPort(0));
        QCOMPARE(link.GetPort(), QStringLiteral("B"));
        // C gets only one extra probe, as the remembered port. The list search finds the card at B
        // and stops before reaching C again.
        QCOMPARE(pC->writes.size(), 3);
        link.Close();

        // B is unplugged and C answers again: the remembered port no longer
        // opens, the search finds C.
        World().m_devices.remove(QStringLiteral("B"));
        pC->fnAnswer = CardAnswers();
        QVERIFY(link.OpenPort(0));
        QCOMPARE(link.GetPort(), QStringLiteral("C"));
    }

    // When no listed port opens, the text starts with a fixed line. It then holds either a
    // no-ports line or one "port: reason" line per port, in list order.
    void noDevice_data()
    {
        QTest::addColumn<QStringList>("ports");
        QTest::addColumn<QString>("text");
        QTest::newRow("no port listed")
            << QStringList() << QStringLiteral("未能在串口出找到通信设备!\r\n没有可用的串口。");
        QTest::newRow("ports that do not open")
            << QStringList{QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0")}
            << QStringLiteral("未能在串口出找到通信设备!\r\n/dev/ttyS0: absent\r\n/dev/ttyUSB0: "
                              "no access");
    }
    void noDevice()
    {
        QFETCH(QStringList, ports);
        QFETCH(QString, text);
        // /dev/ttyUSB0 exists but refuses to open with "no access". /dev/ttyS0 is removed, so the
        // fake reports it as "absent".
        World().Add(QStringLiteral("/dev/ttyUSB0"))->strOpenError = QStringLiteral("no access");
        World().m_devices.remove(QStringLiteral("/dev/ttyS0"));
        World().m_lstPorts = ports;
        CKxIO link(KxVersionQuery());
        QVERIFY(!link.OpenPort(1));
        QCOMPARE(link.GetResultId(), 42031);
        QCOMPARE(link.GetResultText(), text);
        QCOMPARE(World().TotalWrites(), 0);
        // After a failed search the link remembers the last port it tried, or nothing when the
        // list was empty.
        QCOMPARE(link.GetPort(), ports.isEmpty() ? QString() : ports.last());
    }

    // A is silent but opens, while B cannot open. One port that opened is enough for the result to
    // be 42030 rather than 42031.
    void silentOnlyPortIsACommError()
    {
        World().Add(QStringLiteral("A"));
        World().Add(QStringLiteral("B"))->strOpenError = QStringLiteral("no access");
        World().m_lstPorts = {QStringLiteral("A"), QStringLiteral("B")};
        CKxIO link(KxVersionQuery());
        QVERIFY(!link.OpenPort(0));
        QCOMPARE(link.GetResultId(), 42030);
        QCOMPARE(link.GetResultText(), QStringLiteral("通信错误!")); // port lines only for 42031
    }

    // DTU modes 1 and 3 put the target and a comma before the command. A null target adds nothing,
    // but an empty one still adds the comma. Card modes 0 and 2 ignore the target.
    void commandBytes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("bytes");
        const QString none; // null: no target
        QTest::newRow("mode 0 ANSI") << 0 << none << Hex("4142d6d0cec4");
        QTest::newRow("mode 0 ignores a target")
            << 0 << QStringLiteral("139") << Hex("4142d6d0cec4");
        QTest::newRow("mode 1 target prefix")
            << 1 << QStringLiteral("139") << Hex("3133392c4142d6d0cec4");
        QTest::newRow("mode 1 empty target keeps the comma")
            << 1 << QString("") << Hex("2c4142d6d0cec4");
        QTest::newRow("mode 1 no target") << 1 << none << Hex("4142d6d0cec4");
        QTest::newRow("mode 2 UTF-16LE") << 2 << none << Hex("410042002d4e8765");
        QTest::newRow("mode 3 UTF-16LE with prefix") << 3 << QStringLiteral("139")
                                                     << Hex("310033003900"
                                                            "2c00410042002d4e8765");
    }
    void commandBytes()
    {
        QFETCH(int, mode);
        QFETCH(QString, target);
        QFETCH(QByteArray, bytes);
        CKxIO link(KxVersionQuery());
        auto pDev = OpenOn(link, mode);
        QVERIFY(pDev);
        const QString strCmd = QStringLiteral("AB中文");
        // A null target becomes a null pointer. The length of 4 covers all four characters of the
        // command.
        QVERIFY(link.SendCmd(target.isNull() ? nullptr : &target, strCmd, 4));
        QCOMPARE(pDev->writes, QList<QByteArray>{bytes});
        QCOMPARE(pDev->nPurges, 2);     // one for the probe, one before the command
        QCOMPARE(pDev->nConfigures, 1); // configured by the probe only
        // The command is answered in one read of 127 bytes.
        QCOMPARE(pDev->readSizes, QList<qint64>{127});
        QVERIFY(link.IsOpen());
    }

    // The length argument cuts the text to its first characters. A length longer than the text
    // sends the text as it is, with no padding.
    void lengthLimitsTheText()
    {
        CKxIO link(KxVersionQuery());
        auto pDev = OpenOn(link, 0);
        QVERIFY(link.SendCmd(nullptr, QStringLiteral("ABCDEF"), 3));
        QCOMPARE(pDev->writes.last(), QByteArray("ABC"));
        QVERIFY(link.SendCmd(nullptr, QStringLiteral("ABC"), 50));
        QCOMPARE(pDev->writes.last(), QByteArray("ABC"));
    }

    void gbkBothWays()
    {
        // What GBK lacks goes out as "?"; replies come back from GBK.
        QCOMPARE(KxToAnsi(u"朔禾€x"), Hex("cbb7bacc80") + "x");
        // A character outside the Basic Multilingual Plane becomes a single "?" even though it
        // takes two UTF-16 units.
        QCOMPARE(KxToAnsi(QString::fromUtf8("\xf0\x9f\x98\x80")), QByteArray("?"));
        QCOMPARE(KxFromAnsi(Hex("d6d0cec4")), QStringLiteral("中文"));
    }

    // What a card in each send mode would not receive as written: the ANSI
    // modes lose what GBK lacks, the -U modes lose nothing.
    void uncarriedCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("lost");
        const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80"); // U+1F600
        QTest::newRow("GBK text, serial") << QStringLiteral("朔禾€é①x?") << 0 << QString();
        QTest::newRow("control characters pass") << QStringLiteral("a\tb\x01") << 1 << QString();
        QTest::newRow("emoji, serial") << QStringLiteral("欢迎") + smile << 0 << smile;
        QTest::newRow("emoji, DTU") << smile << 1 << smile;
        QTest::newRow("emoji, serial -U") << smile << 2 << QString();
        QTest::newRow("emoji and Hangul, DTU -U") << smile + QStringLiteral("한") << 3 << QString();
        // Each lost character is reported once, in the order it first appears. Here the result is
        // 한, then the emoji.
        QTest::newRow("each once, in order")
            << QStringLiteral("한a") + smile + QStringLiteral("한") + smile << 0
            << QStringLiteral("한") + smile;
        QTest::newRow("no-break space")
            << QStringLiteral("a\u00a0b") << 0 << QStringLiteral("\u00a0");
        // A lone high surrogate cannot be encoded, so it counts as lost.
        QTest::newRow("half a pair")
            << QString(QChar(0xd83d)) + u'x' << 0 << QString(QChar(0xd83d));
        QTest::newRow("empty") << QString() << 0 << QString();
    }
    void uncarriedCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(QString, lost);
        QCOMPARE(KxUncarriedChars(text, mode), lost);
        // What is called carried goes out without a "?" of its own making.
        if (!KxIsWideSendMode(mode))
        {
            // Once the lost characters are removed, the count of "?" in the ANSI bytes must equal
            // the count of literal "?" in the text. The "GBK text" row includes a literal "?" for
            // this check.
            QString strKept = text;
            for (qsizetype i = 0; i < lost.size(); ++i)
                strKept.remove(lost[i]);
            QCOMPARE(KxToAnsi(strKept).count('?'), strKept.count(u'?'));
        }
    }

    // With a 10-unit target, a 500-character command goes out in mode 1 as 511 bytes (10 + comma +
    // 500). One more character is refused with 42030 and nothing is written. Serial modes take 600
    // characters.
    void dtuTextMustFit_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("commandLength");
        QTest::addColumn<bool>("sent");
        QTest::newRow("510 units fit") << 1 << 500 << true;
        QTest::newRow("511 units do not") << 1 << 501 << false;
        QTest::newRow("mode 3 likewise") << 3 << 501 << false;
        QTest::newRow("serial modes have no prefix") << 0 << 600 << true;
    }
    void dtuTextMustFit()
    {
        QFETCH(int, mode);
        QFETCH(int, commandLength);
        QFETCH(bool, sent);
        CKxIO link(KxVersionQuery());
        auto pDev = OpenOn(link, mode);
        const QString strTarget = QStringLiteral("1380000000"); // 10 units
        const QString strCmd(commandLength, u'A');
        // The length equals the command's length, so nothing is cut and only the size limit
        // decides.
        QCOMPARE(link.SendCmd(&strTarget, strCmd, commandLength), sent);
        QCOMPARE(pDev->writes.size(), sent ? 1 : 0);
        if (!sent)
            QCOMPARE(link.GetResultId(), 42030);
        else if (mode == 1)
            QCOMPARE(pDev->writes.last().size(), 511);
    }

    void waitsAndTimeouts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("time");
        QTest::addColumn<QList<int>>("sleeps");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<int>("reads");
        // Reads of 1280 ms until more than the time-out has passed.
        QTest::newRow("serial, TIME 1500") << 0 << 1500 << QList<int>{1000} << 1500 << 2;
        QTest::newRow("serial -U, TIME 3000") << 2 << 3000 << QList<int>{1000} << 3000 << 3;
        // These DTU rows expect ten times TIME, with an extra 3000 ms wait. For 15000, 11 reads
        // reach 14080 and 12 reach 15360, so there are 12 reads. TIME 100 gives 1000, which one
        // read passes.
        QTest::newRow("DTU, TIME 1500") << 1 << 1500 << QList<int>{1000, 3000} << 15000 << 12;
        QTest::newRow("DTU -U, TIME 100") << 3 << 100 << QList<int>{1000, 3000} << 1000 << 1;
        QTest::newRow("TIME 0 still reads once") << 0 << 0 << QList<int>{1000} << 0 << 1;
        // A negative TIME is treated as a time-out of 0, so there is still a single read and no
        // endless loop.
        QTest::newRow("negative TIME does not hang") << 0 << -5 << QList<int>{1000} << 0 << 1;
    }
    void waitsAndTimeouts()
    {
        QFETCH(int, mode);
        QFETCH(int, time);
        QFETCH(QList<int>, sleeps);
        QFETCH(int, timeout);
        QFETCH(int, reads);
        CKxIO link(KxVersionQuery());
        auto pDev = OpenOn(link, mode);
        // The device is silent from here on, so every exchange runs to its time-out.
        pDev->fnAnswer = nullptr; // silent from now on
        // This copies the fixture's environment with only the reply time changed. The scope
        // restores the previous environment when the test ends.
        CKxLinkEnv env = CKxLinkEnv::Current();
        env.nReplyTimeMs = time;
        const CKxLinkEnv::CUse use(std::move(env));
        const QString strTarget = QStringLiteral("139");

        g_traces.clear();
        // Debug output of kx.link is switched on only around the call, and the handler is restored
        // before the checks.
        QLoggingCategory::setFilterRules(QStringLiteral("kx.link.debug=true"));
        const QtMessageHandler oldHandler = qInstallMessageHandler(CaptureTrace);
        const qint64 nStart = World().m_clock.m_nNow;
        const bool bOk = link.SendCmd(&strTarget, QStringLiteral("X"), 1);
        qInstallMessageHandler(oldHandler);
        QLoggingCategory::setFilterRules(QString());

        QVERIFY(!bOk);
        QCOMPARE(link.GetResultId(), 42030);
        QCOMPARE(World().m_clock.m_lstSleeps, sleeps);
        QCOMPARE(pDev->readSizes.size(), reads);
        int nWaited = 0;
        for (int n : sleeps)
            nWaited += n;
        // Virtual time is the sum of the waits plus 1280 ms per read. For the DTU TIME 1500 row
        // that is 1000 + 3000 + 12 × 1280 = 19360.
        QCOMPARE(World().m_clock.m_nNow - nStart, qint64(nWaited + 1280 * reads));
        // There is one trace line for the command and one for the time-out, which gives the
        // time-out actually applied.
        QCOMPARE(g_traces.size(), 2);
        QVERIFY(g_traces[0].startsWith(QStringLiteral("Cmd[")));
        QCOMPARE(g_traces[1], QStringLiteral("通讯超时 %1 \r\n").arg(timeout));
    }

    void replyDuringLastRead_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("decoded");
        // Reads run 1000..2280 and 2280..3560 ms after the write; the
        // time-out of 1500 ms is checked at 2280 and at 3560.
        QTest::newRow("inside the time-out") << 1400 << true;
        // An answer at 3500 ms lands inside the second read, which runs from 2280 to 3560 ms. It
        // is decoded even though the time-out has passed.
        QTest::newRow("after the time-out, during the running read") << 3500 << true;
        // At 3600 ms the second read has ended, and the check at 3560 (2560 ms of reading, more
        // than 1500) has stopped the loop.
        QTest::newRow("after the last read") << 3600 << false;
    }
    void replyDuringLastRead()
    {
        QFETCH(int, delay);
        QFETCH(bool, decoded);
        CKxIO link(KxVersionQuery());
        auto pDev = OpenOn(link, 0);
        pDev->answers = {CFakeAnswer{"E:000", delay}};
        QCOMPARE(link.SendCmd(nullptr, QStringLiteral("X"), 1), decoded);
        QCOMPARE(link.GetResultId(), decoded ? 42018 : 42030);
    }

    void lateAnswersAreNotTheCommandsAnswer()
    {
        CKxIO link(KxVersionQuery());
        auto pDev = World().Add(QStringLiteral("A"));
        // The first probe is answered too late for its read; the second
        // probe (the same port listed again) reads that answer, and its own
        // comes just after its read: while the line settles, before any
        // command.
        pDev->answers = {CFakeAnswer{"VER:VI-DAR X", 1600}, CFakeAnswer{"VER:VI-DAR Y", 1600}};
        // Commands get "E:002", which decodes to 42019. That separates a command that read its own
        // answer from one that took a version reply.
        pDev->fnAnswer = CardAnswers("E:002");
        // The same port is listed twice, so it is probed twice in one search.
        World().m_lstPorts = {QStringLiteral("A"), QStringLiteral("A")};
        QVERIFY(link.OpenPort(0));
        // Both late version answers have been read or purged before any command is sent.
        QCOMPARE(pDev->pending.size(), 0);
        QVERIFY(!link.SendCmd(nullptr, QStringLiteral("X"), 1));
        QCOMPARE(link.GetResultId(), 42019);

        // A version answer that comes later still, during the command's
        // wait, is passed over; the card's own answer decides.
        const qint64 nWrite = World().m_clock.m_nNow; // nothing waits before the write
        pDev->answers = {CFakeAnswer{}};
        // The version answer at 500 ms falls in the 1000 ms wait. "E:002" at 2500 ms arrives
        // during the second read.
        pDev->pending.append({nWrite + 500, "VER:VI-DAR Z"});
        pDev->pending.append({nWrite + 2500, "E:002"});
        QVERIFY(!link.SendCmd(nullptr, QStringLiteral("X"), 1));
        QCOMPARE(link.GetResultId(), 42019);
        QCOMPARE(link.GetExchangeReply(), QStringLiteral("E:002"));
        // Only the version query takes it as its answer.
        pDev->answers = {CFakeAnswer{"VER:VI-DAR Z", 500}};
        // The length passed is the query's full size, so the whole version query goes out.
        QVERIFY(link.SendCmd(nullptr, KxVersionQuery(), int(KxVersionQuery().size())));
        QCOMPARE(link.GetExchangeReply(), QStringLiteral("VER:VI-DAR Z"));
    }

    void tickCountWraps()
    {
        // The tick base starts 1500 below the 32-bit limit, so the counter wraps during the reads.
        // Two reads, as for an unwrapped TIME of 1500, show that elapsed time is computed across
        // the wrap.
        World().m_clock.m_nTickBase = 0xFFFFFFFFu - 1500;
        CKxIO link(KxVersionQuery());
        auto pDev = OpenOn(link, 0);
        pDev->fnAnswer = nullptr;
        QVERIFY(!link.SendCmd(nullptr, QStringLiteral("X"), 1));
        QCOMPARE(pDev->readSizes.size(), 2);
    }

    void staleReplyIsPurged()
    {
        CKxIO link(KxVersionQuery());
        auto pDev = OpenOn(link, 0);
        // The first command's answer comes far too late, the second's in time.
        pDev->answers = {CFakeAnswer{"E:002", 4000}, CFakeAnswer{"E:000", 10}};
        QVERIFY(!link.SendCmd(nullptr, QStringLiteral("X"), 1));
        QCOMPARE(link.GetResultId(), 42030);
        World().m_clock.m_nNow += 1000; // the late answer is in before the next write
        // The purge before this write drops the stale "E:002", so the reply read is the second
        // command's "E:000".
        QVERIFY(link.SendCmd(nullptr, QStringLiteral("Y"), 1));
        QCOMPARE(link.GetReply(), QStringLiteral("E:000"));
    }

    // Rows map raw replies to result ids and success. "E:"/"e" codes are compared as whole
    // strings, while "VER:" and "RX:" are found anywhere.
    void replyTable_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("success");
        // An empty reply is a failed exchange (42030), not an unknown reply (42039).
        QTest::newRow("empty") << QByteArray() << 42030 << false;
        QTest::newRow("OK") << QByteArray("OK") << 42018 << true;
        QTest::newRow("ok") << QByteArray("ok") << 42018 << true;
        QTest::newRow("E:000") << QByteArray("E:000") << 42018 << true;
        QTest::newRow("e000") << QByteArray("e000") << 42018 << true;
        // Each code is listed once and turned into both an "E:" and an "e" spelling with the same
        // id. All of them report failure.
        const struct
        {
            const char* pszCode;
            int nId;
        } codes[] = {{"002", 42019}, {"004", 42020}, {"005", 42021}, {"006", 42038},
                     {"007", 42022}, {"008", 42023}, {"009", 42024}, {"010", 42025},
                     {"020", 42026}, {"021", 42027}, {"110", 42028}};
        for (const auto& code : codes)
        {
            QTest::newRow(qPrintable(QStringLiteral("E:") + code.pszCode))
                << QByteArray("E:") + code.pszCode << code.nId << false;
            QTest::newRow(qPrintable(QStringLiteral("e") + code.pszCode))
                << QByteArray("e") + code.pszCode << code.nId << false;
        }
        // The trailing line end stops the exact match, so the reply is unknown (42039).
        QTest::newRow("E:000 with a line end") << QByteArray("E:000\r\n") << 42039 << false;
        QTest::newRow("E:003 is unknown") << QByteArray("E:003") << 42039 << false;
        QTest::newRow("VER: anywhere") << QByteArray("xVER:VI-DAR RI-ZOR-O21") << 42018 << true;
        QTest::newRow("ver: is case-sensitive") << QByteArray("ver:1") << 42039 << false;
        QTest::newRow("RX:") << QByteArray("RX:1,2,3") << 42029 << true;
        // When both markers are present, "VER:" decides.
        QTest::newRow("VER: before RX:") << QByteArray("RX:a VER:b") << 42018 << true;
        // "E:000" followed by more text is no exact match, and the "RX:" rule takes it as a
        // success (42029).
        QTest::newRow("E:000 inside RX:") << QByteArray("E:000 RX:") << 42029 << true;
        QTest::newRow("anything else") << QByteArray("ERROR") << 42039 << false;
    }
    void replyTable()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, id);
        QFETCH(bool, success);
        CKxIO link(KxVersionQuery());
        // DecodeReply works without an open port, and GetReply returns the raw text as given.
        QCOMPARE(link.DecodeReply(reply.constData()), success);
        QCOMPARE(link.GetResultId(), id);
        QCOMPARE(link.GetReply(), QString::fromLatin1(reply));

        // The same through an exchange, where an empty reply is silence.
        if (reply.isEmpty())
            return;
        auto pDev = OpenOn(link, 0, reply);
        // A version answer counts as one only for the version query.
        const QString strCmd = reply.contains("VER:") && !reply.contains("RX:")
                                   ? KxVersionQuery()
                                   : QStringLiteral("X");
        // The answer comes 10 ms after the write, well inside the first read.
        pDev->answers = {CFakeAnswer{reply, 10}};
        QCOMPARE(link.SendCmd(nullptr, strCmd, int(strCmd.size())), success);
        QCOMPARE(link.GetResultId(), id);
        QCOMPARE(link.GetReply(), QString::fromLatin1(reply));
    }

    void replyText()
    {
        CKxIO link(KxVersionQuery());
        auto pDev = OpenOn(link, 0);
        // Read as GBK up to the first zero byte, at most 127 bytes.
        pDev->answers = {CFakeAnswer{Hex("45303032d6d0") + QByteArray("\0tail", 5), 10},
                         CFakeAnswer{QByteArray(127, 'a'), 10},
                         CFakeAnswer{QByteArray(130, 'b'), 10}};
        QVERIFY(!link.SendCmd(nullptr, QStringLiteral("X"), 1));
        // "E002" followed by more text matches no row of the reply table, so it is unknown
        // (42039).
        QCOMPARE(link.GetResultId(), 42039);
        QCOMPARE(link.GetReply(), QStringLiteral("E002中"));
        QVERIFY(!link.SendCmd(nullptr, QStringLiteral("X"), 1));
        QCOMPARE(link.GetReply(), QString(127, u'a'));
        QVERIFY(!link.SendCmd(nullptr, QStringLiteral("X"), 1));
        // 130 bytes come in, but only 127 are read and kept.
        QCOMPARE(link.GetReply(), QString(127, u'b'));
    }

    void replyBuffer_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("buffer");
        // Like strncpy over min(bytes read, size): stops at a zero byte,
        // zero-fills the rest of that count, adds nothing beyond it.
        QTest::newRow("shorter than the buffer")
            << QByteArray("E:000") << 8 << QByteArray("E:000###");
        QTest::newRow("cut to the size") << QByteArray("E:002xyz") << 4 << QByteArray("E:00####");
        QTest::newRow("zero byte inside")
            << QByteArray("OK\0xy", 5) << 8 << QByteArray("OK\0\0\0###", 8);
        // A size of 0 leaves the buffer untouched.
        QTest::newRow("size 0 copies nothing") << QByteArray("OK") << 0 << QByteArray("########");
    }
    void replyBuffer()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, size);
        QFETCH(QByteArray, buffer);
        CKxIO link(KxVersionQuery());
        auto pDev = OpenOn(link, 0);
        pDev->answers = {CFakeAnswer{reply, 10}};
        // The buffer is pre-filled with '#' so that every byte the copy did not write shows as
        // '#'.
        char szBuffer[8];
        memset(szBuffer, '#', sizeof(szBuffer));
        // The return value is ignored; only what lands in the buffer is checked.
        link.SendCmd(nullptr, QStringLiteral("X"), 1, szBuffer, size);
        QCOMPARE(QByteArray(szBuffer, 8), buffer);
    }

    void failedExchangesKeepTheReply_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("no command") << QStringLiteral("empty");
        QTest::newRow("length 0") << QStringLiteral("zero");
        QTest::newRow("write fails") << QStringLiteral("write");
        QTest::newRow("short write") << QStringLiteral("short");
        QTest::newRow("read fails") << QStringLiteral("read");
        QTest::newRow("silence") << QStringLiteral("silent");
    }
    void failedExchangesKeepTheReply()
    {
        QFETCH(QString, what);
        CKxIO link(KxVersionQuery());
        auto pDev = OpenOn(link, 0, "E:002");
        // The first command fails with "E:002" but leaves that text as the reply, which the
        // failing second command must not overwrite.
        QVERIFY(!link.SendCmd(nullptr, QStringLiteral("X"), 1));
        QCOMPARE(link.GetReply(), QStringLiteral("E:002"));
        const int nWrites = int(pDev->writes.size());

        pDev->bWriteFails = what == u"write";
        pDev->nShortWrite = what == u"short" ? 1 : 0;
        pDev->bReadFails = what == u"read";
        if (what == u"silent")
            pDev->fnAnswer = nullptr;
        const QString strCmd = what == u"empty" ? QString() : QStringLiteral("XY");
        QVERIFY(!link.SendCmd(nullptr, strCmd, what == u"zero" ? 0 : 2));
        // Every kind of failure gives 42030, keeps the previous reply and leaves the port open.
        QCOMPARE(link.GetResultId(), 42030);
        QCOMPARE(link.GetReply(), QStringLiteral("E:002"));
        QVERIFY(link.IsOpen());
        if (what == u"empty" || what == u"zero")
            QCOMPARE(pDev->writes.size(), nWrites); // the port is not touched
    }

    // Mode 1 with target "139" sends "139," (4 bytes), "AB" (2) and the two Chinese characters (4
    // bytes in GBK), so the trace reports 10 bytes. The reply line adds the result's text.
    void traceLines()
    {
        CKxIO link(KxVersionQuery());
        auto pDev = OpenOn(link, 1);
        const QString strTarget = QStringLiteral("139");
        g_traces.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("kx.link.debug=true"));
        const QtMessageHandler oldHandler = qInstallMessageHandler(CaptureTrace);
        link.SendCmd(&strTarget, QStringLiteral("AB中文"), 4);
        qInstallMessageHandler(oldHandler);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(g_traces, (QStringList{QStringLiteral("Cmd[10Bytes]::139,AB中文\n"),
                                        QStringLiteral("Ret:E:000\t\tdwErr=指令执行成功!\n")}));
    }

    // The fake clock asks m_fnCancel on each wait with its length, so a row picks the wait to
    // cancel in: 1000 ms after the write, the DTU's 3000 ms, or a 0 ms wait.
    void cancelDuringAWait_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("wait");
        QTest::newRow("serial, after the write") << 0 << 1000;
        QTest::newRow("DTU, in the extra wait") << 1 << 3000;
        QTest::newRow("between reads") << 0 << 0;
    }
    void cancelDuringAWait()
    {
        QFETCH(int, mode);
        QFETCH(int, wait);
        CKxIO link(KxVersionQuery());
        auto pDev = OpenOn(link, mode);
        pDev->fnAnswer = nullptr;
        // Only the wait of exactly that length triggers cancellation.
        World().m_clock.m_fnCancel = [wait](int nMs) { return nMs == wait; };
        const QString strTarget = QStringLiteral("139");
        // The exchange under way runs to its end (here: the silent card's
        // time-out) and keeps its own outcome.
        QVERIFY(!link.SendCmd(&strTarget, QStringLiteral("X"), 1));
        QVERIFY(link.IsCancelled());
        QCOMPARE(link.GetResultId(), 42030);

        // Nothing more goes out in this action.
        World().m_clock.m_fnCancel = nullptr;
        QVERIFY(!link.SendCmd(&strTarget, QStringLiteral("X"), 1));
        // After the cancel, a later send is refused with its own id and writes nothing. The count
        // of writes stays at the first command's 1.
        QCOMPARE(link.GetResultId(), int(KX_STR_SEND_CANCELLED));
        QCOMPARE(link.GetResultText(), QStringLiteral("发送已取消。"));
        QCOMPARE(pDev->writes.size(), 1);

        // The next action starts afresh.
        link.Close();
        pDev->fnAnswer = mode == 1 ? DtuAnswers() : CardAnswers();
        QVERIFY(link.OpenPort(mode));
        QVERIFY(!link.IsCancelled());
    }

    void cancelDuringTheSearch()
    {
        World().Add(QStringLiteral("A"));
        World().Add(QStringLiteral("B"))->fnAnswer = CardAnswers();
        World().m_lstPorts = {QStringLiteral("A"), QStringLiteral("B")};
        // The cancel fires in A's 1000 ms probe wait. The search stops there, so B is never probed
        // even though it would answer.
        World().m_clock.m_fnCancel = [](int nMs) { return nMs == 1000; };
        CKxIO link(KxVersionQuery());
        QVERIFY(!link.OpenPort(0));
        QVERIFY(link.IsCancelled());
        QVERIFY(!link.IsOpen());
        QCOMPARE(World().Dev(QStringLiteral("B")).writes.size(), 0); // the search stopped
    }

    void environmentsNest()
    {
        // The fixture's world is in use; a nested environment replaces it
        // whole and gives it back when it ends.
        CFakeClock clock;
        {
            // This is a default environment with only a clock and a port list. Nothing of the
            // fixture's environment is inherited.
            CKxLinkEnv env;
            env.pClock = &clock;
            env.fnListPorts = [] { return QStringList{QStringLiteral("inner")}; };
            const CKxLinkEnv::CUse use(std::move(env));
            QCOMPARE(KxClock(), &clock);
            QCOMPARE(KxListPorts(), QStringList{QStringLiteral("inner")});
        }
        QCOMPARE(KxClock(), &World().m_clock);
        QCOMPARE(KxListPorts(), World().m_lstPorts);
        // With the fixture's scope gone, no fake environment is current: a different clock and no
        // port factory.
        m_pScope.reset();
        QVERIFY(KxClock() != &World().m_clock);
        QVERIFY(!CKxLinkEnv::Current().fnMakePort);
    }

    void clockTimers()
    {
        // On a test clock a timer fires when its time is passed, once, and a
        // restart or a stop puts it off.
        int nFired = 0;
        CKxClockTimer timer([&nFired] { ++nFired; });
        timer.Start(400);
        World().m_clock.Advance(399);
        QCOMPARE(nFired, 0);
        // The restart at 399 ms moves the deadline another 400 ms on, so the old deadline passes
        // without firing.
        timer.Start(400);
        World().m_clock.Advance(399);
        QCOMPARE(nFired, 0);
        World().m_clock.Advance(1);
        QCOMPARE(nFired, 1);
        QVERIFY(!timer.IsActive());
        timer.Start(10);
        timer.Stop();
        World().m_clock.Advance(1000);
        QCOMPARE(nFired, 1);

        // On the real clock it runs on the event loop.
        m_pScope.reset();
        timer.Start(1);
        QVERIFY(timer.IsActive());
        // QTRY_COMPARE spins the event loop until the real timer fires.
        QTRY_COMPARE(nFired, 2);
        QVERIFY(!timer.IsActive());
    }

    // PORTS entries are separated by "|"; blanks are trimmed and empty entries dropped. "/tmp/kx-a
    // | /dev/ttyUSB3||" yields two ports, and TIME=200 sets the reply time.
    void portsSetting()
    {
        m_pScope.reset(); // the real port list, steered by the settings
        QTemporaryDir dir;
        const QString strIni = dir.filePath(QStringLiteral("KX_GSM_CN.ini"));
        QFile file(strIni);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[App]\nTIME=200\nPORTS=/tmp/kx-a | /dev/ttyUSB3||\n");
        file.close();

        CKxSettings settings;
        settings.Load(strIni);
        QVERIFY(settings.m_bPortsSet);
        {
            // The program's environment takes the list and the reply time.
            CKxLinkEnv env;
            KxLinkSettings(settings, &env);
            const CKxLinkEnv::CUse use(std::move(env));
            QCOMPARE(KxListPorts(),
                     (QStringList{QStringLiteral("/tmp/kx-a"), QStringLiteral("/dev/ttyUSB3")}));
            QCOMPARE(CKxLinkEnv::Current().nReplyTimeMs, 200);
        }
        // Saving writes the PORTS value back exactly as it was read, not the parsed list.
        QVERIFY(settings.Save(strIni));
        settings.Load(strIni);
        QCOMPARE(settings.m_strPorts, QStringLiteral("/tmp/kx-a | /dev/ttyUSB3||"));

        // The environment's list wins over the setting.
        {
            CKxLinkEnv env;
            // A port list set in the environment is used instead of the one from the settings.
            env.fnListPorts = [] { return QStringList{QStringLiteral("X")}; };
            const CKxLinkEnv::CUse use(std::move(env));
            QCOMPARE(KxListPorts(), QStringList{QStringLiteral("X")});
        }

        // Without the key the system's list is used and nothing is written.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[App]\nTIME=200\n");
        file.close();
        settings.Load(strIni);
        QVERIFY(!settings.m_bPortsSet);
        {
            CKxLinkEnv env;
            KxLinkSettings(settings, &env);
            const CKxLinkEnv::CUse use(std::move(env));
            // With no PORTS setting, the system's own port list is used.
            QCOMPARE(KxListPorts(), KxSystemPorts());
        }
        QVERIFY(settings.Save(strIni));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Saving does not add a PORTS key that was not loaded.
        QVERIFY(!file.readAll().contains("PORTS"));
    }

    // PermissionError is split by the denied flag: denied access gets its own text, otherwise the
    // port counts as busy.
    void serialPortOpenErrors_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<int>("textId");
        QTest::newRow("absent") << int(QSerialPort::DeviceNotFoundError) << false
                                << int(KX_STR_PORT_NOT_FOUND);
        QTest::newRow("not allowed")
            << int(QSerialPort::PermissionError) << true << int(KX_STR_PORT_DENIED);
        QTest::newRow("held by another program")
            << int(QSerialPort::PermissionError) << false << int(KX_STR_PORT_BUSY);
        QTest::newRow("no serial device")
            << int(QSerialPort::UnsupportedOperationError) << false << int(KX_STR_PORT_NOT_SERIAL);
    }
    void serialPortOpenErrors()
    {
        QFETCH(int, error);
        QFETCH(bool, denied);
        QFETCH(int, textId);
        QCOMPARE(CKxSerialPort::DescribeOpenError(QSerialPort::SerialPortError(error), denied,
                                                  QStringLiteral("sys")),
                 KxLinkString(textId));
        // The access-denied text names the dialout group.
        QVERIFY(KxLinkString(KX_STR_PORT_DENIED).contains(QStringLiteral("dialout")));
        // Errors outside the table fall back to a generic text with the system's message in
        // parentheses.
        QCOMPARE(
            CKxSerialPort::DescribeOpenError(QSerialPort::OpenError, false, QStringLiteral("sys")),
            QStringLiteral("无法打开(sys)。"));
    }

    // The real serial port code is used on a path that does not exist and on a plain file. Neither
    // opens, so the result is 42031 with one line per port.
    void realPortsThatDoNotOpen()
    {
        m_pScope.reset();
        QTemporaryDir dir;
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString strMissing = dir.filePath(QStringLiteral("missing"));
        CKxLinkEnv env;
        env.fnListPorts = [&] { return QStringList{strMissing, plain.fileName()}; };
        const CKxLinkEnv::CUse use(std::move(env));
        CKxIO link(KxVersionQuery());
        QVERIFY(!link.OpenPort(0));
        QCOMPARE(link.GetResultId(), 42031);
        QCOMPARE(link.GetPortErrors(),
                 (QStringList{strMissing + QStringLiteral(": 设备不存在。"),
                              plain.fileName() + QStringLiteral(": 不是串口。")}));
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, whose event loop the real-clock timer in
// clockTimers needs.
QTEST_GUILESS_MAIN(TestLink)
#include "tst_link.moc"

// kx-test: one command set
// kxgsm-cn modem against the simulated modem on a pseudo-terminal, in real
// time: what the modem tells as records, and every modem that cannot send as
// one line on stderr with the documented exit status, nothing asked of the
// modem when the call itself is wrong.
#include "KxLinkText.h"
#include "tst_cli_tool.h"
#include "tst_files.h"
#include "tst_sim_process.h"

#include <QSerialPort>
#include <QtTest>

#include <sys/stat.h>

namespace
{
QString Why(int nReason)
{
    return KxLinkString(nReason);
}

// A PIN file of this content and mode.
QString PinFile(const QTemporaryDir& dir, const QByteArray& pin, mode_t mode)
{
    const QString strPath = KxTestWrite(dir.filePath(QStringLiteral("pin")), pin + '\n');
    ::chmod(QFile::encodeName(strPath).constData(), mode);
    return strPath;
}
} // namespace

class TestCliModem : public QObject
{
    Q_OBJECT

private slots:
    // A copy of the tool whose settings name the modem: no option needed.
    void recordsOfTheSettingsModem()
    {
        CSimProcess sim;
        QVERIFY(sim.Start({QStringLiteral("--modem"), sim.LinkPath(),
                           QStringLiteral("--own-number"), QStringLiteral("+8613900000009"),
                           QStringLiteral("--inbox"), QStringLiteral("10086=hello")}));
        QTemporaryDir dir;
        const QString strTool = dir.filePath(QStringLiteral("kxgsm-") + kSet);
        QVERIFY(QFile::copy(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet, strTool));
        KxTestWrite(strTool + QStringLiteral(".ini"),
                    "[App]\nModemDevice=" + QFile::encodeName(sim.LinkPath()) + "\n");
        const Run r = RunProgram(strTool, {"modem"}, QString(), QByteArray());
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.nExit, 0);
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("maker: KXGSM\n"
                                                          "model: KX-SIM-MODEM\n"
                                                          "firmware: KX-SIM 5.5\n"
                                                          "imei: 356938035643809\n"
                                                          "network: KX Mobile (46000)\n"
                                                          "signal: 63% (-71 dBm)\n"
                                                          "sim: ready\n"
                                                          "own number: +8613900000009\n"
                                                          "inbox: 1 of 30\n"));
        QCOMPARE(sim.State().value(QStringLiteral("sms")).toInt(), 0);
    }

    // Modems that cannot send: one line each, the modem's own words, exit 1.
    void modemsThatCannotSend_data()
    {
        QTest::addColumn<QStringList>("simOptions");
        QTest::addColumn<QByteArray>("pin"); // a private PIN file with this PIN
        QTest::addColumn<QString>("why");
        QTest::addColumn<bool>("records"); // what it told is printed first
        QTest::addColumn<int>("pinAttempts");
        QTest::newRow("no SIM") << QStringList{QStringLiteral("--no-sim")} << QByteArray()
                                << Why(KX_STR_MODEM_NO_SIM) << false << 0;
        QTest::newRow("PIN wanted, none at hand")
            << QStringList{QStringLiteral("--pin"), QStringLiteral("1234")} << QByteArray()
            << Why(KX_STR_MODEM_PIN_NEEDED) << false << 0;
        QTest::newRow("PIN refused")
            << QStringList{QStringLiteral("--pin"), QStringLiteral("1234")} << QByteArray("4321")
            << Why(KX_STR_MODEM_PIN_REFUSED) << false << 1;
        QTest::newRow("no network") << QStringList{QStringLiteral("--no-network")} << QByteArray()
                                    << Why(KX_STR_MODEM_NO_NETWORK) << true << 0;
    }
    void modemsThatCannotSend()
    {
        QFETCH(QStringList, simOptions);
        QFETCH(QByteArray, pin);
        QFETCH(QString, why);
        QFETCH(bool, records);
        QFETCH(int, pinAttempts);
        CSimProcess sim;
        QVERIFY(sim.Start(QStringList{QStringLiteral("--modem"), sim.LinkPath()} + simOptions));
        QTemporaryDir dir;
        QStringList args{QStringLiteral("modem"), QStringLiteral("--modem"), sim.LinkPath()};
        if (!pin.isEmpty())
            args << QStringLiteral("--pin-file") << PinFile(dir, pin, 0600);
        const Run r = Tool(args);
        QCOMPARE(r.nExit, 1);
        const QString strErr = QString::fromUtf8(r.err);
        QCOMPARE(strErr, QStringLiteral("kxgsm-%1: ").arg(QLatin1String(kSet)) +
                             KxLinkString(KX_STR_MODEM).arg(sim.LinkPath(), why) + u'\n');
        QCOMPARE(r.out.contains("network: none\n"), records);
        QCOMPARE(sim.State().value(QStringLiteral("pinAttempts")).toInt(), pinAttempts);
        QCOMPARE(sim.State().value(QStringLiteral("sms")).toInt(), 0);
    }

    // The right PIN from a private file unlocks the SIM, once.
    void pinFromFile()
    {
        CSimProcess sim;
        QVERIFY(sim.Start({QStringLiteral("--modem"), sim.LinkPath(), QStringLiteral("--pin"),
                           QStringLiteral("1234")}));
        QTemporaryDir dir;
        const Run r =
            Tool({"modem", "--modem", sim.LinkPath(), "--pin-file", PinFile(dir, "1234", 0600)});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.nExit, 0);
        QVERIFY(r.out.contains("sim: ready\n"));
        QCOMPARE(sim.State().value(QStringLiteral("pinAttempts")).toInt(), 1);
    }

    // Calls that are wrong in themselves are usage errors, and the modem is
    // not even opened.
    void wrongCalls_data()
    {
        QTest::addColumn<QStringList>("args"); // {M}: the modem, {P}: a PIN file of mode 644
        QTest::addColumn<QString>("why");
        QTest::newRow("PIN file others may read")
            << QStringList{"modem", "--modem", "{M}", "--pin-file", "{P}"} << "chmod 600";
        QTest::newRow("PIN file missing")
            << QStringList{"modem", "--modem", "{M}", "--pin-file", "/nonexistent/pin"}
            << "no such file";
        QTest::newRow("operand") << QStringList{"modem", "{M}"} << "takes no operand";
    }
    void wrongCalls()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, why);
        CSimProcess sim;
        QVERIFY(sim.Start({QStringLiteral("--modem"), sim.LinkPath()}));
        QTemporaryDir dir;
        const QString strPin = PinFile(dir, "1234", 0644);
        args.replaceInStrings(QStringLiteral("{M}"), sim.LinkPath());
        args.replaceInStrings(QStringLiteral("{P}"), strPin);
        const Run r = Tool(args);
        QCOMPARE(r.nExit, 2);
        QVERIFY2(r.err.contains(why.toUtf8()) && r.err.endsWith("try --help\n"), r.err.constData());
        QVERIFY(!r.err.contains("1234"));
        QCOMPARE(r.out, QByteArray());
        QVERIFY(sim.LogLines().isEmpty());
    }

    // send and command by SMS: the count of SMS is printed and --yes sends
    // them; a call that cannot send by SMS is one usage line, the modem not
    // even opened.
    void sendBySms_data()
    {
        QTest::addColumn<QStringList>("args"); // {M}: the modem, {P}: the project
        QTest::addColumn<QByteArray>("card");  // the card's elements
        QTest::addColumn<int>("exit");
        QTest::addColumn<int>("sms");
        QTest::addColumn<QByteArray>("err"); // contained in stderr
        const QByteArray sms = "<sm>3</sm><chk>1</chk><dph>13800000001|</dph><sms>1</sms>";
        QTest::newRow("not confirmed") << QStringList{"send", "--project", "{P}", "--modem", "{M}"}
                                       << sms << 2 << 0 << QByteArray("give --yes");
        QTest::newRow("send --yes")
            << QStringList{"send", "--project", "{P}", "--modem", "{M}", "--yes"} << sms << 0 << 1
            << QByteArray("target 13800000001");
        QTest::newRow("command --yes --reply")
            << QStringList{"command", "--project", "{P}", "--modem", "{M}",
                           "--yes",   "--reply",   "--",  "*#1 x"}
            << sms << 1 << 1 << QByteArray(); // the card refuses the text: E:002
        QTest::newRow("no SMS card")
            << QStringList{"send", "--project", "{P}", "--modem", "{M}", "--yes"}
            << QByteArray("<sm>1</sm><chk>1</chk><dph>13800000001|</dph>") << 2 << 0
            << QByteArray("no card sent here goes by SMS");
        QTest::newRow("no target number")
            << QStringList{"send", "--project", "{P}", "--modem", "{M}", "--yes"}
            << QByteArray("<sm>3</sm><chk>1</chk><dph>|</dph><sms>1</sms>") << 2 << 0
            << QByteArray("East");
    }
    void sendBySms()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, card);
        QFETCH(int, exit);
        QFETCH(int, sms);
        QFETCH(QByteArray, err);
        CSimProcess sim;
        QVERIFY(sim.Start({QStringLiteral("--modem"), sim.LinkPath()}));
        QTemporaryDir dir;
        const QString strProject = KxTestWrite(
            dir.filePath(QStringLiteral("sms.gsmprj")),
            "<?xml version=\"1.0\"?><project ver=\"1\"><gsmcard><nm>East</nm>" + card +
                "<gsmpage><chk>1</chk><cont>Hello</cont></gsmpage></gsmcard></project>");
        args.replaceInStrings(QStringLiteral("{M}"), sim.LinkPath());
        args.replaceInStrings(QStringLiteral("{P}"), strProject);
        const Run r = Tool(args);
        QVERIFY2(r.nExit == exit, r.err.constData());
        QVERIFY2(r.err.contains(err), r.err.constData());
        QCOMPARE(sim.State().value(QStringLiteral("sms")).toInt(), sms);
        if (exit == 2 && sms == 0 && !err.contains("--yes"))
            QVERIFY(sim.LogLines().isEmpty()); // the modem was not opened
        else
            QVERIFY(r.out.contains(
                KxLinkString(KX_STR_SMS_COUNT).arg(1).arg(1).arg(1).arg(sim.LinkPath()).toUtf8()));
        if (args.contains(QStringLiteral("--reply")))
            QVERIFY2(r.out.contains("reply: E:"), r.out.constData());
    }

    // No modem at the path, and a port another program holds: when
    // ModemManager runs, the line names it.
    void portsThatCannotBeUsed()
    {
        QTemporaryDir dir;
        Run r = Tool({"modem", "--modem", dir.filePath("ttyUSB9")});
        QCOMPARE(r.nExit, 1);
        QCOMPARE(QString::fromUtf8(r.err),
                 QStringLiteral("kxgsm-%1: ").arg(QLatin1String(kSet)) +
                     KxLinkString(KX_STR_MODEM)
                         .arg(dir.filePath("ttyUSB9"), Why(KX_STR_PORT_NOT_FOUND)) +
                     u'\n');

        CSimProcess sim;
        QVERIFY(sim.Start({QStringLiteral("--modem"), sim.LinkPath()}));
        QSerialPort holder(sim.LinkPath());
        QVERIFY(holder.open(QIODevice::ReadWrite));
        // A process of ModemManager's name, as the desktop's would be.
        const QString strManager = dir.filePath("ModemManager");
        QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), strManager));
        QProcess manager;
        manager.start(strManager, {"30"});
        QVERIFY(manager.waitForStarted());
        r = Tool({"modem", "--modem", sim.LinkPath()});
        manager.kill();
        manager.waitForFinished();
        QCOMPARE(r.nExit, 1);
        QVERIFY2(r.err.count('\n') == 1 && r.err.contains("ModemManager"), r.err.constData());
        QVERIFY2(QString::fromUtf8(r.err).contains(Why(KX_STR_MODEM_MANAGER)), r.err.constData());
        QVERIFY(sim.LogLines().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliModem)
#include "tst_cli_modem.moc"

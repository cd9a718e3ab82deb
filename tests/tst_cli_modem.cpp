// kx-test: one command set
// kxgsm-cn modem against the simulated modem on a pseudo-terminal, in real
// time: what the modem tells as records, and every modem that cannot send as
// one line on stderr with the documented exit status, nothing asked of the
// modem when the call itself is wrong. Every call that opens the modem
// spends the driver's few seconds of start-up, so those calls are started
// ahead, side by side, and each case waits for its own.
#include "KxLinkText.h"
#include "tst_cli_tool.h"
#include "tst_files.h"
#include "tst_sim_process.h"
#include "tst_tool_runs.h"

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

    CToolRuns m_runs;

    // kxgsm-sim as a modem with these options, and the call for strTag.
    void Launch(const QString& strTag, const QStringList& simOptions,
                const std::function<QStringList(CToolRun*, QString*)>& fnArgs)
    {
        m_runs.Launch(strTag,
                      QStringList{QStringLiteral("--modem"), QStringLiteral("{L}")} + simOptions,
                      fnArgs);
    }

private slots:
    void initTestCase()
    {
        // A copy of the tool whose settings name the modem.
        Launch(QStringLiteral("recordsOfTheSettingsModem"),
               {QStringLiteral("--own-number"), QStringLiteral("+8613900000009"),
                QStringLiteral("--inbox"), QStringLiteral("10086=hello")},
               [](CToolRun* pRun, QString* pstrProgram)
               {
                   *pstrProgram = pRun->dir.filePath(QStringLiteral("kxgsm-") + kSet);
                   QFile::copy(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet, *pstrProgram);
                   KxTestWrite(*pstrProgram + QStringLiteral(".ini"),
                               "[App]\nModemDevice=" + QFile::encodeName(pRun->sim.LinkPath()) +
                                   "\n");
                   return QStringList{QStringLiteral("modem")};
               });
        Launch(QStringLiteral("pinFromFile"), {QStringLiteral("--pin"), QStringLiteral("1234")},
               [](CToolRun* pRun, QString*)
               {
                   return QStringList{"modem", "--modem", pRun->sim.LinkPath(), "--pin-file",
                                      PinFile(pRun->dir, "1234", 0600)};
               });
    }
    void cleanupTestCase() { m_runs.Clear(); }

    // A copy of the tool whose settings name the modem: no option needed.
    void recordsOfTheSettingsModem()
    {
        Run r;
        CToolRun* pRun = m_runs.Take(&r);
        QVERIFY(pRun && pRun->bStarted);
        CSimProcess& sim = pRun->sim;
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
        // Each row's call starts here, side by side with the others.
        auto row = [this](const char* pTag, const QStringList& simOptions, const QByteArray& pin,
                          const QString& strWhy, bool bRecords, int nPinAttempts)
        {
            QTest::newRow(pTag) << simOptions << pin << strWhy << bRecords << nPinAttempts;
            Launch(QStringLiteral("modemsThatCannotSend/") + QLatin1String(pTag), simOptions,
                   [pin](CToolRun* pRun, QString*)
                   {
                       QStringList args{QStringLiteral("modem"), QStringLiteral("--modem"),
                                        pRun->sim.LinkPath()};
                       if (!pin.isEmpty())
                           args << QStringLiteral("--pin-file") << PinFile(pRun->dir, pin, 0600);
                       return args;
                   });
        };
        row("no SIM", {QStringLiteral("--no-sim")}, QByteArray(), Why(KX_STR_MODEM_NO_SIM), false,
            0);
        row("PIN wanted, none at hand", {QStringLiteral("--pin"), QStringLiteral("1234")},
            QByteArray(), Why(KX_STR_MODEM_PIN_NEEDED), false, 0);
        row("PIN refused", {QStringLiteral("--pin"), QStringLiteral("1234")}, QByteArray("4321"),
            Why(KX_STR_MODEM_PIN_REFUSED), false, 1);
        row("no network", {QStringLiteral("--no-network")}, QByteArray(),
            Why(KX_STR_MODEM_NO_NETWORK), true, 0);
    }
    void modemsThatCannotSend()
    {
        QFETCH(QString, why);
        QFETCH(bool, records);
        QFETCH(int, pinAttempts);
        Run r;
        CToolRun* pRun = m_runs.Take(&r);
        QVERIFY(pRun && pRun->bStarted);
        const CSimProcess& sim = pRun->sim;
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
        Run r;
        CToolRun* pRun = m_runs.Take(&r);
        QVERIFY(pRun && pRun->bStarted);
        const CSimProcess& sim = pRun->sim;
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
        // Each row's call starts here, side by side with the others.
        auto row = [this](const char* pTag, const QStringList& args, const QByteArray& card,
                          int nExit, int nSms, const QByteArray& err)
        {
            QTest::newRow(pTag) << args << card << nExit << nSms << err;
            Launch(QStringLiteral("sendBySms/") + QLatin1String(pTag), {},
                   [args, card](CToolRun* pRun, QString*)
                   {
                       const QString strProject = KxTestWrite(
                           pRun->dir.filePath(QStringLiteral("sms.gsmprj")),
                           "<?xml version=\"1.0\"?><project ver=\"1\"><gsmcard><nm>East</nm>" +
                               card +
                               "<gsmpage><chk>1</chk><cont>Hello</cont></gsmpage></gsmcard>"
                               "</project>");
                       QStringList filled = args;
                       filled.replaceInStrings(QStringLiteral("{M}"), pRun->sim.LinkPath());
                       filled.replaceInStrings(QStringLiteral("{P}"), strProject);
                       return filled;
                   });
        };
        const QByteArray sms = "<sm>3</sm><chk>1</chk><dph>13800000001|</dph><sms>1</sms>";
        row("not confirmed", {"send", "--project", "{P}", "--modem", "{M}"}, sms, 2, 0,
            "give --yes");
        row("send --yes", {"send", "--project", "{P}", "--modem", "{M}", "--yes"}, sms, 0, 1,
            "target 13800000001");
        row("command --yes --reply",
            {"command", "--project", "{P}", "--modem", "{M}", "--yes", "--reply", "--", "*#1 x"},
            sms, 1, 1, QByteArray()); // the card refuses the text: E:002
        row("no SMS card", {"send", "--project", "{P}", "--modem", "{M}", "--yes"},
            "<sm>1</sm><chk>1</chk><dph>13800000001|</dph>", 2, 0, "no card sent here goes by SMS");
        row("no target number", {"send", "--project", "{P}", "--modem", "{M}", "--yes"},
            "<sm>3</sm><chk>1</chk><dph>|</dph><sms>1</sms>", 2, 0, "East");
    }
    void sendBySms()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exit);
        QFETCH(int, sms);
        QFETCH(QByteArray, err);
        Run r;
        CToolRun* pRun = m_runs.Take(&r);
        QVERIFY(pRun && pRun->bStarted);
        const CSimProcess& sim = pRun->sim;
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

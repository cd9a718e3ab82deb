// kx-test: one command set
// The command-line tool against the simulated card on a pseudo-terminal, in
// real time: send, command, and render beside what the card shows. Each
// exchange waits the link's fixed second, so the single sends and commands
// are started ahead, side by side, and each case waits for its own.
#include "tst_cli_tool.h"
#include "tst_files.h"
#include "tst_sim_process.h"
#include "tst_tool_runs.h"

#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QThread>
#include <QtTest>

class TestCliSim : public QObject
{
    Q_OBJECT

    CToolRuns m_runs;

    // The call for strTag: the tool with args, "{D}" in them standing for
    // the simulator's device.
    void Launch(const QString& strTag, const QStringList& simOptions, const QStringList& args)
    {
        m_runs.Launch(strTag, simOptions,
                      [args](CToolRun* pRun, QString*)
                      {
                          QStringList filled = args;
                          filled.replaceInStrings(QStringLiteral("{D}"), pRun->sim.Device());
                          return filled;
                      });
    }

private slots:
    void initTestCase()
    {
        Launch(QStringLiteral("sendThroughTheSimulator"), {},
               {"send", "--project", Data("cli-project.gsmprj"), "--port", "/dev/kx-no-such-port",
                "--port", "{D}", "--time", "300"});
        // Frame 1 is the probe; frames 2 and 3 are the first command and its retry.
        Launch(QStringLiteral("sendStopsAtTheFirstFailingCard"),
               {"--fail", "2=E:002", "--fail", "3=E:002"},
               {"send", "--project", Data("cli-project.gsmprj"), "--port", "{D}", "--time", "300"});
        Launch(QStringLiteral("commandWithReply"), {},
               {"command", Head("版本", "FVER"), "--project", Data("cli-project.gsmprj"), "--port",
                "{D}", "--time", "300", "--reply"});
        Launch(QStringLiteral("commandRejected"), {"--fail", "2=E:004"},
               {"command", Head("亮度", "JLIT") + "5", "--project", Data("cli-project.gsmprj"),
                "--port", "{D}", "--time", "300"});
    }
    void cleanupTestCase() { m_runs.Clear(); }

    // The toolbar's send against a simulated card: every box the GUI would
    // show comes out as a record, and progress goes to stderr.
    void sendThroughTheSimulator()
    {
        Run r;
        CToolRun* pRun = m_runs.Take(&r);
        QVERIFY(pRun && pRun->bStarted);
        const CSimProcess& sim = pRun->sim;
        QCOMPARE(QString::fromUtf8(r.out), QStringLiteral("information: 指令执行成功!\n"
                                                          "information: 指令执行成功!\n"
                                                          "information: 已完成发送\n"));
        QCOMPARE(r.nExit, 0);
        const QString err = QString::fromUtf8(r.err);
        QVERIFY2(err.contains("card 1 of 2, command 3 of 3"), r.err.constData());
        QVERIFY(err.contains("card 2 of 2, command 1 of 1"));
        // The card holds what the listing holds: three messages of the first
        // card, then the clock of the third over ID 000.
        QVERIFY(sim.LogLines().size() >= 6);
    }

    void sendStopsAtTheFirstFailingCard()
    {
        Run r;
        CToolRun* pRun = m_runs.Take(&r);
        QVERIFY(pRun && pRun->bStarted);
        QCOMPARE(r.nExit, 1);
        // The line names the last command that failed: with message 000 refused,
        // the card refuses the later ones as out of order. The report leads
        // to it: the card, the message and its ID.
        // One record, its lines joined; the GUI's box shows the information
        // icon, but a script reads that the send failed.
        const QString failed =
            QStringLiteral(
                "门店:; E110:追加信息时，顺序错误，或出现没有原始信息直接追加的情况。, ") +
            (Head("完整", "E") + "001").left(5) + "... (表盘, ID 002)";
        QCOMPARE(QString::fromUtf8(r.out), "error: " + failed + "\n");
    }

    // Sends that cannot reach a sign say so and fail, sending nothing.
    void sendThatCannotReachASign_data()
    {
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<int>("exit");
        QTest::addColumn<QString>("out");
        QTest::newRow("DTU mode without a DTU number")
            << QByteArray("<sm>0</sm>") << QByteArray("<sm>1</sm>") << 1
            << QStringLiteral("error: 控制卡“门店”没有DTU目标号码");
        QTest::newRow("nothing ticked") << QByteArray("<chk>1</chk>") << QByteArray("<chk>0</chk>")
                                        << 3 << QStringLiteral("warning: 未选中内容!\n");
    }
    void sendThatCannotReachASign()
    {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(int, exit);
        QFETCH(QString, out);
        QTemporaryDir dir;
        const QString strProject =
            KxTestWrite(dir.filePath(QStringLiteral("p.gsmprj")),
                        KxTestRead(Data("cli-project.gsmprj")).replace(from, to));
        CSimProcess sim;
        QVERIFY(sim.Start());
        const Run r =
            Tool({"send", "--project", strProject, "--port", sim.Device(), "--time", "300"});
        QCOMPARE(r.nExit, exit);
        QVERIFY2(QString::fromUtf8(r.out).startsWith(out), r.out.constData());
        QVERIFY(sim.LogLines().isEmpty());
    }

    void commandWithReply()
    {
        Run r;
        CToolRun* pRun = m_runs.Take(&r);
        QVERIFY(pRun && pRun->bStarted);
        QCOMPARE(r.nExit, 0);
        const QStringList lines = QString::fromUtf8(r.out).split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("information: 指令执行成功!"));
        QVERIFY2(lines[1].startsWith("reply: VER:VI-DAR"), qPrintable(lines[1]));
    }

    void commandRejected()
    {
        Run r;
        CToolRun* pRun = m_runs.Take(&r);
        QVERIFY(pRun && pRun->bStarted);
        QCOMPARE(r.nExit, 1);
        QCOMPARE(
            QString::fromUtf8(r.out),
            QStringLiteral(
                "error: 门店:; "
                "E004:指令参数错误，即指令格式完全正确，但是参数属于协议规定外的字符。 E:004\n"));
    }

    void noDeviceFound()
    {
        const Run r = Tool({"command", "x", "--project", Data("cli-project.gsmprj"), "--port",
                            "/dev/kx-no-such-port"});
        QCOMPARE(r.nExit, 1);
        const QString out = QString::fromUtf8(r.out);
        QVERIFY2(out.startsWith(QStringLiteral("error: 未能在串口出找到通信设备!")),
                 r.out.constData());
        QVERIFY(out.contains("/dev/kx-no-such-port"));
    }

    // What the simulated card shows after a send is what render draws from
    // the project: three zones, three colours, two faces and three sizes,
    // and a text the send splits over two IDs.
    void renderMatchesTheSimulator()
    {
        const QString project = Data("preview-project.gsmprj");
        QTemporaryDir dir;
        const QString simPicture = dir.filePath("sim.png");
        CSimProcess sim;
        QVERIFY(sim.Start({"--render", simPicture}));
        for (const char* what : {"screen", "zones"})
        {
            const Run built = Tool({"build", what, "--project", project});
            QCOMPARE(built.nExit, 0);
            const Run sent = Tool({"command", QString::fromUtf8(built.out).trimmed(), "--project",
                                   project, "--port", sim.Device(), "--time", "300"});
            QCOMPARE(sent.nExit, 0);
        }
        QCOMPARE(
            Tool({"send", "--project", project, "--port", sim.Device(), "--time", "300"}).nExit, 0);
        const QJsonObject messages = sim.State().value("messages").toObject();
        QCOMPARE(messages.keys(), (QStringList{"000", "001", "002", "003"}));
        // 001 and 002 are the pieces of one text, and the card reads them so.
        const QJsonArray sign = sim.State().value("sign").toArray();
        QCOMPARE(sign.size(), 3);
        const QString longText = sign[1].toObject().value("body").toString();
        QCOMPARE(longText.size(), 230);
        QVERIFY(KxTestRead(project).contains(longText.toUtf8()));

        const QString drawn = dir.filePath("render.png");
        QCOMPARE(Tool({"render", "--project", project, "--out", drawn}).nExit, 0);
        const QImage expected(drawn);
        QCOMPARE(expected.size(), QSize(160, 64));
        // The picture is written after the frame's answer; wait for the last one.
        QElapsedTimer timer;
        timer.start();
        while (QImage(simPicture) != expected && timer.elapsed() < 5000)
            QThread::msleep(20);
        QCOMPARE(QImage(simPicture), expected);

        // Larger, one message alone, a moment of play.
        const Run scaled = Tool({"render", "--project", project, "--scale", "3", "--message", "0",
                                 "--at", "0.2", "--out", drawn});
        QCOMPARE(scaled.nExit, 0);
        QCOMPARE(QImage(drawn).size(), QSize(480, 192));
    }
};

QTEST_GUILESS_MAIN(TestCliSim)
#include "tst_cli_sim.moc"

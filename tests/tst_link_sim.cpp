// kx-test: one command set
// The real serial link (QSerialPort on a pseudo-terminal) against
// kxgsm-sim, in real time. Kept to a few exchanges: each one waits at least
// the link's fixed second.
#include "CardCommands.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxIO.h"
#include "KxLinkText.h"
#include "KxMsgBox.h"
#include "KxPortList.h"
#include "KxSerialPort.h"
#include "SendFlow.h"
#include "Settings.h"
#include "tst_real_link.h"
#include "tst_sim_process.h"

#include <QJsonArray>
#include <QtTest>

// Runs card sends through CSendFlow and CKxIO over the real serial link against a simulator
// process, then checks what the simulator recorded. Each test starts its own CSimProcess and
// points the link at a port list whose first entry is a path that does not exist, so every search
// passes a missing device before it finds the simulator. Message boxes raised during a send
// collect in m_lstBoxes for comparison, and the simulator's JSON state and log lines show what
// actually crossed the wire. init clears the boxes and installs an empty port list, and cleanup
// drops the environment.
class TestLinkSim : public QObject
{
    Q_OBJECT

    QStringList m_lstBoxes;
    std::unique_ptr<CKxLinkEnv::CUse> m_pEnv;
    QTemporaryDir m_dir;

    void UseEnv(const QStringList& ports)
    {
        // The old use ends before the new one begins; plain assignment would build the new one
        // while the old was still in place.
        m_pEnv.reset();
        m_pEnv = UseRealLink(&m_lstBoxes, ports, 100); // a silent exchange stays short
    }
    // The simulator behind a port list that starts with a missing device.
    void UsePorts(const CSimProcess& sim)
    {
        // m_dir is a fresh temporary directory and nothing here creates this name in it, so it is
        // always absent.
        UseEnv({m_dir.filePath(QStringLiteral("missing")), sim.LinkPath()});
    }

private slots:
    void init()
    {
        m_lstBoxes.clear();
        // A test that never calls UsePorts gets no ports at all, but still has its boxes
        // collected.
        UseEnv({});
    }
    void cleanup() { m_pEnv.reset(); }

    void serialModes_data()
    {
        // Each row pairs a send mode with the encoding the simulator should report for the last
        // frame it received.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("serial mode") << 0 << QStringLiteral("GBK");
        QTest::newRow("serial mode -U") << 2 << QStringLiteral("UTF-16LE");
    }
    void serialModes()
    {
        QFETCH(int, mode);
        QFETCH(QString, encoding);
        CSimProcess sim;
        QVERIFY(sim.Start());
        UsePorts(sim);

        CGsmCard card;
        card.SetSendMode(mode);
        card.SetWidth(128);
        QString strCmd;
        // The length that BuildScreenCommand returns goes to SendCommand unchanged, and 1 means
        // the send succeeded.
        const int nLength = card.BuildScreenCommand(&strCmd);
        QCOMPARE(CSendFlow().SendCommand(card, strCmd, nLength), 1);
        QCOMPARE(m_lstBoxes, QStringList{QStringLiteral("指令执行成功!")});
        // The card remembers where it was found, for the next send.
        QCOMPARE(card.GetPort(), sim.LinkPath());

        const QJsonObject state = sim.State();
        QCOMPARE(
            state.value(QStringLiteral("screen")).toObject().value(QStringLiteral("width")).toInt(),
            128);
        QCOMPARE(state.value(QStringLiteral("lastEncoding")).toString(), encoding);
        QCOMPARE(state.value(QStringLiteral("frames")).toInt(), 2); // the probe and the command
    }

    void dtuModeAndTheVersionReply()
    {
        CSimProcess sim;
        QVERIFY(sim.Start({QStringLiteral("--dtu")}));
        UsePorts(sim);

        CGsmCard card;
        card.SetSendMode(3);
        card.SetDtuPhones(QStringLiteral("13800000000"));
        QString strCmd;
        BuildVersionCommand(&strCmd);
        char szReply[64] = {};
        // The buffer is zeroed and at most 63 bytes are asked for, so a zero byte always ends the
        // reply when it is read back as a C string.
        QCOMPARE(CSendFlow().SendCommand(card, strCmd, int(strCmd.size()), szReply, 63), 1);
        QCOMPARE(QByteArray(szReply), QByteArray("VER:VI-DAR RI-ZOR-O21 V5.5"));

        const QStringList log = sim.LogLines();
        // One log line is the setup entry, which must begin with the given bytes, and the other is
        // the phone list and command in UTF-16LE.
        QCOMPARE(log.size(), 2);
        QVERIFY2(log[0].contains(QStringLiteral("#1 40 bytes: 00 00 00 00 00 00 00 00 4b 00")),
                 qPrintable(log[0]));
        QVERIFY2(log[1].contains(QStringLiteral("UTF-16LE 13800000000,") + strCmd),
                 qPrintable(log[1]));
    }

    void messageListWithARetry()
    {
        // The first message command goes unanswered once; the retry gets it in.
        CSimProcess sim;
        QVERIFY(sim.Start({QStringLiteral("--fail"), QStringLiteral("2=")}));
        UsePorts(sim);

        CGsmCard card;
        auto* pPage = new CGsmPage(&card);
        card.AddPage(pPage);
        auto* pSecond = new CGsmPage(&card);
        pSecond->SetContent(QStringLiteral("第二条"));
        card.AddPage(pSecond);
        QStringList commands;
        for (CGsmPage* p : card.GetPageList())
            p->BuildCommands(&commands, int(commands.size()));
        QCOMPARE(CSendFlow().SendCommandList(card, &commands), 1);
        QCOMPARE(m_lstBoxes, QStringList{QStringLiteral("指令执行成功!")});

        const QJsonObject messages = sim.State().value(QStringLiteral("messages")).toObject();
        // The first page's content is never set, so this is the text of a fresh page.
        QCOMPARE(messages.value(QStringLiteral("000"))
                     .toObject()
                     .value(QStringLiteral("body"))
                     .toString(),
                 QStringLiteral("欢迎使用"));
        QCOMPARE(messages.value(QStringLiteral("001"))
                     .toObject()
                     .value(QStringLiteral("body"))
                     .toString(),
                 QStringLiteral("第二条"));
        QCOMPARE(sim.State().value(QStringLiteral("commands")).toInt(), 4); // probe, 000 twice, 001
    }

    void silentCard()
    {
        CSimProcess sim;
        QVERIFY(sim.Start({QStringLiteral("--silent")}));
        UsePorts(sim);
        CKxIO link(KxVersionQuery());
        // The simulator takes the probe but never answers it, so opening fails with this result id
        // after exactly one logged write.
        QVERIFY(!link.OpenPort(0));
        QCOMPARE(link.GetResultId(), 42030);
        QCOMPARE(sim.LogLines().size(), 1);
    }

    void portHeldByAnotherProgram()
    {
        CSimProcess sim;
        QVERIFY(sim.Start());
        CKxSerialPort holder;
        // The holder stays open until the end of the test, so the port is still taken when the
        // send looks for a device.
        QVERIFY(holder.Open(sim.LinkPath()));
        UsePorts(sim);

        CGsmCard card;
        QString strCmd;
        BuildVersionCommand(&strCmd);
        QCOMPARE(CSendFlow().SendCommand(card, strCmd, int(strCmd.size())), 0);
        // The message names each port in list order, with its own reason.
        QCOMPARE(m_lstBoxes, QStringList{QStringLiteral("未能在串口出找到通信设备!\r\n") +
                                         m_dir.filePath(QStringLiteral("missing")) +
                                         QStringLiteral(": 设备不存在。\r\n") + sim.LinkPath() +
                                         QStringLiteral(": 已被其他程序占用。")});
        // Neither port opened, so nothing reached the simulator.
        QCOMPARE(sim.LogLines().size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLinkSim)
#include "tst_link_sim.moc"

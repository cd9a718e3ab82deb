// A card's send operations and its block of the exported listing, on the
// scripted port: targets, retries, the report texts, the message boxes and
// a cancelled action.
#include "CardCommands.h"
#include "ExportList.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxCodePage.h"
#include "KxMsgBox.h"
#include "KxSendProgress.h"
#include "ProjectSend.h"
#include "SendFlow.h"
#include "Settings.h"
#include "Vocabulary.h"
#include "tst_link_fake.h"

#include <QtTest>

namespace
{
// A message box the flow raised, as init's fnMessage records it, so a test can check both the text
// and the icon after the call.
struct Box
{
    QString strText;
    KxMsgIcon icon;
};

// The exact texts the reports are compared against; a full success shows kSuccess alone, without
// the card name, while a failure report starts with kCard.
const QString kSuccess = QStringLiteral("指令执行成功!");
const QString kCommError = QStringLiteral("通信错误!");
const QString kE002 = QStringLiteral("E002:无法识别，或不支持的指令。");
// A report names its card first.
const QString kCard = QStringLiteral("东门:\r\n");

// A write's text as the card sees it, whatever the mode.
QString WrittenText(const QByteArray& bytes, int nMode)
{
    // Modes 2 and 3 write raw UTF-16 in host order, so the bytes are read back as char16_t and an
    // odd trailing byte is dropped by the halving; modes 0 and 1 go through KxFromAnsi. Setup
    // treats 1 and 3 as the DTU modes.
    if (nMode == 2 || nMode == 3)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()),
                                  bytes.size() / 2);
    return KxFromAnsi(bytes);
}
} // namespace

// init gives each test a fresh fake world, link environment and card named 东门, and a fresh box
// record; cleanup tears them down again.
class TestSend : public QObject
{
    Q_OBJECT

    std::unique_ptr<CFakeWorld> m_pWorld;
    // Keeps the fake-world environment in use for as long as it lives; it holds a pointer into
    // m_pWorld.
    std::unique_ptr<CKxLinkEnv::CUse> m_pEnv;
    QList<Box> m_boxes;
    std::unique_ptr<CGsmCard> m_pCard;
    // The device on port "A"; Setup replaces it, and the fake world keeps its own reference.
    std::shared_ptr<CFakeDevice> m_pDev;

    // The card on port "A" in the given mode. Every command is answered by
    // fnReply (given the text the card received), the probe as a card or
    // DTU answers it.
    void Setup(int nMode, std::function<QByteArray(const QString&)> fnReply)
    {
        // Set first: both the answer function and Sent() decode writes by this mode.
        m_pCard->SetSendMode(nMode);
        m_pDev = m_pWorld->Add(QStringLiteral("A"));
        m_pWorld->m_lstPorts = {QStringLiteral("A")};
        const bool bDtu = nMode == 1 || nMode == 3;
        // The probe answer is a DTU's in modes 1 and 3 and a card's in modes 0 and 2.
        auto fnProbe = bDtu ? DtuAnswers() : CardAnswers();
        // Captures by value because the function outlives Setup; a fnReply that itself holds a
        // reference, as in failureShowsOnlyThisExchangesReply, still sees later changes.
        m_pDev->fnAnswer = [=](const QByteArray& written)
        {
            CFakeAnswer probe = fnProbe(written);
            // A write counts as the probe if it starts with a zero byte or if the probe script
            // answers it with a version; anything else is a command and gets fnReply's text for
            // the decoded write.
            if (written.startsWith('\0') || probe.bytes.startsWith("VER:"))
                return probe;
            return CFakeAnswer{fnReply(WrittenText(written, nMode)), 10};
        };
    }
    // What went out after the probe, as texts.
    QStringList Sent() const
    {
        QStringList texts;
        // Starts at 1 to skip the probe's write; retries stay in the list, so a command written
        // twice shows twice.
        for (int i = 1; i < m_pDev->writes.size(); ++i)
            texts.append(WrittenText(m_pDev->writes[i], m_pCard->GetSendMode()));
        return texts;
    }

private slots:
    void init()
    {
        m_pWorld = std::make_unique<CFakeWorld>();
        m_boxes.clear();
        CKxLinkEnv env = FakeWorldEnv(m_pWorld.get());
        // Gives the fake link a reply time of 1500 for every test.
        env.nReplyTimeMs = 1500;
        env.fnMessage = [this](const QString& strText, KxMsgIcon icon) {
            m_boxes.append(Box{strText, icon});
        };
        m_pEnv = std::make_unique<CKxLinkEnv::CUse>(std::move(env));
        m_pCard = std::make_unique<CGsmCard>();
        m_pCard->SetName(QStringLiteral("东门"));
    }
    void cleanup()
    {
        // Reverse order of creation: the environment points into the world, so it must end before
        // the world does.
        m_pCard.reset();
        m_pEnv.reset();
        m_pWorld.reset();
        // Undoes the card position 2 of 3 that progressSteps sets, so the steps of later tests do
        // not carry it.
        KxSetSendCard(0, 0);
    }

    void sendCommandReports_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("dtu");
        // failing holds whole received texts, including a DTU's "number," prefix, which is why the
        // DTU rows name "139,CMD" rather than "CMD".
        QTest::addColumn<QStringList>("failing"); // texts the card rejects with E:002
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("serial, accepted") << 0 << QString() << QStringList() << 1 << kSuccess
                                          << QStringList{QStringLiteral("CMD")};
        // A rejection reports the result text and then the raw reply after a space.
        QTest::newRow("serial, rejected: result text and reply")
            << 2 << QString() << QStringList{QStringLiteral("CMD")} << 0
            << kCard + kE002 + QStringLiteral(" E:002") << QStringList{QStringLiteral("CMD")};
        // A rejected single command is not written again: 139,CMD goes out once, and only the
        // failing number is named.
        QTest::newRow("DTU, second number fails")
            << 1 << QStringLiteral("138|139") << QStringList{QStringLiteral("139,CMD")} << 0
            << kCard + QStringLiteral("139, ") + kE002
            << QStringList{QStringLiteral("138,CMD"), QStringLiteral("139,CMD")};
        // Both failures are appended with no separator between them.
        QTest::newRow("DTU, both fail: lines run together")
            << 3 << QStringLiteral("138|139")
            << QStringList{QStringLiteral("138,CMD"), QStringLiteral("139,CMD")} << 0
            << kCard + QStringLiteral("138, ") + kE002 + QStringLiteral("139, ") + kE002
            << QStringList{QStringLiteral("138,CMD"), QStringLiteral("139,CMD")};
        // Here the empty piece before the bar is still sent, as ",CMD"; contrast noDtuNumber,
        // where pieces that are all empty count as no number.
        QTest::newRow("DTU, an empty number among others is tried")
            << 1 << QStringLiteral("|139") << QStringList() << 1 << kSuccess
            << QStringList{QStringLiteral(",CMD"), QStringLiteral("139,CMD")};
    }
    void sendCommandReports()
    {
        QFETCH(int, mode);
        QFETCH(QString, dtu);
        QFETCH(QStringList, failing);
        QFETCH(int, result);
        QFETCH(QString, box);
        QFETCH(QStringList, sent);
        // A null dtu means SetDtuPhones is never called, which differs from the explicit "" of the
        // noDtuNumber rows.
        if (!dtu.isNull())
            m_pCard->SetDtuPhones(dtu);
        Setup(mode, [failing](const QString& strText)
              { return failing.contains(strText) ? QByteArray("E:002") : QByteArray("E:000"); });

        // The third argument is the command's length (3 for "CMD"); the result is 1 for success
        // and 0 for failure.
        QCOMPARE(CSendFlow().SendCommand(*m_pCard, QStringLiteral("CMD"), 3), result);
        QCOMPARE(Sent(), sent);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].strText, box);
        QCOMPARE(m_boxes[0].icon, KxMsgIcon::Information);
        // The port is closed again on every path, rejected or accepted.
        QVERIFY(!m_pDev->bOpen); // closed whatever happened
    }

    // An empty text or a zero length returns 0 with no box and not even a probe write; a null list
    // is also refused silently.
    void sendCommandNothingToSend()
    {
        Setup(0, [](const QString&) { return QByteArray("E:000"); });
        QCOMPARE(CSendFlow().SendCommand(*m_pCard, QString(), 0), 0);
        QCOMPARE(CSendFlow().SendCommand(*m_pCard, QStringLiteral("CMD"), 0), 0);
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(m_pDev->writes.size(), 0);
        QCOMPARE(CSendFlow().SendCommandList(*m_pCard, nullptr), 0);
        QVERIFY(m_boxes.isEmpty());
    }

    void noDtuNumber_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("dtu");
        QTest::newRow("never set") << 1 << QString();
        QTest::newRow("empty text") << 3 << QString("");
        QTest::newRow("only bars") << 1 << QStringLiteral("||");
    }
    void noDtuNumber()
    {
        // Nothing could reach the sign: a failure that says where the number
        // goes, for both sends, and the port is not even opened.
        QFETCH(int, mode);
        QFETCH(QString, dtu);
        if (!dtu.isNull())
            m_pCard->SetDtuPhones(dtu);
        Setup(mode, [](const QString&) { return QByteArray("E:000"); });
        const QStringList list{QStringLiteral("ONE")};
        // Each of the two sends raises its own error box before any port is opened, hence two
        // boxes and nOpens 0.
        QCOMPARE(CSendFlow().SendCommand(*m_pCard, QStringLiteral("CMD"), 3), 0);
        QCOMPARE(CSendFlow().SendCommandList(*m_pCard, &list), 0);
        QCOMPARE(m_pDev->nOpens, 0);
        QCOMPARE(m_boxes.size(), 2);
        for (const Box& box : m_boxes)
        {
            QCOMPARE(box.icon, KxMsgIcon::Error);
            QVERIFY2(box.strText.contains(QStringLiteral("东门")) &&
                         box.strText.contains(QStringLiteral("DTU")) &&
                         box.strText.contains(QStringLiteral("屏参设置")),
                     qPrintable(box.strText));
        }
    }

    void failureShowsOnlyThisExchangesReply()
    {
        // The card rejects once, then falls silent: the second report must
        // not show the first reply as if the silent card had sent it.
        bool bSilent = false;
        // bSilent is captured by reference, so flipping it after Setup switches the answers for
        // the second send.
        Setup(0, [&](const QString&) { return bSilent ? QByteArray() : QByteArray("E:002"); });
        QCOMPARE(CSendFlow().SendCommand(*m_pCard, QStringLiteral("CMD"), 3), 0);
        QCOMPARE(m_boxes[0].strText, kCard + kE002 + QStringLiteral(" E:002"));
        bSilent = true;
        QCOMPARE(CSendFlow().SendCommand(*m_pCard, QStringLiteral("CMD"), 3), 0);
        // With no reply, the space after the error text is followed by nothing; the earlier E:002
        // must not reappear.
        QCOMPARE(m_boxes[1].strText, kCard + kCommError + u' ');
    }

    void noDeviceBox()
    {
        // No Setup here: the only port's device fails to open with strOpenError, and the box joins
        // the port and that error.
        m_pWorld->m_lstPorts = {QStringLiteral("/dev/ttyUSB0")};
        m_pWorld->Add(QStringLiteral("/dev/ttyUSB0"))->strOpenError = QStringLiteral("没有权限。");
        QCOMPARE(CSendFlow().SendCommand(*m_pCard, QStringLiteral("CMD"), 3), 0);
        const QStringList noCommands;
        // Unlike a null list, an empty list still searches the ports and so reports the missing
        // device.
        QCOMPARE(CSendFlow().SendCommandList(*m_pCard, &noCommands), 0);
        QCOMPARE(m_boxes.size(), 2);
        for (const Box& box : m_boxes)
        {
            QCOMPARE(box.icon, KxMsgIcon::Error);
            QCOMPARE(box.strText,
                     QStringLiteral("未能在串口出找到通信设备!\r\n/dev/ttyUSB0: 没有权限。"));
        }
    }

    void silentDeviceBox()
    {
        Setup(0, [](const QString&) { return QByteArray(); });
        // With no answer function even the probe goes unanswered, and the box is the bare
        // kCommError, with no card name.
        m_pDev->fnAnswer = nullptr;
        QCOMPARE(CSendFlow().SendCommand(*m_pCard, QStringLiteral("CMD"), 3), 0);
        QCOMPARE(m_boxes[0].strText, kCommError);
        QCOMPARE(m_boxes[0].icon, KxMsgIcon::Error);
    }

    void replyBufferReachesTheCaller()
    {
        Setup(0, nullptr);
        // The version query, the one command a version answer belongs to
        // (the probe is answered by the device's script, the query here).
        m_pDev->answers = {CFakeAnswer{"VER:VI-DAR RI-ZOR-O21 V1.0", 10},
                           CFakeAnswer{"VER:VI-DAR VI-DAD-A21 V2.3", 10}};
        // 64 zeroed bytes but a limit of 63 leave a terminator, so QByteArray(szReply) stops at
        // the reply's end.
        char szReply[64] = {};
        const QString strQuery = KxVersionQuery();
        CSendFlow flow;
        // The reply copied out is the second scripted answer.
        QCOMPARE(flow.SendCommand(*m_pCard, strQuery, int(strQuery.size()), szReply, 63), 1);
        QCOMPARE(QByteArray(szReply), QByteArray("VER:VI-DAR VI-DAD-A21 V2.3"));
        // The flow's record holds the same reply as the link decoded it.
        QCOMPARE(flow.GetReport().m_cards[0].targets[0].commands[0].attempts.last().ReplyText(),
                 QStringLiteral("VER:VI-DAR VI-DAD-A21 V2.3"));
    }

    void dtuCommandTooLong()
    {
        m_pCard->SetDtuPhones(QStringLiteral("13800000000|139"));
        Setup(1, [](const QString&) { return QByteArray("E:000"); });
        // "139," plus 500 characters makes a 504-character write, and "13800000000," plus 500
        // makes 512; the longer one is never written and is reported as a communication error for
        // that number.
        const QString strCmd(500, u'A'); // fits behind 139, not behind the 11-digit number
        QCOMPARE(CSendFlow().SendCommand(*m_pCard, strCmd, int(strCmd.size())), 0);
        QCOMPARE(Sent(), QStringList{QStringLiteral("139,") + strCmd});
        QCOMPARE(m_boxes[0].strText, kCard + QStringLiteral("13800000000, ") + kCommError);
    }

    void listReports_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("dtu");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("failing"); // texts rejected every time
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("box");
        // Commands written after the probe: every command once per target,
        // and a rejected one twice.
        QTest::addColumn<int>("writes");
        const QStringList three{QStringLiteral("ABCD"), QStringLiteral("LONGCOMMAND1"),
                                QStringLiteral("LONGCOMMAND2")};
        QTest::newRow("empty list")
            << 0 << QString() << QStringList() << QStringList() << 1 << kSuccess << 0;
        QTest::newRow("all accepted")
            << 2 << QString() << three << QStringList() << 1 << kSuccess << 3;
        // A short command is quoted in full with a trailing space; a long one is cut to its first
        // five characters plus "...".
        QTest::newRow("short command in full")
            << 0 << QString() << three << QStringList{QStringLiteral("ABCD")} << 0
            << kCard + kE002 + QStringLiteral(", ABCD \r\n \r\n") << 4;
        // Although ABCD failed too, the report names only LONGCOMMAND1, the last failure.
        QTest::newRow("the last failure names the line")
            << 0 << QString() << three
            << QStringList{QStringLiteral("ABCD"), QStringLiteral("LONGCOMMAND1")} << 0
            << kCard + kE002 + QStringLiteral(", LONGC...\r\n \r\n") << 5;
        QTest::newRow("DTU, second number")
            << 3 << QStringLiteral("138|139") << three
            << QStringList{QStringLiteral("139,LONGCOMMAND2")} << 0
            << kCard + QStringLiteral("139, ") + kE002 + QStringLiteral(", LONGC...\r\n \r\n") << 7;
        // ABCD is written twice to each number, plus two more commands each: 4 + 4 = 8, and each
        // number gets its own line in the report.
        QTest::newRow("DTU, both numbers")
            << 1 << QStringLiteral("138|139") << three
            << QStringList{QStringLiteral("138,ABCD"), QStringLiteral("139,ABCD")} << 0
            << kCard + QStringLiteral("138, ") + kE002 + QStringLiteral(", ABCD \r\n \r\n") +
                   QStringLiteral("139, ") + kE002 + QStringLiteral(", ABCD \r\n \r\n")
            << 8;
    }
    void listReports()
    {
        QFETCH(int, mode);
        QFETCH(QString, dtu);
        QFETCH(QStringList, list);
        QFETCH(QStringList, failing);
        QFETCH(int, result);
        QFETCH(QString, box);
        QFETCH(int, writes);
        if (!dtu.isNull())
            m_pCard->SetDtuPhones(dtu);
        Setup(mode, [failing](const QString& strText)
              { return failing.contains(strText) ? QByteArray("E:002") : QByteArray("E:000"); });
        QCOMPARE(CSendFlow().SendCommandList(*m_pCard, &list), result);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].strText, box);
        QCOMPARE(m_boxes[0].icon, KxMsgIcon::Information);
        QVERIFY(!m_pDev->bOpen);
        // Even with two DTU numbers, the whole list shares one opening of the port.
        QCOMPARE(m_pDev->nOpens, 1); // one opening for the whole list

        QCOMPARE(Sent().size(), writes);
    }

    void listRetrySucceeds()
    {
        // Silent once, then accepted: the second try counts.
        Setup(0, [](const QString&) { return QByteArray("E:000"); });
        // A copy of Setup's answer function, so the wrapper can hand on to it without calling
        // itself.
        auto fnNormal = m_pDev->fnAnswer;
        int nCommands = 0;
        m_pDev->fnAnswer = [&](const QByteArray& written)
        {
            // Probe writes, recognised by their endings, are handed on untouched; only the first
            // command write gets the empty (silent) answer.
            if (!written.endsWith("FVER") && !written.endsWith("\xb0\xe6\xb1\xbe") &&
                ++nCommands == 1)
                return CFakeAnswer{};
            return fnNormal(written);
        };
        const QStringList list{QStringLiteral("ONE"), QStringLiteral("TWO")};
        QCOMPARE(CSendFlow().SendCommandList(*m_pCard, &list), 1);
        // The silent ONE is written again and accepted, so the list still succeeds and the box is
        // kSuccess.
        QCOMPARE(Sent(), (QStringList{QStringLiteral("ONE"), QStringLiteral("ONE"),
                                      QStringLiteral("TWO")}));
        QCOMPARE(m_boxes[0].strText, kSuccess);
    }

    void cancelledList_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("dtu");
        // Cancel in the wait after this write (retries count): the command
        // under way is still answered, the next one is not sent.
        QTest::addColumn<int>("cancelAtWrite");
        QTest::addColumn<QString>("box");
        // Cancel at write 2: ONE and TWO go out, TWO is still answered, and THREE is reported as
        // the one unsent command.
        QTest::newRow("serial, during the second command")
            << 0 << QString() << 2
            << kCard + QStringLiteral("发送已取消。\r\n1 条指令未发送，从 THREE 起。\r\n");
        // ONE is rejected twice (writes 1 and 2), the cancel comes during TWO's wait (write 3),
        // and the report keeps ONE's E002 before the unsent count.
        QTest::newRow("serial, after a failure")
            << 0 << QString() << 3
            << kCard + QStringLiteral("发送已取消。\r\n") + kE002 +
                   QStringLiteral(", ONE \r\n1 条指令未发送，从 THREE 起。\r\n");
        // Cancelling during 138's first command leaves TWO and THREE unsent for 138 and all three
        // unsent for 139, which was never started.
        QTest::newRow("DTU, first number")
            << 1 << QStringLiteral("138|139") << 1
            << kCard + QStringLiteral("发送已取消。\r\n138, 2 条指令未发送，从 TWO 起。\r\n"
                                      "139, 3 条指令未发送，从 ONE 起。\r\n");
    }
    void cancelledList()
    {
        QFETCH(int, mode);
        QFETCH(QString, dtu);
        QFETCH(int, cancelAtWrite);
        QFETCH(QString, box);
        if (!dtu.isNull())
            m_pCard->SetDtuPhones(dtu);
        // ONE is rejected twice in the second row.
        const bool bFailFirst = cancelAtWrite == 3;
        Setup(mode,
              [bFailFirst](const QString& strText) {
                  return bFailFirst && strText == u"ONE" ? QByteArray("E:002")
                                                         : QByteArray("E:000");
              });
        int nWaits = 0;
        // Only waits of 1000 ms are counted; the +1 skips the probe's wait, so cancelAtWrite 2
        // cancels on the third such wait.
        const int nCancelAt = cancelAtWrite + 1; // + the probe's wait
        m_pWorld->m_clock.m_fnCancel = [&](int nMs)
        { return nMs == 1000 && ++nWaits == nCancelAt; };

        const QStringList list{QStringLiteral("ONE"), QStringLiteral("TWO"),
                               QStringLiteral("THREE")};
        QCOMPARE(CSendFlow().SendCommandList(*m_pCard, &list), 0);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].strText, box);
        QCOMPARE(m_boxes[0].icon, KxMsgIcon::Information);
        QVERIFY(!m_pDev->bOpen);
    }

    void cancelledCommand()
    {
        m_pCard->SetDtuPhones(QStringLiteral("138|139|140"));
        // Mode 3 is DTU with UTF-16; 138's write is rejected, 139's accepted.
        Setup(3, [](const QString& strText)
              { return strText.startsWith(u"138") ? QByteArray("E:002") : QByteArray("E:000"); });
        int nWaits = 0;
        // Only waits of 3000 ms count: the first is 138's, the second 139's, so the cancel comes
        // while 139 is under way.
        m_pWorld->m_clock.m_fnCancel = [&](int nMs) { return nMs == 3000 && ++nWaits == 2; };
        QCOMPARE(CSendFlow().SendCommand(*m_pCard, QStringLiteral("LONGCOMMAND"), 11), 0);
        // Cancelled while 139 was under way: 139 still took it, 140 did not.
        QCOMPARE(m_boxes[0].strText,
                 kCard + QStringLiteral("发送已取消。\r\n138, ") + kE002 +
                     QStringLiteral("\r\n140, 1 条指令未发送，从 LONGC... 起。"));
        // Writes to 138 and 139 only; 140 is left out and reported as not sent.
        QCOMPARE(Sent().size(), 2);
        QVERIFY(!m_pDev->bOpen);
    }

    void cancelledDuringTheProbe()
    {
        Setup(0, [](const QString&) { return QByteArray("E:000"); });
        // Every wait asks to cancel, but the probe under way still completes.
        m_pWorld->m_clock.m_fnCancel = [](int) { return true; };
        const QStringList list{QStringLiteral("ONE")};
        QCOMPARE(CSendFlow().SendCommandList(*m_pCard, &list), 0);
        // The probe under way finds the card; no command is started after it.
        QCOMPARE(m_boxes[0].strText,
                 kCard + QStringLiteral("发送已取消。\r\n1 条指令未发送，从 ONE 起。\r\n"));
        QCOMPARE(m_boxes[0].icon, KxMsgIcon::Information);
        QCOMPARE(Sent(), QStringList());
    }

    void cancelledWhileSearching()
    {
        // A silent device on the first port: the search stops after its probe.
        m_pWorld->Add(QStringLiteral("Z"));
        Setup(0, [](const QString&) { return QByteArray("E:000"); });
        m_pWorld->m_lstPorts = {QStringLiteral("Z"), QStringLiteral("A")};
        m_pWorld->m_clock.m_fnCancel = [](int) { return true; };
        const QStringList list{QStringLiteral("ONE")};
        QCOMPARE(CSendFlow().SendCommandList(*m_pCard, &list), 0);
        QCOMPARE(m_boxes[0].strText, QStringLiteral("发送已取消。\r\n没有发送任何指令。"));
        // The cancel during Z's probe ends the search, so A's device gets no write and the box
        // carries no card name.
        QCOMPARE(m_pDev->writes.size(), 0); // the card's port was never tried
    }

    void progressSteps()
    {
        m_pCard->SetDtuPhones(QStringLiteral("138|139"));
        Setup(1, [](const QString&) { return QByteArray("E:000"); });
        QList<KxSendStep> steps;
        // Starts from the current fake-world environment and adds only fnProgress; `use` keeps it
        // in force until the function returns.
        CKxLinkEnv env = CKxLinkEnv::Current();
        env.fnProgress = [&](const KxSendStep& step) { steps.append(step); };
        const CKxLinkEnv::CUse use(std::move(env));
        // Card 2 of 3: every exchange step carries these.
        KxSetSendCard(2, 3);
        const QStringList list{QStringLiteral("ONE"), QStringLiteral("TWO")};
        QCOMPARE(CSendFlow().SendCommandList(*m_pCard, &list), 1);
        // Step 0 is the probe on port A; steps 1 to 4 are 2 commands times 2 numbers, and both
        // commands go to 138 before any go to 139.
        QCOMPARE(steps.size(), 5); // the probe, then 2 x 2 exchanges
        QCOMPARE(steps[0].nCommand, 0);
        QCOMPARE(steps[0].strPort, QStringLiteral("A"));
        for (int i = 1; i < 5; ++i)
        {
            QCOMPARE(steps[i].nCard, 2);
            QCOMPARE(steps[i].nCards, 3);
            QCOMPARE(steps[i].nCommand, i);
            QCOMPARE(steps[i].nCommands, 4);
            QCOMPARE(steps[i].strTarget, i <= 2 ? QStringLiteral("138") : QStringLiteral("139"));
        }
    }

    void projectSendNamesWhatFailed()
    {
        // Two cards; the second one's second message is rejected. The report
        // leads to it in the tree: the card, the message and its ID.
        Setup(0, [](const QString& strText)
              { return strText.endsWith(u"坏") ? QByteArray("E:002") : QByteArray("E:000"); });
        // On 西门 the rejected message is the third page but gets ID 001, because the unticked page
        // takes no ID.
        CGsmCard second;
        second.SetName(QStringLiteral("西门"));
        auto* pGood = new CGsmPage(&second);
        second.AddPage(pGood);
        auto* pUnticked = new CGsmPage(&second);
        pUnticked->SetChecked(0);
        second.AddPage(pUnticked);
        auto* pBad = new CGsmPage(&second);
        pBad->SetName(QStringLiteral("特价"));
        pBad->SetContent(QStringLiteral("坏"));
        second.AddPage(pBad);
        // The first card gets one default page, which is accepted, so its box is kSuccess and
        // comes first.
        m_pCard->AddPage(new CGsmPage(m_pCard.get()));

        QCOMPARE(CSendFlow().SendCheckedCards({m_pCard.get(), &second}), KxProjectSend::Failed);
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(m_boxes[0].strText, kSuccess);
        QVERIFY2(m_boxes[1].strText.startsWith(QStringLiteral("西门:\r\n") + kE002 +
                                               QStringLiteral(", ")),
                 qPrintable(m_boxes[1].strText));
        QVERIFY2(m_boxes[1].strText.endsWith(QStringLiteral("... (特价, ID 001)\r\n \r\n")),
                 qPrintable(m_boxes[1].strText));
    }

    void projectSendWithNothingTicked()
    {
        Setup(0, [](const QString&) { return QByteArray("E:000"); });
        CGsmCard unticked;
        unticked.SetChecked(0);
        unticked.AddPage(new CGsmPage(&unticked));
        auto* pPage = new CGsmPage(m_pCard.get());
        pPage->SetChecked(0);
        m_pCard->AddPage(pPage);
        // A ticked card without ticked messages, an unticked card with one:
        // nothing to send, so nothing goes out and nothing says "done".
        QCOMPARE(CSendFlow().SendCheckedCards({m_pCard.get(), &unticked}),
                 KxProjectSend::NothingToSend);
        // An empty card list is also NothingToSend and also raises a box, which is why two boxes
        // are counted; the port is never opened.
        QCOMPARE(CSendFlow().SendCheckedCards({}), KxProjectSend::NothingToSend);
        QCOMPARE(m_pDev->nOpens, 0);
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(m_boxes[0].strText, QStringLiteral("未选中内容!"));
        QCOMPARE(m_boxes[0].icon, KxMsgIcon::Warning);
    }

    void exportBlock()
    {
        m_pCard->SetName(QStringLiteral("东门"));
        auto* pFirst = new CGsmPage(m_pCard.get());
        m_pCard->AddPage(pFirst);
        auto* pSkipped = new CGsmPage(m_pCard.get());
        pSkipped->SetChecked(0);
        m_pCard->AddPage(pSkipped);
        auto* pEmpty = new CGsmPage(m_pCard.get());
        // An empty text: per the check below, it is counted as a message but yields no command.
        pEmpty->SetContent(QString());
        m_pCard->AddPage(pEmpty);
        auto* pLong = new CGsmPage(m_pCard.get());
        pLong->SetContent(QString(186, u'x'));
        m_pCard->AddPage(pLong);

        // The shared start of every command line, built from two UTF-16 constants and followed by
        // the three-digit ID.
        const QString strHead = QString::fromUtf16(CMD_HEADER) + QString::fromUtf16(CMD_MESSAGE);
        int nMessages = 0;
        const QString strBlock = CardExportBlock(m_pCard.get(), false, &nMessages);
        // First, empty and long are ticked; the unticked page is skipped.
        QCOMPARE(nMessages, 3); // the empty message takes part without a command
        const QString strTitle = QStringLiteral("控制卡(东门)内容指令如下:\r\n");
        QVERIFY(strBlock.startsWith(strTitle) && strBlock.endsWith(QStringLiteral("\r\n")));
        const QStringList commands =
            strBlock.mid(strTitle.size()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(commands.size(), 3);
        // IDs run 000, 001, 002 over the command lines in order.
        QVERIFY(commands[0].startsWith(strHead + QStringLiteral("000")));
        QVERIFY(commands[1].startsWith(strHead + QStringLiteral("001")));
        QVERIFY(commands[2].startsWith(strHead + QStringLiteral("002")));
        // Exactly the title, the lines joined by CRLF and one final CRLF: no blank lines anywhere.
        QCOMPARE(strBlock,
                 strTitle + commands.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

        nMessages = 0;
        // With all=true the unticked page is included too, giving 4 messages and 4 lines.
        const QString strAll = CardExportBlock(m_pCard.get(), true, &nMessages);
        QCOMPARE(nMessages, 4);
        QCOMPARE(
            strAll.mid(strTitle.size()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(),
            4);
    }

    void exportListing()
    {
        CGsmCard second;
        second.SetName(QStringLiteral("B"));
        // B is unticked and has one default page; A has no pages at all.
        second.SetChecked(0);
        second.AddPage(new CGsmPage(&second));
        m_pCard->SetName(QStringLiteral("A"));

        int nMessages = -1;
        QByteArray listing = ExportListing({m_pCard.get(), &second}, false, &nMessages);
        // Ticked only: A contributes its header alone, and B contributes nothing at all.
        QCOMPARE(nMessages, 0); // only a header: nothing exported
        // The listing is UTF-16LE behind an FF FE byte-order mark.
        QCOMPARE(listing, QByteArray("\xff\xfe", 2) +
                              KxToUtf16Le(QStringLiteral("控制卡(A)内容指令如下:\r\n")));

        listing = ExportListing({m_pCard.get(), &second}, true, &nMessages);
        QCOMPARE(nMessages, 1);
        const QString strText = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(listing.constData() + 2), (listing.size() - 2) / 2);
        QVERIFY(strText.startsWith(
            QStringLiteral("控制卡(A)内容指令如下:\r\n控制卡(B)内容指令如下:\r\n")));
        // B's default page supplies the last command, which ends in 欢迎使用.
        QVERIFY(strText.endsWith(QStringLiteral("欢迎使用\r\n")));
        // No cards give the byte-order mark alone, and a null count pointer is accepted.
        QCOMPARE(ExportListing({}, true, nullptr), QByteArray("\xff\xfe", 2));
    }
};

// No GUI application is created: every message box goes through the environment's fnMessage.
QTEST_GUILESS_MAIN(TestSend)
#include "tst_send.moc"

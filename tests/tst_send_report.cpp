// kx-test: one command set
// The report of a send: recorded against the simulated card (a retried and
// a failing command), written as JSON and CSV, kept (the newest 50), read
// back, and written by the command-line tool after Ctrl+C.
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxLinkText.h"
#include "KxMsgBox.h"
#include "KxPortList.h"
#include "SendFlow.h"
#include "SendReport.h"
#include "SendReportCsv.h"
#include "SendReportJson.h"
#include "SendReportStore.h"
#include "Settings.h"
#include "tst_command_set.h"
#include "tst_link_fake.h"
#include "tst_real_link.h"
#include "tst_sim_process.h"

#include <QJsonArray>
#include <QtTest>

#include <csignal>

namespace
{

// The CSV as rows of fields; the writer quotes none of the fields the tests
// look at, so a split on commas is enough outside quoted fields.
QList<QStringList> CsvRows(const QByteArray& csv)
{
    QList<QStringList> rows;
    const QString text = QString::fromUtf8(csv);
    QStringList row;
    QString field;
    bool bQuoted = false;
    for (int i = 0; i < text.size(); ++i)
    {
        const QChar c = text[i];
        if (bQuoted)
        {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
                field += c, ++i;
            else if (c == u'"')
                bQuoted = false;
            else
                field += c;
        }
        else if (c == u'"')
            bQuoted = true;
        else if (c == u',')
            row << field, field.clear();
        else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        {
            rows << (row << field);
            row.clear(), field.clear(), ++i;
        }
        else
            field += c;
    }
    return rows;
}
} // namespace

class TestSendReport : public QObject
{
    Q_OBJECT

    QStringList m_lstBoxes;
    std::unique_ptr<CKxLinkEnv::CUse> m_pEnv;

    // nReplyTimeMs: short by default, so the unanswered exchange stays short.
    void UseEnv(const QStringList& ports, int nReplyTimeMs = 100)
    {
        m_pEnv.reset();
        m_pEnv = UseRealLink(&m_lstBoxes, ports, nReplyTimeMs);
    }

private slots:
    void init()
    {
        m_lstBoxes.clear();
        UseEnv({});
    }
    void cleanup() { m_pEnv.reset(); }

    // A card that answers as late as the reply time-out: the search probes
    // the port twice (it is listed twice, as a remembered port is tried
    // again in the list), takes the first probe's answer, and the second
    // probe's "VER:" answer comes in while the first command waits. That
    // answer is no answer to the command: the report holds the card's own.
    void lateVersionAnswerIsNotTakenForACommand()
    {
        CSimProcess sim;
        QVERIFY(sim.Start({"--delay", "2000"}));
        UseEnv({sim.LinkPath(), sim.LinkPath()}, 2000);

        CGsmCard card;
        auto* pPage = new CGsmPage(&card);
        card.AddPage(pPage);
        QStringList commands;
        pPage->BuildCommands(&commands, 0);
        CSendFlow flow;
        QCOMPARE(flow.SendCommandList(card, &commands), 1);

        const QJsonObject root =
            QJsonDocument::fromJson(SendReportToJson(flow.GetReport())).object();
        const QJsonArray sent = root["cards"][0]["targets"][0]["commands"].toArray();
        QCOMPARE(sent.size(), 1);
        const QJsonArray attempts = sent[0]["attempts"].toArray();
        QVERIFY(!attempts.isEmpty());
        const QJsonObject last = attempts.last().toObject();
        QCOMPARE(last["reply"].toString(), QStringLiteral("E:000"));
        QCOMPARE(sent[0]["outcome"].toString(), QStringLiteral("sent"));
        // The card did take the message, and the send waited for it to say so.
        const QStringList log = sim.LogLines();
        QVERIFY2(log.size() >= 3, qPrintable(log.join(u'\n')));
        QVERIFY(sim.State().value(QStringLiteral("messages")).toObject().contains("000"));
    }

    // Frame 1 is the probe; the first command goes unanswered once and is
    // taken on its retry, the second is refused twice.
    void reportOfASendToTheSimulator()
    {
        CSimProcess sim;
        QVERIFY(sim.Start({"--fail", "2=", "--fail", "4=E:002", "--fail", "5=E:002"}));
        UseEnv({sim.LinkPath()});

        CGsmCard card;
        card.SetName(QStringLiteral("门店"));
        card.SetId(7);
        for (const char* pszText : {"一号", "二号"})
        {
            auto* pPage = new CGsmPage(&card);
            pPage->SetContent(QString::fromUtf8(pszText));
            card.AddPage(pPage);
        }
        QStringList commands;
        for (CGsmPage* pPage : card.GetPageList())
            pPage->BuildCommands(&commands, int(commands.size()));
        QCOMPARE(commands.size(), 2);
        const QStringList sources{QStringLiteral("文本1, ID 000"), QStringLiteral("文本2, ID 001")};
        CSendFlow flow;
        const QDateTime before = QDateTime::currentDateTime();
        QCOMPARE(flow.SendCommandList(card, &commands, &sources), 0);
        QCOMPARE(m_lstBoxes.size(), 1); // the box the card's send always showed

        const CSendReport& report = flow.GetReport();
        QVERIFY(report.IsFinished());
        QVERIFY(report.m_started >= before.addMSecs(-1));
        QVERIFY(report.m_finished >= report.m_started);
        QCOMPARE(report.m_kind, CSendReport::Kind::List);
        QCOMPARE(report.m_outcome, KxSendOutcome::Failed);

        // Field by field in the JSON, which holds all the report holds.
        const QJsonObject root = QJsonDocument::fromJson(SendReportToJson(report)).object();
        QCOMPARE(root["kind"].toString(), QStringLiteral("list"));
        QCOMPARE(root["outcome"].toString(), QStringLiteral("failed"));
        QCOMPARE(QDateTime::fromString(root["started"].toString(), Qt::ISODate), report.m_started);
        const QJsonArray cards = root["cards"].toArray();
        QCOMPARE(cards.size(), 1);
        const QJsonObject c = cards[0].toObject();
        QCOMPARE(c["name"].toString(), QStringLiteral("门店"));
        QCOMPARE(c["id"].toInt(), 7);
        QCOMPARE(c["mode"].toInt(), 0);
        QCOMPARE(c["port"].toString(), sim.LinkPath());
        QCOMPARE(c["outcome"].toString(), QStringLiteral("failed"));
        // The card's result in words and the command it refused, whole: not
        // the box's text with its cut command and line ends.
        QCOMPARE(c["result"].toString(), KxLinkString(42019));
        QCOMPARE(c["failedTarget"].toString(), QString());
        QCOMPARE(c["failedCommand"].toString(), commands[1]);
        QVERIFY(!c.contains("message"));
        const QJsonArray targets = c["targets"].toArray();
        QCOMPARE(targets.size(), 1);
        QCOMPARE(targets[0]["target"].toString(), QString());
        QCOMPARE(targets[0]["outcome"].toString(), QStringLiteral("failed"));
        const QJsonArray sent = targets[0]["commands"].toArray();
        QCOMPARE(sent.size(), 2);

        struct Expected
        {
            const char* pszReply;
            const char* pszHex;
            int nResultId;
        };
        const QList<QList<Expected>> expected = {
            {{"", "", 42030}, {"E:000", "45 3a 30 30 30", 42018}},
            {{"E:002", "45 3a 30 30 32", 42019}, {"E:002", "45 3a 30 30 32", 42019}},
        };
        const char* outcomes[] = {"sent", "failed"};
        const bool accepted[2][2] = {{false, true}, {false, false}};
        for (int i = 0; i < 2; ++i)
        {
            const QJsonObject cmd = sent[i].toObject();
            QCOMPARE(cmd["text"].toString(), commands[i]);
            QCOMPARE(cmd["source"].toString(), sources[i]);
            QCOMPARE(cmd["outcome"].toString(), QString::fromLatin1(outcomes[i]));
            const QJsonArray attempts = cmd["attempts"].toArray();
            QCOMPARE(attempts.size(), 2);
            for (int a = 0; a < 2; ++a)
            {
                const QJsonObject at = attempts[a].toObject();
                QCOMPARE(at["reply"].toString(), QString::fromLatin1(expected[i][a].pszReply));
                QCOMPARE(at["replyHex"].toString(), QString::fromLatin1(expected[i][a].pszHex));
                QCOMPARE(at["resultId"].toInt(), expected[i][a].nResultId);
                QCOMPARE(at["result"].toString(), KxLinkString(expected[i][a].nResultId));
                QCOMPARE(at["accepted"].toBool(), accepted[i][a]);
                // Every exchange waits the link's fixed second at least.
                QVERIFY2(at["ms"].toInt() >= 1000, qPrintable(QString::number(at["ms"].toInt())));
            }
        }

        // The CSV: one row per attempt, the same fields.
        const QByteArray csv = SendReportToCsv(report);
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = CsvRows(csv.mid(3));
        QCOMPARE(rows.size(), 5);
        const QStringList header = rows[0];
        QCOMPARE(header.size(), 26);
        auto col = [&header](const char* name) { return int(header.indexOf(name)); };
        for (int r = 1; r < 5; ++r)
        {
            const QStringList& row = rows[r];
            QCOMPARE(row.size(), 26);
            const int i = (r - 1) / 2, a = (r - 1) % 2;
            QCOMPARE(row[col("kind")], QStringLiteral("list"));
            QCOMPARE(row[col("action")], QStringLiteral("failed"));
            QCOMPARE(row[col("card")], QStringLiteral("门店"));
            QCOMPARE(row[col("card id")], QStringLiteral("7"));
            QCOMPARE(row[col("port")], sim.LinkPath());
            QCOMPARE(row[col("card outcome")], QStringLiteral("failed"));
            QCOMPARE(row[col("card result")], KxLinkString(42019));
            QCOMPARE(row[col("failed command")], commands[1]);
            QCOMPARE(row[col("command")], commands[i]);
            QCOMPARE(row[col("source")], sources[i]);
            QCOMPARE(row[col("command outcome")], QString::fromLatin1(outcomes[i]));
            QCOMPARE(row[col("attempt")], QString::number(a + 1));
            QCOMPARE(row[col("reply")], QString::fromLatin1(expected[i][a].pszReply));
            QCOMPARE(row[col("reply hex")], QString::fromLatin1(expected[i][a].pszHex));
            QCOMPARE(row[col("result id")], QString::number(expected[i][a].nResultId));
            QCOMPARE(row[col("result")], KxLinkString(expected[i][a].nResultId));
            QCOMPARE(row[col("accepted")], accepted[i][a] ? QStringLiteral("yes") : "no");
            QCOMPARE(row[col("ms")].toInt(),
                     report.m_cards[0].targets[0].commands[i].attempts[a].nElapsedMs);
        }

        // Kept and read back, it is the same report.
        QTemporaryDir dir;
        CSendReportStore store(dir.path());
        const QString strPath = store.Keep(report);
        QVERIFY(!strPath.isEmpty());
        CSendReport back;
        QString strError;
        QVERIFY2(CSendReportStore::Read(strPath, &back, &strError), qPrintable(strError));
        QCOMPARE(SendReportToJson(back), SendReportToJson(report));
    }

    // On the scripted DTU (virtual time, so the times are exact): each
    // target has its own outcome, and a cancel during an exchange leaves
    // that command sent, the rest of the target cancelled and the later
    // targets not sent.
    void targetsAndCancelOnTheScriptedDtu()
    {
        CFakeWorld world;
        CFakeWorldScope scope(&world);
        world.m_lstPorts = {QStringLiteral("A")};
        std::shared_ptr<CFakeDevice> pDev = world.Add(QStringLiteral("A"));
        CSendFlow flow;
        bool bCancelOnNext = false;
        auto dtu = DtuAnswers();
        pDev->fnAnswer = [&](const QByteArray& written)
        {
            if (written.startsWith('\0'))
                return dtu(written);
            if (bCancelOnNext)
            {
                bCancelOnNext = false;
                flow.RequestCancel(); // as Ctrl+C does, in the middle of the exchange
            }
            return CFakeAnswer{written.startsWith("139") ? "E:002" : "E:000", 10};
        };
        CGsmCard card;
        card.SetSendMode(1);
        card.SetDtuPhones(QStringLiteral("138|139"));

        QCOMPARE(flow.SendCommand(card, QStringLiteral("ABC"), 3), 0);
        const CSendReport& report = flow.GetReport();
        QCOMPARE(report.m_kind, CSendReport::Kind::Command);
        QCOMPARE(report.m_outcome, KxSendOutcome::Failed);
        const CSendCardRecord& one = report.m_cards.value(0);
        QCOMPARE(one.strPort, QStringLiteral("A"));
        QCOMPARE(one.nMode, 1);
        QCOMPARE(one.targets.size(), 2);
        const KxSendOutcome expected[] = {KxSendOutcome::Sent, KxSendOutcome::Failed};
        for (int t = 0; t < 2; ++t)
        {
            QCOMPARE(one.targets[t].outcome, expected[t]);
            QCOMPARE(one.targets[t].commands.size(), 1);
            QCOMPARE(one.targets[t].commands[0].attempts.size(), 1); // no retry for one command
        }
        QCOMPARE(one.targets[1].commands[0].attempts[0].reply, QByteArray("E:002"));
        // The fixed second, the DTU's three more, then one read, which the
        // scripted port lets last its whole time-out (10 ms a byte, plus 10).
        QCOMPARE(one.targets[0].commands[0].attempts[0].nElapsedMs, 1000 + 3000 + 1280);

        // A list to the same targets, cancelled during the first command.
        bCancelOnNext = true;
        const QStringList list{QStringLiteral("X1"), QStringLiteral("X2")};
        QCOMPARE(flow.SendCommandList(card, &list), 0);
        QCOMPARE(report.m_kind, CSendReport::Kind::List);
        QCOMPARE(report.m_outcome, KxSendOutcome::Cancelled);
        const CSendCardRecord& two = report.m_cards.value(0);
        QCOMPARE(two.outcome, KxSendOutcome::Cancelled);
        QCOMPARE(two.targets[0].outcome, KxSendOutcome::Cancelled);
        QCOMPARE(two.targets[0].commands[0].outcome, KxSendOutcome::Sent);
        QCOMPARE(two.targets[0].commands[1].outcome, KxSendOutcome::NotSent);
        QVERIFY(two.targets[0].commands[1].attempts.isEmpty());
        QCOMPARE(two.targets[1].outcome, KxSendOutcome::NotSent);
        QCOMPARE(two.targets[1].commands.size(), 2);
        QCOMPARE(two.strResult, KxLinkString(KX_STR_SEND_CANCELLED));
        QCOMPARE(two.strFailedCommand, QString()); // the cancel cut it short; nothing failed
        QVERIFY(m_lstBoxes.last().contains(KxLinkString(KX_STR_SEND_CANCELLED)));
    }

    // Fields that begin like a formula are not evaluated by a spreadsheet,
    // and separators and quotes stay inside their field.
    void csvFieldsStayInert()
    {
        CSendReport report;
        report.m_started = QDateTime::currentDateTime();
        CSendCardRecord card;
        card.strName = QStringLiteral("=HYPERLINK(\"x\"),1");
        report.m_cards << card;
        const QList<QStringList> rows = CsvRows(SendReportToCsv(report).mid(3));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1].size(), 26);
        QCOMPARE(rows[1][3], QStringLiteral("'=HYPERLINK(\"x\"),1"));
    }

    void storeKeepsTheNewestFifty()
    {
        QTemporaryDir dir;
        CSendReportStore store(dir.filePath(QStringLiteral("reports")));
        const QDateTime first = QDateTime::currentDateTime();
        for (int i = 0; i < CSendReportStore::kMaxKept + 2; ++i)
        {
            CSendReport report;
            report.m_started = first.addSecs(i);
            CSendCardRecord card;
            card.strName = QString::number(i);
            report.m_cards << card;
            QVERIFY(!store.Keep(report).isEmpty());
        }
        const QStringList kept = store.List();
        QCOMPARE(kept.size(), CSendReportStore::kMaxKept);
        CSendReport newest, oldest;
        QVERIFY(CSendReportStore::Read(kept.first(), &newest));
        QVERIFY(CSendReportStore::Read(kept.last(), &oldest));
        QCOMPARE(newest.m_cards[0].strName, QStringLiteral("51"));
        QCOMPARE(oldest.m_cards[0].strName, QStringLiteral("2"));

        // Two reports of the same moment are both kept.
        CSendReport same;
        same.m_started = first.addSecs(100);
        const QString a = store.Keep(same), b = store.Keep(same);
        QVERIFY(!a.isEmpty() && !b.isEmpty() && a != b);
    }

    // A report kept by the previous version (the box text as the card's
    // message, no word on which attempt the card took) still opens: the
    // box's words without the card's name and the line ends, and the taken
    // attempt worked out from the command's outcome.
    void reportOfThePreviousVersionOpens()
    {
        CSendReport report;
        QString strError;
        QVERIFY2(CSendReportStore::Read(QStringLiteral(KX_TEST_DATA_DIR "/send-report-v1.json"),
                                        &report, &strError),
                 qPrintable(strError));
        QCOMPARE(report.m_kind, CSendReport::Kind::Project);
        QCOMPARE(report.m_cards.size(), 2);
        const CSendCardRecord& failed = report.m_cards[0];
        QCOMPARE(
            failed.strResult,
            QString::fromUtf8("E002:无法识别，或不支持的指令。, 朔禾完整0... (文本2, ID 001)"));
        QCOMPARE(failed.strFailedCommand, QString());
        const QList<CSendCommandRecord>& commands = failed.targets[0].commands;
        QCOMPARE(commands[0].attempts.size(), 2);
        QVERIFY(!commands[0].attempts[0].bAccepted);
        QVERIFY(commands[0].attempts[1].bAccepted);
        QVERIFY(!commands[1].attempts[0].bAccepted);
        QVERIFY(!commands[1].attempts[1].bAccepted);
        QCOMPARE(report.m_cards[1].strResult, QString::fromUtf8("指令执行成功!"));
        // Written again, it is in the new form.
        const QJsonObject card =
            QJsonDocument::fromJson(SendReportToJson(report)).object()["cards"][0].toObject();
        QVERIFY(!card.contains("message"));
        QCOMPARE(card["result"].toString(), failed.strResult);
    }

    void damagedReportsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("{\"cards\": [");
        QTest::newRow("no cards") << QByteArray("{\"kind\":\"list\",\"outcome\":\"sent\"}");
        QTest::newRow("unknown kind")
            << QByteArray("{\"kind\":\"x\",\"outcome\":\"sent\",\"cards\":[]}");
        QTest::newRow("unknown outcome")
            << QByteArray("{\"kind\":\"list\",\"outcome\":\"x\",\"cards\":[]}");
        QTest::newRow("damaged hex") << QByteArray(
            "{\"kind\":\"list\",\"outcome\":\"sent\",\"cards\":[{\"outcome\":\"sent\",\"targets\":"
            "[{\"outcome\":\"sent\",\"commands\":[{\"outcome\":\"sent\",\"attempts\":"
            "[{\"replyHex\":\"4g\"}]}]}]}]}");
    }
    void damagedReportsAreRefused()
    {
        QFETCH(QByteArray, json);
        CSendReport report;
        QString strError;
        QVERIFY(!SendReportFromJson(json, &report, &strError));
        QVERIFY(!strError.isEmpty());
    }

    // Ctrl+C during a send of the tool: the exchange under way ends, the
    // rest is not sent, the report says so, and the exit status says
    // interrupted.
    void toolWritesTheReportAfterCtrlC()
    {
        CSimProcess sim;
        QVERIFY(sim.Start());
        QTemporaryDir dir;
        const QString strReport = dir.filePath(QStringLiteral("report.csv"));
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet,
                   {"send", "--project", KX_TEST_DATA_DIR "/cli-project.gsmprj", "--port",
                    sim.Device(), "--time", "300", "--report", strReport});
        QVERIFY(tool.waitForStarted());
        // The probe and the first command reached the card.
        QElapsedTimer timer;
        timer.start();
        while (sim.LogLines().size() < 2 && timer.elapsed() < 20000)
            QThread::msleep(5);
        QCOMPARE(sim.LogLines().size(), 2);
        ::kill(pid_t(tool.processId()), SIGINT);
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 130);
        QCOMPARE(sim.LogLines().size(), 2);

        QFile file(strReport);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = CsvRows(file.readAll().mid(3));
        QVERIFY(rows.size() > 3);
        const QStringList header = rows[0];
        auto col = [&header](const char* name) { return int(header.indexOf(name)); };
        QCOMPARE(rows[1][col("action")], QStringLiteral("cancelled"));
        QCOMPARE(rows[1][col("card outcome")], QStringLiteral("cancelled"));
        QCOMPARE(rows[1][col("command outcome")], QStringLiteral("sent"));
        QCOMPARE(rows[1][col("result id")], QStringLiteral("42018"));
        QCOMPARE(rows[2][col("command outcome")], QStringLiteral("not sent"));
        QCOMPARE(rows[2][col("attempt")], QString());
        // The second card was not reached.
        QCOMPARE(rows.last()[col("card outcome")], QStringLiteral("not sent"));
        QCOMPARE(rows.last()[col("command outcome")], QStringLiteral("not sent"));

        // It is kept too, and the reports verb lists it.
        QProcess list;
        list.setProcessEnvironment(env);
        list.start(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet, {"reports"});
        QVERIFY(list.waitForFinished(30000));
        QCOMPARE(list.exitCode(), 0);
        const QStringList lines =
            QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("\tproject\tcancelled\t2 card(s)\t")),
                 qPrintable(lines[0]));
    }

    void reportOptionErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no file") << QStringList{"send", "--report"};
        QTest::newRow("twice") << QStringList{"send", "--report", "a.csv", "--report=b.json"};
        QTest::newRow("other verb") << QStringList{"export", "--report", "a.csv"};
        QTest::newRow("reports takes none") << QStringList{"reports", "--report", "a.csv"};
    }
    void reportOptionErrors()
    {
        QFETCH(QStringList, args);
        QProcess tool;
        tool.start(QStringLiteral(KX_BIN_DIR "/kxgsm-") + kSet, args);
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 2);
        QVERIFY(tool.readAllStandardError().contains("--report"));
    }
};

QTEST_GUILESS_MAIN(TestSendReport)
#include "tst_send_report.moc"

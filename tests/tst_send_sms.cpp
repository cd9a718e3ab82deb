// kx-test: one command set
// Sending by SMS through the one send flow, with libgammu's real AT driver
// against kxgsm-sim --modem, in real time. Opening a modem costs the driver
// a few seconds, so every case's modem is opened side by side with the
// others before the first case runs.
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxLinkEnv.h"
#include "KxLinkText.h"
#include "KxModem.h"
#include "SendFlow.h"
#include "SendModes.h"
#include "SendReportCsv.h"
#include "SendReportJson.h"
#include "tst_modem_pool.h"
#include "tst_sim_process.h"

#include <QRegularExpression>
#include <QtTest>

namespace
{
const int kSuccessText = 42018;

const QStringList kProjectOptions{QStringLiteral("--own-number"), QStringLiteral("+8613900000009")};
const QStringList kFullInboxOptions{QStringLiteral("--sim-size"), QStringLiteral("1"),
                                    QStringLiteral("--inbox"), QStringLiteral("10086=hello")};

// What the modem or the card does wrong, and what comes of it.
struct Fault
{
    const char* pTag;
    QStringList options;
    bool bCancel;
    int nSms;
    const char* pOutcomes; // of the two commands
    QString strBox;
};

QList<Fault> Faults()
{
    return {
        {"no reply",
         {QStringLiteral("--fail"), QStringLiteral("1=")},
         false,
         1,
         "sent, no reply|not sent",
         KxLinkString(KX_STR_SMS_STOPPED)},
        {"refused once",
         {QStringLiteral("--refuse"), QStringLiteral("1")},
         false,
         3,
         "sent|sent",
         KxLinkString(kSuccessText)},
        {"refused twice",
         {QStringLiteral("--refuse"), QStringLiteral("1"), QStringLiteral("--refuse"),
          QStringLiteral("2")},
         false,
         2,
         "failed|not sent",
         KxLinkString(KX_STR_MODEM_REFUSED)},
        // A command the card refused was not carried out: sent once more.
        {"card refused once",
         {QStringLiteral("--fail"), QStringLiteral("1=E:002")},
         false,
         3,
         "sent|sent",
         KxLinkString(kSuccessText)},
        // Refused again, the command stays failed and the next one goes:
        // each is tried twice, nothing more.
        {"card refuses everything",
         {QStringLiteral("--reply"), QStringLiteral("E:002")},
         false,
         4,
         "failed|failed",
         QStringLiteral("East:")},
        {"cancel",
         {QStringLiteral("--delay"), QStringLiteral("3000")},
         true,
         1,
         "sent, no reply|not sent",
         KxLinkString(KX_STR_SEND_CANCELLED)},
    };
}

// What the modem gave the network, SMS by SMS: "number: text" (one-part SMS).
QStringList SentTexts(const CSimProcess& sim)
{
    static const QRegularExpression s_line(
        QStringLiteral("SMS \\d+ to (\\S+), [^,]+, part 1/1, reference \\d+: (.*)$"));
    QStringList texts;
    for (const QString& strLine : sim.LogLines())
    {
        const QRegularExpressionMatch m = s_line.match(strLine);
        if (m.hasMatch())
            texts << m.captured(1) + QStringLiteral(": ") + m.captured(2);
    }
    return texts;
}

// An SMS card with one ticked message per text, sent to these numbers.
std::unique_ptr<CGsmCard> SmsCard(const QString& strName, const QString& strNumbers,
                                  const QStringList& messages)
{
    auto pCard = std::make_unique<CGsmCard>(strName);
    pCard->SetSendMode(kSmsSendMode);
    pCard->SetDtuPhones(strNumbers);
    pCard->RemoveAllPages();
    for (const QString& strText : messages)
    {
        auto* pPage = new CGsmPage(pCard.get());
        pPage->SetContent(strText);
        pCard->AddPage(pPage);
    }
    return pCard;
}

QStringList Commands(const CGsmCard& card)
{
    QStringList commands;
    for (const CGsmPage* pPage : card.GetPageList())
        pPage->BuildCommands(&commands, int(commands.size()));
    return commands;
}
} // namespace

class TestSendSms : public QObject
{
    Q_OBJECT

    QStringList m_boxes;
    QStringList m_questions;
    bool m_bAnswer = true;
    std::function<void(const KxSendStep&)> m_fnStep;
    std::unique_ptr<CKxLinkEnv::CUse> m_pEnv;
    CModemPool m_pool;

private slots:
    void initTestCase()
    {
        m_pool.Prepare(kProjectOptions);
        m_pool.Prepare(kFullInboxOptions);
        for (const Fault& fault : Faults())
            m_pool.Prepare(fault.options);
        CKxLinkEnv env;
        env.fnMessage = [this](const QString& s, KxMsgIcon) { m_boxes << s; };
        env.fnAsk = [this](const QString& s)
        {
            m_questions << s;
            return m_bAnswer;
        };
        env.fnProgress = [this](const KxSendStep& step)
        {
            if (m_fnStep)
                m_fnStep(step);
        };
        m_pEnv = std::make_unique<CKxLinkEnv::CUse>(std::move(env));
    }
    void cleanupTestCase()
    {
        m_pool.Clear();
        m_pEnv.reset();
    }
    void init()
    {
        m_boxes.clear();
        m_questions.clear();
        m_bAnswer = true;
        m_fnStep = nullptr;
    }

    // Two cards, one with two numbers: every command goes to every number
    // as the built text, one at a time, and each reply is read with the
    // reply table. The SIM's number is bound to the first card only, which
    // is said before the count is asked; a count not confirmed sends nothing.
    void projectOfTwoCards()
    {
        const auto pOpened = m_pool.Take(kProjectOptions);
        CSimProcess& sim = pOpened->sim;
        CKxModem& modem = pOpened->modem;
        QVERIFY(pOpened->bStarted);
        QVERIFY2(pOpened->bOpen, qPrintable(modem.ErrorText()));
        auto pEast = SmsCard(QStringLiteral("East"), QStringLiteral("13800000001|13800000002"),
                             {QStringLiteral("Welcome"), QStringLiteral("北京欢迎您")});
        pEast->SetBindPhones(QStringLiteral("+8613900000009|"));
        auto pWest = SmsCard(QStringLiteral("West"), QStringLiteral("13800000003"),
                             {QStringLiteral("Slow down")});
        pWest->SetBindPhones(QStringLiteral("13700000000|"));
        const QList<CGsmCard*> cards{pEast.get(), pWest.get()};

        CSendFlow flow;
        flow.SetModem(&modem, 20000);
        m_bAnswer = false;
        QCOMPARE(flow.SendCheckedCards(cards), KxProjectSend::Failed);
        QVERIFY(flow.WasDeclined());
        QVERIFY(flow.GetReport().IsEmpty());
        QCOMPARE(sim.State().value(QStringLiteral("sms")).toInt(), 0);
        // 2 commands x 2 numbers + 1 command x 1 number, one part each.
        QCOMPARE(m_questions.size(), 1);
        QCOMPARE(m_questions[0],
                 KxLinkString(KX_STR_SMS_COUNT).arg(5).arg(3).arg(3).arg(sim.LinkPath()));
        QCOMPARE(m_boxes,
                 QStringList{KxLinkString(KX_STR_SMS_OWN_NUMBER)
                                 .arg(QStringLiteral("+8613900000009"), QStringLiteral("West"))});

        init();
        QCOMPARE(flow.SendCheckedCards(cards), KxProjectSend::Sent);
        QVERIFY(!flow.WasDeclined());
        QStringList expected;
        for (const CGsmCard* pCard : cards)
            for (const QString& strNumber : pCard->GetDtuPhoneArray())
                for (const QString& strCommand : Commands(*pCard))
                    expected << strNumber + QStringLiteral(": ") + strCommand;
        QCOMPARE(SentTexts(sim), expected);

        const CSendReport& report = flow.GetReport();
        QCOMPARE(report.m_outcome, KxSendOutcome::Sent);
        QCOMPARE(report.m_cards.size(), 2);
        for (const CSendCardRecord& card : report.m_cards)
        {
            QCOMPARE(card.nMode, kSmsSendMode);
            QCOMPARE(card.strPort, sim.LinkPath());
            QCOMPARE(card.strResult, KxLinkString(kSuccessText));
            for (const CSendTargetRecord& target : card.targets)
                for (const CSendCommandRecord& command : target.commands)
                {
                    QCOMPARE(command.outcome, KxSendOutcome::Sent);
                    QCOMPARE(command.attempts.size(), 1);
                    const CSendAttempt& a = command.attempts[0];
                    QVERIFY(a.bAccepted);
                    QCOMPARE(a.nResultId, kSuccessText);
                    QCOMPARE(a.smsReferences.size(), 1);
                    QVERIFY(a.smsSent.isValid());
                    QVERIFY(a.smsReplied >= a.smsSent);
                }
        }
        // The writers carry the SMS fields, and the JSON reads back to them.
        QVERIFY(SendReportToCsv(report).contains(",sms references,sms sent,sms replied\r\n"));
        CSendReport back;
        QString strWhy;
        QVERIFY2(SendReportFromJson(SendReportToJson(report), &back, &strWhy), qPrintable(strWhy));
        QCOMPARE(back.m_cards[1].targets[0].commands[0].attempts[0].smsReferences,
                 report.m_cards[1].targets[0].commands[0].attempts[0].smsReferences);
        QCOMPARE(SendReportToJson(back), SendReportToJson(report));
    }

    // A SIM whose store is full could not take the replies: it is said, and
    // nothing is sent.
    void fullInboxSendsNothing()
    {
        const auto pOpened = m_pool.Take(kFullInboxOptions);
        CSimProcess& sim = pOpened->sim;
        CKxModem& modem = pOpened->modem;
        QVERIFY(pOpened->bStarted);
        QVERIFY2(pOpened->bOpen, qPrintable(modem.ErrorText()));
        auto pCard =
            SmsCard(QStringLiteral("East"), QStringLiteral("13800000001"), {QStringLiteral("one")});
        CSendFlow flow;
        flow.SetModem(&modem, 3000);
        const QStringList commands{QStringLiteral("*#1x")};
        QCOMPARE(flow.SendCommandList(*pCard, &commands), 0);
        QVERIFY(flow.WasDeclined());
        QCOMPARE(m_boxes, QStringList{KxLinkString(KX_STR_SMS_INBOX_FULL).arg(1).arg(1)});
        QVERIFY(m_questions.isEmpty());
        QCOMPARE(sim.State().value(QStringLiteral("sms")).toInt(), 0);
    }

    // What the modem or the card does wrong: a card that does not answer
    // (the second command is not sent), a refusal tried once more, a refusal
    // twice (nothing further), a cancel while the first reply is awaited.
    void faults_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("sms");
        QTest::addColumn<QString>("outcomes"); // of the two commands
        QTest::addColumn<QString>("box");
        for (const Fault& fault : Faults())
            QTest::newRow(fault.pTag) << fault.options << fault.bCancel << fault.nSms
                                      << QString::fromLatin1(fault.pOutcomes) << fault.strBox;
    }
    void faults()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, cancel);
        QFETCH(int, sms);
        QFETCH(QString, outcomes);
        QFETCH(QString, box);
        const auto pOpened = m_pool.Take(options);
        CSimProcess& sim = pOpened->sim;
        CKxModem& modem = pOpened->modem;
        QVERIFY(pOpened->bStarted);
        QVERIFY2(pOpened->bOpen, qPrintable(modem.ErrorText()));
        auto pCard = SmsCard(QStringLiteral("East"), QStringLiteral("13800000001"),
                             {QStringLiteral("one"), QStringLiteral("two")});
        CSendFlow flow;
        flow.SetModem(&modem, 3000);
        if (cancel)
            m_fnStep = [&](const KxSendStep&) { flow.RequestCancel(); };

        const bool bSent = outcomes == QStringLiteral("sent|sent");
        QCOMPARE(flow.SendCheckedCards({pCard.get()}),
                 bSent ? KxProjectSend::Sent : KxProjectSend::Failed);
        QCOMPARE(sim.State().value(QStringLiteral("sms")).toInt(), sms);
        const CSendCardRecord& card = flow.GetReport().m_cards.first();
        QStringList got;
        for (const CSendCommandRecord& command : card.targets[0].commands)
            got << KxSendOutcomeWord(command.outcome);
        QCOMPARE(got.join(u'|'), outcomes);
        QCOMPARE(card.outcome, bSent    ? KxSendOutcome::Sent
                               : cancel ? KxSendOutcome::Cancelled
                                        : KxSendOutcome::Failed);
        // The box names the card and says why, in the modem's words.
        QCOMPARE(m_boxes.size(), 1);
        const QString strKey = box.section(u'%', 0, 0).left(8);
        QVERIFY2(m_boxes[0].contains(strKey), qPrintable(m_boxes[0]));
    }
};

QTEST_GUILESS_MAIN(TestSendSms)
#include "tst_send_sms.moc"

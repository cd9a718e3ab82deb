// kx-test: one command set
// The modem link with libgammu's real AT driver against kxgsm-sim --modem,
// in real time. Every Open costs the driver's few seconds of start-up, so
// one modem serves the sends, each SIM or network case has its own, and
// all of them are opened side by side before the first case runs.
#include "CardCommands.h"
#include "KxLinkText.h"
#include "KxModem.h"
#include "Vocabulary.h"
#include "tst_modem_pool.h"
#include "tst_sim_process.h"

#include <QSerialPort>
#include <QtTest>

namespace
{
const QString kCard = QStringLiteral("13800000001");

QString VersionQuery()
{
    QString strCommand;
    BuildVersionCommand(&strCommand);
    return strCommand;
}

// A text of n characters for the card: its command header and then
// Chinese characters (no keyword, so the card answers it with an error code).
QString ChineseText(int nChars)
{
    QString strText = QString::fromUtf16(CMD_HEADER);
    const QString strWords = QStringLiteral("北京欢迎您路况良好请慢行");
    for (int i = 0; strText.size() < nChars; ++i)
        strText += strWords[i % strWords.size()];
    return strText;
}

bool StartModem(CSimProcess* pSim, const QStringList& options = QStringList())
{
    return pSim->Start(QStringList{QStringLiteral("--modem"), pSim->LinkPath()} + options);
}

const QString kLongReply = QStringLiteral("RX:") + QString(300, u'x');

const QStringList kSharedOptions{
    QStringLiteral("--own-number"), QStringLiteral("+8613900000009"),
    QStringLiteral("--inbox"),      QStringLiteral("10086=balance 12.50"),
    QStringLiteral("--inbox"),      kCard + QStringLiteral("=E:999 from before")};
} // namespace

class TestModem : public QObject
{
    Q_OBJECT

    CModemPool m_pool;
    std::shared_ptr<COpenedModem> m_pShared; // the modem the sends share

private slots:
    void initTestCase()
    {
        // What the cases below take, in their rows' words.
        m_pool.Prepare(kSharedOptions);
        m_pool.Prepare({QStringLiteral("--silent")});
        m_pool.Prepare({QStringLiteral("--refuse"), QStringLiteral("1")});
        for (const char* pGiven : {"1234", "", "4321"})
            m_pool.Prepare({QStringLiteral("--pin"), QStringLiteral("1234")}, true,
                           QString::fromLatin1(pGiven));
        m_pool.Prepare({QStringLiteral("--no-sim")});
        m_pool.Prepare({QStringLiteral("--no-network")});
        m_pool.Prepare({QStringLiteral("--reply"), kLongReply});
        m_pShared = m_pool.Take(kSharedOptions);
        QVERIFY(m_pShared->bStarted);
        QVERIFY2(m_pShared->bOpen, qPrintable(m_pShared->modem.ErrorText()));
    }
    void cleanupTestCase() { m_pool.Clear(); }

    void identify()
    {
        CKxModem::Identity identity;
        QVERIFY(m_pShared->modem.Identify(&identity));
        QCOMPARE(identity.strMaker, QStringLiteral("KXGSM"));
        QCOMPARE(identity.strModel, QStringLiteral("KX-SIM-MODEM"));
        QCOMPARE(identity.strImei, QStringLiteral("356938035643809"));
        QVERIFY(identity.bRegistered);
        QCOMPARE(identity.strNetworkCode, QStringLiteral("46000"));
        QVERIFY(!identity.strNetwork.isEmpty());
        QVERIFY2(identity.nSignalPercent > 0, qPrintable(QString::number(identity.nSignalPercent)));
        QCOMPARE(identity.eSim, CKxModem::SimState::Ready);
        QCOMPARE(identity.strOwnNumber, QStringLiteral("+8613900000009"));
        QCOMPARE(identity.nInboxSize, 30);
    }

    // Each text reaches the card whole, in the coding and parts expected, and
    // the card's own answer comes back; the SMS that were there before (one
    // from another number, one older from the card's) stay on the SIM.
    void sendAndReply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("coding");
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("reply");
        QTest::newRow("version query")
            << VersionQuery()
            << (VersionQuery().at(0).unicode() < 0x80 ? QStringLiteral("GSM")
                                                      : QStringLiteral("UCS-2"))
            << 1 << QStringLiteral("VER:VI-DAR RI-ZOR-O21 V5.5");
        QTest::newRow("GSM text") << QStringLiteral("*#1 not a keyword {}") << "GSM" << 1
                                  << "E:002";
        QTest::newRow("Chinese text") << ChineseText(20) << "UCS-2" << 1 << "E:002";
        QTest::newRow("200 Chinese characters") << ChineseText(200) << "UCS-2" << 3 << "E:002";
    }
    void sendAndReply()
    {
        QFETCH(QString, text);
        QFETCH(QString, coding);
        QFETCH(int, parts);
        QFETCH(QString, reply);
        QCOMPARE(CKxModem::CountParts(text), parts);

        const int nSmsBefore = m_pShared->sim.State().value(QStringLiteral("sms")).toInt();
        CKxModem::Sent sent;
        CKxModem::Reply got;
        QVERIFY2(m_pShared->modem.SendAndWait(kCard, text, 20000, nullptr, &sent, &got),
                 qPrintable(m_pShared->modem.ErrorText()));
        QCOMPARE(sent.nParts, parts);
        QCOMPARE(sent.references.size(), parts);
        QVERIFY(sent.time.isValid());

        const QJsonObject state = m_pShared->sim.State();
        QCOMPARE(state.value(QStringLiteral("lastText")).toString(), text);
        QCOMPARE(state.value(QStringLiteral("lastNumber")).toString(), kCard);
        QCOMPARE(state.value(QStringLiteral("lastEncoding")).toString(), coding);
        QCOMPARE(state.value(QStringLiteral("lastParts")).toInt(), parts);
        QCOMPARE(state.value(QStringLiteral("sms")).toInt(), nSmsBefore + parts);
        QCOMPARE(got.strText, state.value(QStringLiteral("lastReply")).toString());
        if (!reply.isEmpty())
            QCOMPARE(got.strText, reply);
        QVERIFY(SameNumberHere(got.strNumber));
        QCOMPARE(state.value(QStringLiteral("inbox")).toInt(), 2); // the reply read and deleted
        // The modem told of the reply (+CMTI) as the link asked it to.
        QVERIFY(m_pShared->sim.LogLines().filter(QStringLiteral(", announced: ")).size() >= 1);
    }

    void sameNumber_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("same");
        QTest::newRow("international and national") << "+8613800000001" << kCard << "+86" << true;
        QTest::newRow("00 prefix") << "008613800000001" << kCard << "+86" << true;
        QTest::newRow("spaced") << "+86 138-0000-0001" << kCard << "86" << true;
        QTest::newRow("trunk zero") << "+861012345678"
                                    << "01012345678"
                                    << "+86" << true;
        QTest::newRow("other country") << "+4413800000001" << kCard << "+86" << false;
        QTest::newRow("country passed in") << "+4413800000001" << kCard << "+44" << true;
        QTest::newRow("other number") << "+8613800000002" << kCard << "+86" << false;
        QTest::newRow("empty") << ""
                               << ""
                               << "+86" << false;
    }
    void sameNumber()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, country);
        QFETCH(bool, same);
        QCOMPARE(CKxModem::SameNumber(a, b, country), same);
        QCOMPARE(CKxModem::SameNumber(b, a, country), same);
    }

    // A card that does not answer: the SMS went, the wait ends at the
    // time-out or when the caller cancels, and nothing is sent again.
    void noReply()
    {
        const auto pOpened = m_pool.Take({QStringLiteral("--silent")});
        CSimProcess& sim = pOpened->sim;
        CKxModem& modem = pOpened->modem;
        QVERIFY(pOpened->bStarted);
        QVERIFY2(pOpened->bOpen, qPrintable(modem.ErrorText()));
        CKxModem::Sent sent;
        CKxModem::Reply reply;
        QVERIFY(!modem.SendAndWait(kCard, VersionQuery(), 1500, nullptr, &sent, &reply));
        QCOMPARE(modem.LastError(), CKxModem::Error::NoReply);
        QCOMPARE(sent.references.size(), 1);
        QVERIFY2(modem.ErrorText().contains(u'2'), qPrintable(modem.ErrorText()));

        int nAsked = 0;
        QVERIFY(!modem.SendAndWait(
            kCard, VersionQuery(), 60000, [&] { return ++nAsked > 1; }, &sent, &reply));
        QCOMPARE(modem.LastError(), CKxModem::Error::Cancelled);
        QCOMPARE(sent.references.size(), 1);
        QCOMPARE(sim.State().value(QStringLiteral("sms")).toInt(), 2);
    }

    void refusedSms()
    {
        const auto pOpened = m_pool.Take({QStringLiteral("--refuse"), QStringLiteral("1")});
        CSimProcess& sim = pOpened->sim;
        CKxModem& modem = pOpened->modem;
        QVERIFY(pOpened->bStarted);
        QVERIFY2(pOpened->bOpen, qPrintable(modem.ErrorText()));
        CKxModem::Sent sent;
        CKxModem::Reply reply;
        QVERIFY(!modem.SendAndWait(kCard, ChineseText(200), 5000, nullptr, &sent, &reply));
        QCOMPARE(modem.LastError(), CKxModem::Error::Refused);
        QVERIFY(sent.references.isEmpty());
        const QJsonObject state = sim.State();
        QCOMPARE(state.value(QStringLiteral("sms")).toInt(), 1); // no part after the refused one
        QCOMPARE(state.value(QStringLiteral("commands")).toInt(), 0);
    }

    // The PIN is asked for once and entered at most once.
    void pin_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("attempts");
        QTest::newRow("right PIN") << "1234" << int(CKxModem::Error::None) << 1;
        QTest::newRow("no PIN at hand") << "" << int(CKxModem::Error::PinNeeded) << 0;
        QTest::newRow("wrong PIN") << "4321" << int(CKxModem::Error::PinRefused) << 1;
    }
    void pin()
    {
        QFETCH(QString, given);
        QFETCH(int, error);
        QFETCH(int, attempts);
        const auto pOpened =
            m_pool.Take({QStringLiteral("--pin"), QStringLiteral("1234")}, true, given);
        const CSimProcess& sim = pOpened->sim;
        const CKxModem& modem = pOpened->modem;
        const bool bOpen = pOpened->bOpen;
        QVERIFY(pOpened->bStarted);
        QCOMPARE(int(modem.LastError()), error);
        QCOMPARE(bOpen, error == int(CKxModem::Error::None));
        QCOMPARE(pOpened->nPinAsked, 1);
        QCOMPARE(sim.State().value(QStringLiteral("pinAttempts")).toInt(), attempts);
        if (!bOpen)
            QVERIFY(!modem.ErrorText().isEmpty());
        QVERIFY(!modem.ErrorText().contains(given.isEmpty() ? QStringLiteral("@") : given));
    }

    // Cases where nothing may go out, each a clear error.
    void refusedModems_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("openError");
        QTest::addColumn<int>("sendError");
        QTest::newRow("no SIM") << QStringList{QStringLiteral("--no-sim")}
                                << int(CKxModem::Error::NoSim) << 0;
        QTest::newRow("no network")
            << QStringList{QStringLiteral("--no-network")} << int(CKxModem::Error::None)
            << int(CKxModem::Error::NoNetwork);
    }
    void refusedModems()
    {
        QFETCH(QStringList, options);
        QFETCH(int, openError);
        QFETCH(int, sendError);
        const auto pOpened = m_pool.Take(options);
        CSimProcess& sim = pOpened->sim;
        CKxModem& modem = pOpened->modem;
        QVERIFY(pOpened->bStarted);
        QCOMPARE(pOpened->bOpen, openError == int(CKxModem::Error::None));
        QCOMPARE(int(modem.LastError()), openError);
        if (modem.IsOpen())
        {
            CKxModem::Sent sent;
            CKxModem::Reply reply;
            QVERIFY(!modem.SendAndWait(kCard, VersionQuery(), 5000, nullptr, &sent, &reply));
            QCOMPARE(int(modem.LastError()), sendError);
        }
        QVERIFY(modem.ErrorText().startsWith(
            KxLinkString(KX_STR_MODEM).arg(sim.LinkPath(), QString())));
        QCOMPARE(sim.State().value(QStringLiteral("sms")).toInt(), 0);
    }

    // A reply too long for one SMS comes in parts and is read as one text.
    void longReply()
    {
        const auto pOpened = m_pool.Take({QStringLiteral("--reply"), kLongReply});
        CSimProcess& sim = pOpened->sim;
        CKxModem& modem = pOpened->modem;
        QVERIFY(pOpened->bStarted);
        QVERIFY2(pOpened->bOpen, qPrintable(modem.ErrorText()));
        CKxModem::Sent sent;
        CKxModem::Reply reply;
        QVERIFY2(modem.SendAndWait(kCard, ChineseText(10), 20000, nullptr, &sent, &reply),
                 qPrintable(modem.ErrorText()));
        QCOMPARE(reply.strText, kLongReply);
        QCOMPARE(sim.State().value(QStringLiteral("inbox")).toInt(), 0); // every part deleted
    }

    // A port another program holds is told as such, and nothing is asked.
    void busyPort()
    {
        CSimProcess sim;
        QVERIFY(StartModem(&sim));
        QSerialPort holder(sim.LinkPath());
        QVERIFY(holder.open(QIODevice::ReadWrite));
        CKxModem modem;
        QVERIFY(!modem.Open(sim.LinkPath()));
        QCOMPARE(modem.LastError(), CKxModem::Error::PortBusy);
        QVERIFY(sim.LogLines().isEmpty());
    }

    void noModem()
    {
        QTemporaryDir dir;
        CKxModem modem;
        QVERIFY(!modem.Open(dir.filePath(QStringLiteral("ttyUSB9"))));
        QCOMPARE(modem.LastError(), CKxModem::Error::NoDevice);

        // A line where nothing speaks AT: the card simulator, silent.
        CSimProcess sim;
        QVERIFY(sim.Start({QStringLiteral("--silent")}));
        QVERIFY(!modem.Open(sim.LinkPath()));
        QCOMPARE(modem.LastError(), CKxModem::Error::NoAnswer);
        QVERIFY(!modem.IsOpen());
    }

private:
    bool SameNumberHere(const QString& strNumber) const
    {
        return CKxModem::SameNumber(strNumber, kCard, QStringLiteral("+86"));
    }
};

QTEST_GUILESS_MAIN(TestModem)
#include "tst_modem.moc"

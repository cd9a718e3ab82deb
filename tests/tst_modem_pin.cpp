// kx-test: one command set
// The SIM's PIN: the command-line tool's PIN file, the PIN asked once a run
// and never retried once refused, and the desktop's keyring where a session
// has one. The modem cases run libgammu's driver against kxgsm-sim --modem
// in real time.
#include "KxKeyring.h"
#include "KxModemPin.h"
#include "tst_files.h"
#include "tst_sim_process.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QtTest>

#include <sys/stat.h>

namespace
{
const QString kSimPin = QStringLiteral("1234");

// A keyring in memory that counts what it is asked.
struct CFakeKeyring
{
    QString strEntry;
    int nStored = 0;
    int nForgotten = 0;

    CKxModemPin::Keyring Seam()
    {
        CKxModemPin::Keyring keyring;
        keyring.fnRead = [this](QString* pstrPin)
        {
            *pstrPin = strEntry;
            return !strEntry.isEmpty();
        };
        keyring.fnStore = [this](const QString& strPin)
        {
            strEntry = strPin;
            ++nStored;
        };
        keyring.fnForget = [this]()
        {
            strEntry.clear();
            ++nForgotten;
        };
        return keyring;
    }
};

// The user, answering each question with the next of their answers.
struct CAskRecorder
{
    QStringList answers;
    int nAsked = 0;

    CKxModemPin::Asker Asker()
    {
        return [this]()
        {
            const int nAnswer = nAsked++;
            return nAnswer < answers.size() ? answers[nAnswer] : QString();
        };
    }
};
} // namespace

class TestModemPin : public QObject
{
    Q_OBJECT

private slots:
    void pinFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("pin");    // empty: refused
        QTest::addColumn<QString>("reason"); // part of the refusal
        QTest::newRow("private") << QByteArray("1234\n") << 0600 << "1234"
                                 << "";
        QTest::newRow("owner may only read") << QByteArray("12345678") << 0400 << "12345678"
                                             << "";
        QTest::newRow("line end and more lines") << QByteArray(" 2468\r\nnote\n") << 0600 << "2468"
                                                 << "";
        QTest::newRow("others may read") << QByteArray("1234\n") << 0644 << ""
                                         << "mode 0644";
        QTest::newRow("group may read") << QByteArray("1234\n") << 0640 << ""
                                        << "chmod 600";
        QTest::newRow("group may write") << QByteArray("1234\n") << 0620 << ""
                                         << "mode 0620";
        QTest::newRow("too short") << QByteArray("123\n") << 0600 << ""
                                   << "no PIN";
        QTest::newRow("not digits") << QByteArray("98765x\n") << 0600 << ""
                                    << "no PIN";
        QTest::newRow("empty") << QByteArray() << 0600 << ""
                               << "no PIN";
    }
    void pinFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QFETCH(QString, pin);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString strPath = KxTestWrite(dir.filePath(QStringLiteral("pin")), content);
        QCOMPARE(::chmod(QFile::encodeName(strPath).constData(), mode_t(mode)), 0);

        CKxModemPin source(CKxModemPin::NoKeyring());
        QString strWhy;
        QCOMPARE(source.UseFile(strPath, &strWhy), !pin.isEmpty());
        QCOMPARE(source.Take(false), pin);
        if (pin.isEmpty())
        {
            QVERIFY2(strWhy.contains(strPath) && strWhy.contains(reason), qPrintable(strWhy));
            // The refusal never repeats what the file holds.
            const QByteArray digits = content.left(4);
            QVERIFY2(digits.isEmpty() || !strWhy.contains(QString::fromLatin1(digits)),
                     qPrintable(strWhy));
        }
    }

    void pinFileThatIsNone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "absent"
                                 << "no such file";
        QTest::newRow("folder") << "."
                                << "not a plain file";
    }
    void pinFileThatIsNone()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner));
        CKxModemPin source(CKxModemPin::NoKeyring());
        QString strWhy;
        QVERIFY(!source.UseFile(dir.filePath(name), &strWhy));
        QVERIFY2(strWhy.contains(reason), qPrintable(strWhy));
        QCOMPARE(source.Take(true), QString());
    }

    // Without a keyring the user is asked once a run: the PIN the SIM took
    // is given again without a question; one the SIM refused is never given
    // again, and the next try asks the user.
    void askedOnceWithoutKeyring()
    {
        CKxModemPin source(CKxModemPin::NoKeyring());
        CAskRecorder user{{QStringLiteral("4321"), kSimPin}};
        source.SetAsker(user.Asker());

        QCOMPARE(source.Take(false), QString()); // nothing at hand, nobody asked
        QCOMPARE(user.nAsked, 0);
        QCOMPARE(source.Take(true), QStringLiteral("4321"));
        source.Settle(CKxModem::Error::PinRefused);
        QCOMPARE(source.Take(false), QString());
        QCOMPARE(source.Take(true), kSimPin);
        QCOMPARE(user.nAsked, 2);
        source.Settle(CKxModem::Error::None);

        QCOMPARE(source.Take(true), kSimPin);
        source.Settle(CKxModem::Error::None);
        QCOMPARE(source.Take(false), kSimPin);
        QCOMPARE(user.nAsked, 2);

        // Cancelled by the user: nothing is given, nothing kept.
        CKxModemPin other(CKxModemPin::NoKeyring());
        CAskRecorder nobody;
        other.SetAsker(nobody.Asker());
        QCOMPARE(other.Take(true), QString());
        other.Settle(CKxModem::Error::PinNeeded);
        QCOMPARE(other.Take(false), QString());
        QCOMPARE(nobody.nAsked, 1);
    }

    // With a keyring: its PIN first; a PIN the user typed is kept there
    // only once the SIM took it; a PIN the SIM refused leaves the keyring.
    void keyringKeepsOnlyTakenPins()
    {
        CFakeKeyring keyring;
        CAskRecorder user{{QStringLiteral("1111"), kSimPin}};
        CKxModemPin source(keyring.Seam());
        source.SetAsker(user.Asker());

        QCOMPARE(source.Take(true), QStringLiteral("1111"));
        source.Settle(CKxModem::Error::PinRefused);
        QCOMPARE(keyring.nStored, 0);
        QCOMPARE(source.Take(true), kSimPin);
        source.Settle(CKxModem::Error::None);
        QCOMPARE(keyring.strEntry, kSimPin);
        QCOMPARE(keyring.nStored, 1);

        // The next run finds it there and asks nobody.
        CKxModemPin nextRun(keyring.Seam());
        CAskRecorder nobody;
        nextRun.SetAsker(nobody.Asker());
        QCOMPARE(nextRun.Take(true), kSimPin);
        QCOMPARE(nobody.nAsked, 0);
        // Another SIM in the modem refuses it: it leaves the keyring, and is
        // not given again in this run either.
        nextRun.Settle(CKxModem::Error::PinRefused);
        QCOMPARE(keyring.nForgotten, 1);
        QCOMPARE(keyring.strEntry, QString());
        QCOMPARE(nextRun.Take(true), QString());
        QCOMPARE(nobody.nAsked, 1);

        // An open that failed for another reason keeps the PIN where it was.
        keyring.strEntry = kSimPin;
        CKxModemPin third(keyring.Seam());
        QCOMPARE(third.Take(true), kSimPin);
        third.Settle(CKxModem::Error::NoAnswer);
        QCOMPARE(keyring.strEntry, kSimPin);
        QCOMPARE(keyring.nForgotten, 1);
    }

    // The same against a modem whose SIM wants a PIN: a first open with
    // nothing at hand enters nothing; the PIN asked then unlocks it; the
    // next modem of the run gets it without a question.
    void askedOnceAgainstTheModem()
    {
        CKxModemPin source(CKxModemPin::NoKeyring());
        CAskRecorder user{{kSimPin}};
        source.SetAsker(user.Asker());
        CSimProcess sim;
        QVERIFY(sim.Start(
            {QStringLiteral("--modem"), sim.LinkPath(), QStringLiteral("--pin"), kSimPin}));
        CKxModem modem;
        QVERIFY(!modem.Open(sim.LinkPath(), QStringLiteral("at"), source.Source(false)));
        QCOMPARE(modem.LastError(), CKxModem::Error::PinNeeded);
        source.Settle(modem.LastError());
        QCOMPARE(user.nAsked, 0);
        QCOMPARE(sim.State().value(QStringLiteral("pinAttempts")).toInt(), 0);

        QVERIFY2(modem.Open(sim.LinkPath(), QStringLiteral("at"), source.Source(true)),
                 qPrintable(modem.ErrorText()));
        source.Settle(modem.LastError());
        QCOMPARE(user.nAsked, 1);
        modem.Close();

        CSimProcess second;
        QVERIFY(second.Start(
            {QStringLiteral("--modem"), second.LinkPath(), QStringLiteral("--pin"), kSimPin}));
        QVERIFY2(modem.Open(second.LinkPath(), QStringLiteral("at"), source.Source(false)),
                 qPrintable(modem.ErrorText()));
        QCOMPARE(user.nAsked, 1);
        QCOMPARE(second.State().value(QStringLiteral("pinAttempts")).toInt(), 1);
    }

    // A refused PIN is entered once: the next open, without a new answer
    // from the user, enters nothing.
    void refusedNotRetriedAgainstTheModem()
    {
        CKxModemPin source(CKxModemPin::NoKeyring());
        CAskRecorder user{{QStringLiteral("9999")}};
        source.SetAsker(user.Asker());
        CSimProcess sim;
        QVERIFY(sim.Start(
            {QStringLiteral("--modem"), sim.LinkPath(), QStringLiteral("--pin"), kSimPin}));
        CKxModem modem;
        QVERIFY(!modem.Open(sim.LinkPath(), QStringLiteral("at"), source.Source(true)));
        QCOMPARE(modem.LastError(), CKxModem::Error::PinRefused);
        source.Settle(modem.LastError());
        QVERIFY(!modem.Open(sim.LinkPath(), QStringLiteral("at"), source.Source(true)));
        QCOMPARE(modem.LastError(), CKxModem::Error::PinNeeded);
        QCOMPARE(user.nAsked, 2);
        QCOMPARE(sim.State().value(QStringLiteral("pinAttempts")).toInt(), 1);
    }

    // The real keyring, where this session has one.
    void desktopKeyring()
    {
        if (!CKxKeyring::Reachable())
            QSKIP("no session bus here: the desktop's keyring cannot be reached");
        const QStringList services =
            QDBusConnection::sessionBus().interface()->registeredServiceNames().value();
        if (!services.contains(QStringLiteral("org.freedesktop.secrets")) &&
            !services.filter(QStringLiteral("kwalletd")).size())
            QSKIP("the session bus has no secret service and no wallet");
        CKxKeyring keyring(QStringLiteral("KX_GSM test"));
        const QString strKey = QStringLiteral("SIM PIN %1").arg(QCoreApplication::applicationPid());
        const CKxKeyring::Result eWrite = keyring.Write(strKey, kSimPin);
        if (eWrite == CKxKeyring::Result::NoKeyring)
            QSKIP(qPrintable(QStringLiteral("the keyring would not open: ") + keyring.ErrorText()));
        QCOMPARE(eWrite, CKxKeyring::Result::Ok);
        QString strRead;
        QCOMPARE(keyring.Read(strKey, &strRead), CKxKeyring::Result::Ok);
        QCOMPARE(strRead, kSimPin);
        QCOMPARE(keyring.Remove(strKey), CKxKeyring::Result::Ok);
        QCOMPARE(keyring.Read(strKey, &strRead), CKxKeyring::Result::NotFound);
    }
};

QTEST_GUILESS_MAIN(TestModemPin)
#include "tst_modem_pin.moc"

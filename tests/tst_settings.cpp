// The settings file beside the program.
#include "KxNumber.h"
#include "Settings.h"
#include "tst_files.h"

#include <QtTest>

// Tests how CKxSettings reads and writes its INI file: the path beside the program, the defaults a
// missing file gives, an [App] section that keeps keys and sections it does not know, and a failed
// save when the path is a folder. The modem keys are written only when they differ from
// KxModemSettings() defaults, and out-of-range hand-written modem values fall back or are clamped.
// KxStrToInt and KxUtf8ToInt must read numbers the same way: they take a leading integer, give 0
// when there are no digits, and saturate at the int limits.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void pathFollowsTheProgram()
    {
        // The settings path is the program path with ".ini" appended, so it lands in the program's
        // own folder.
        QCOMPARE(CKxSettings::PathFor(QStringLiteral("/opt/kx/KX_GSM_CN")),
                 QStringLiteral("/opt/kx/KX_GSM_CN.ini"));
    }

    void firstRunDefaultsThenRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("KX_GSM_CN.ini"));
        // A new object holds what a missing file reads as.
        CKxSettings settings;
        QCOMPARE(settings.m_nTime, 1500);
        // Zeroing first proves that Load of a missing file sets the defaults itself rather than
        // keeping what the constructor set.
        settings.m_nLang = settings.m_nPkg = settings.m_nTime = 0;
        settings.Load(path);
        QCOMPARE(settings.m_nLang, 2);
        QCOMPARE(settings.m_nPkg, 256);
        QCOMPARE(settings.m_nTime, 1500);

        settings.m_nLang = 2052;
        // m_bUnlocked must never reach the file; the "nlock" check below covers both "Unlock" and
        // "unlock".
        settings.m_bUnlocked = true; // for this run only
        QVERIFY(settings.Save(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("[App]"));
        QVERIFY(!text.contains("nlock"));
        // Keys are written in a fixed order, LANG, then PKG, then TIME.
        QVERIFY(text.indexOf("LANG=2052") < text.indexOf("PKG=256"));
        QVERIFY(text.indexOf("PKG=256") < text.indexOf("TIME=1500"));

        settings.m_nLang = settings.m_nPkg = settings.m_nTime = 0;
        settings.Load(path);
        QCOMPARE(settings.m_nLang, 2052);
        QCOMPARE(settings.m_nPkg, 256);
        QCOMPARE(settings.m_nTime, 1500);
    }

    void handWrittenValues()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        // Besides the known keys, the file holds an unknown key in [App] and a whole unknown
        // section; both must survive Save.
        KxTestWrite(path, "[App]\nPKG=4096\nTIME=3000\nLANG=abc\nOTHER=keep me\n[Mine]\nA=1\n");
        CKxSettings settings;
        settings.Load(path);
        QCOMPARE(settings.m_nPkg, 4096); // carried along unchanged
        QCOMPARE(settings.m_nTime, 3000);
        // A key that is present but not a number reads as 0 through the integer reader; it does
        // not fall back to the default of 2.
        QCOMPARE(settings.m_nLang, 0); // present but not a number
        QVERIFY(settings.Save(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        QVERIFY(text.contains("PKG=4096"));
        QVERIFY(text.contains("OTHER=keep me")); // what we do not know, we keep
        QVERIFY(text.contains("[Mine]"));
    }

    void unwritableFileIsReported()
    {
        QTemporaryDir dir;
        // A folder where the file should be: it cannot be written.
        const QString path = dir.filePath(QStringLiteral("blocked.ini"));
        // mkpath makes a directory at the file's own path, so opening it for writing fails.
        QVERIFY(QDir().mkpath(path));
        QVERIFY(!CKxSettings().Save(path));
    }

    // The modem's keys: absent while they hold their defaults, so a file of
    // a user without a modem stays as it was; written and read back once set.
    void modemRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        CKxSettings settings;
        settings.Load(path);
        QCOMPARE(settings.m_modem.strDevice, QString());
        QCOMPARE(settings.m_modem.strConnection, QStringLiteral("at"));
        QCOMPARE(settings.m_modem.nTimeoutSec, 120);
        QCOMPARE(settings.m_modem.strCountryCode, QStringLiteral("+86"));
        QVERIFY(settings.Save(path));
        // With every modem value at its default, no "Modem..." or "CountryCode" key is written, so
        // the file of a user without a modem stays unchanged.
        QVERIFY(!KxTestRead(path).contains("Modem"));
        QVERIFY(!KxTestRead(path).contains("CountryCode"));

        settings.m_modem.strDevice = QStringLiteral("/dev/serial/by-id/usb-modem,if00");
        settings.m_modem.strConnection = QStringLiteral("at115200");
        settings.m_modem.nTimeoutSec = 300;
        settings.m_modem.strCountryCode = QStringLiteral("+44");
        QVERIFY(settings.Save(path));
        // Resetting to defaults before Load makes the checks below prove the values came from the
        // file.
        settings.m_modem = KxModemSettings();
        settings.Load(path);
        QCOMPARE(settings.m_modem.strDevice, QStringLiteral("/dev/serial/by-id/usb-modem,if00"));
        QCOMPARE(settings.m_modem.strConnection, QStringLiteral("at115200"));
        QCOMPARE(settings.m_modem.nTimeoutSec, 300);
        QCOMPARE(settings.m_modem.strCountryCode, QStringLiteral("+44"));

        // Back to the defaults: the keys go again.
        settings.m_modem = KxModemSettings();
        QVERIFY(settings.Save(path));
        QVERIFY(!KxTestRead(path).contains("Modem"));
    }

    // Hand-written values the modem cannot use fall back to the default.
    void modemHandWritten_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QString>("country");
        QTest::newRow("time-out no number")
            << QByteArray("ModemTimeout=soon") << "at" << 120 << "+86";
        QTest::newRow("time-out zero") << QByteArray("ModemTimeout=0") << "at" << 120 << "+86";
        // Timeouts are clamped to 10..3600 seconds: 2 becomes 10 and 999999 becomes 3600, while 0
        // or a non-number gives the default of 120.
        QTest::newRow("time-out short") << QByteArray("ModemTimeout=2") << "at" << 10 << "+86";
        QTest::newRow("time-out long")
            << QByteArray("ModemTimeout=999999") << "at" << 3600 << "+86";
        // A connection string with characters outside the expected form is dropped in favour of
        // "at".
        QTest::newRow("connection odd")
            << QByteArray("ModemConnection=\"at; rm\"") << "at" << 120 << "+86";
        // A country code gets a leading "+" ("44" gives "+44") and "00" becomes "+" ("0033" gives
        // "+33"); letters or more than four digits fall back to "+86".
        QTest::newRow("country without plus")
            << QByteArray("CountryCode=44") << "at" << 120 << "+44";
        QTest::newRow("country 00") << QByteArray("CountryCode=0033") << "at" << 120 << "+33";
        QTest::newRow("country letters") << QByteArray("CountryCode=+8x") << "at" << 120 << "+86";
        QTest::newRow("country too long")
            << QByteArray("CountryCode=+12345") << "at" << 120 << "+86";
    }
    void modemHandWritten()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, connection);
        QFETCH(int, timeout);
        QFETCH(QString, country);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.ini"));
        KxTestWrite(path, "[App]\n" + line + "\n");
        CKxSettings settings;
        settings.Load(path);
        QCOMPARE(settings.m_modem.strConnection, connection);
        QCOMPARE(settings.m_modem.nTimeoutSec, timeout);
        QCOMPARE(settings.m_modem.strCountryCode, country);
    }

    void integerReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "1500" << 1500;
        QTest::newRow("blanks and sign") << "  -42" << -42;
        QTest::newRow("plus") << "+7" << 7;
        // Reading stops at the first non-digit, so "12ab3" gives 12.
        QTest::newRow("stops at letter") << "12ab3" << 12;
        QTest::newRow("no digits") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("sign only") << "-" << 0;
        QTest::newRow("too large") << "99999999999" << 2147483647;
        // Written as -2147483647 - 1 because 2147483648 is not an int literal; out-of-range input
        // saturates to INT_MIN or INT_MAX.
        QTest::newRow("too small") << "-99999999999" << int(-2147483647 - 1);
    }
    void integerReading()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(KxStrToInt(text), value);
        // The UTF-8 C-string reader must agree with KxStrToInt on every row.
        QCOMPARE(KxUtf8ToInt(text.toUtf8().constData()), value); // the project reader's form
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"

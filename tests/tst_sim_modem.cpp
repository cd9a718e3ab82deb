// kx-test: one command set
// kxgsm-sim --modem against a second, independent client: the gammu
// command-line tool with its own AT driver, as a user would try it. Its
// log (logformat = textall) shows what the driver asked.
#include "CardCommands.h"
#include "tst_sim_process.h"

#include <QStandardPaths>
#include <QtTest>

class TestSimModem : public QObject
{
    Q_OBJECT

    QString m_strGammu;
    CSimProcess m_sim;
    QTemporaryDir m_dir;

    QString GammuLog() const { return m_dir.filePath(QStringLiteral("gammu.log")); }

    // Runs gammu with a gammurc naming the simulated modem; its output.
    QString Gammu(const QStringList& args, int* pExit = nullptr)
    {
        const QString strRc = m_dir.filePath(QStringLiteral("gammurc"));
        QFile rc(strRc);
        if (!rc.open(QIODevice::WriteOnly))
            return QStringLiteral("(no gammurc)");
        rc.write(QStringLiteral("[gammu]\ndevice = %1\nconnection = at\nlogformat = textall\n"
                                "logfile = %2\n")
                     .arg(m_sim.LinkPath(), GammuLog())
                     .toUtf8());
        rc.close();
        QProcess gammu;
        gammu.start(m_strGammu, QStringList{QStringLiteral("-c"), strRc} + args);
        if (!gammu.waitForFinished(60000))
        {
            gammu.kill();
            gammu.waitForFinished();
            return QStringLiteral("(gammu did not finish)");
        }
        if (pExit)
            *pExit = gammu.exitCode();
        return QString::fromUtf8(gammu.readAllStandardOutput() + gammu.readAllStandardError());
    }

    QString LogText() const
    {
        QFile log(GammuLog());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        m_strGammu = QStandardPaths::findExecutable(QStringLiteral("gammu"));
        if (m_strGammu.isEmpty())
            QSKIP("the gammu command-line tool is not installed (Debian package gammu)");
        QVERIFY(m_sim.Start({QStringLiteral("--modem"), m_sim.LinkPath(), QStringLiteral("--inbox"),
                             QStringLiteral("10086=hello from the network")}));
    }

    void identify()
    {
        int nExit = -1;
        const QString strOut = Gammu({QStringLiteral("identify")}, &nExit);
        QCOMPARE(nExit, 0);
        QVERIFY2(strOut.contains(QStringLiteral("KXGSM")), qPrintable(strOut));
        QVERIFY2(strOut.contains(QStringLiteral("KX-SIM-MODEM")), qPrintable(strOut));
        QVERIFY2(strOut.contains(QStringLiteral("356938035643809")), qPrintable(strOut));
        QVERIFY2(LogText().contains(QStringLiteral("AT+CGMI")), "no AT+CGMI in gammu's log");
    }

    // An SMS from gammu reaches the card as the command it carries, and the
    // card's answer is then in the inbox beside the SMS that was there.
    void sendAndRead()
    {
        QString strQuery;
        BuildVersionCommand(&strQuery);
        int nExit = -1;
        QString strOut =
            Gammu({QStringLiteral("sendsms"), QStringLiteral("TEXT"), QStringLiteral("13800000001"),
                   QStringLiteral("-unicode"), QStringLiteral("-text"), strQuery},
                  &nExit);
        QCOMPARE(nExit, 0);
        QVERIFY2(LogText().contains(QStringLiteral("AT+CMGS=")), "no AT+CMGS in gammu's log");
        const QJsonObject state = m_sim.State();
        QCOMPARE(state.value(QStringLiteral("lastText")).toString(), strQuery);
        QCOMPARE(state.value(QStringLiteral("lastEncoding")).toString(), QStringLiteral("UCS-2"));
        QTRY_COMPARE(m_sim.State().value(QStringLiteral("inbox")).toInt(), 2);

        strOut = Gammu({QStringLiteral("getallsms")}, &nExit);
        QCOMPARE(nExit, 0);
        QVERIFY2(strOut.contains(QStringLiteral("hello from the network")), qPrintable(strOut));
        QVERIFY2(strOut.contains(QStringLiteral("VER:VI-DAR RI-ZOR-O21 V5.5")), qPrintable(strOut));
        QVERIFY2(strOut.contains(QStringLiteral("\"13800000001\"")), qPrintable(strOut));
        QVERIFY2(LogText().contains(QStringLiteral("AT+CMGL=4")), "no AT+CMGL in gammu's log");
    }
};

QTEST_GUILESS_MAIN(TestSimModem)
#include "tst_sim_modem.moc"

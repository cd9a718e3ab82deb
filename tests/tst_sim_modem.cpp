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
    QTemporaryDir m_dir;
    // Every gammu spends a few seconds on its driver's start-up, so the
    // first call of each case starts with the test, side by side with the
    // other's: identify asks a modem of its own.
    CSimProcess m_sim;
    CSimProcess m_identifySim;
    QProcess m_identify;
    QProcess m_send;
    QString m_strQuery; // the text m_send sends

    QString GammuLog(const QString& strName) const
    {
        return m_dir.filePath(strName + QStringLiteral(".log"));
    }

    // Starts gammu with a gammurc naming this simulated modem and a log of
    // its own, both called strName.
    bool StartGammu(QProcess* pGammu, const CSimProcess& sim, const QString& strName,
                    const QStringList& args)
    {
        const QString strRc = m_dir.filePath(strName + QStringLiteral(".rc"));
        QFile rc(strRc);
        if (!rc.open(QIODevice::WriteOnly))
            return false;
        rc.write(QStringLiteral("[gammu]\ndevice = %1\nconnection = at\nlogformat = textall\n"
                                "logfile = %2\n")
                     .arg(sim.LinkPath(), GammuLog(strName))
                     .toUtf8());
        rc.close();
        pGammu->start(m_strGammu, QStringList{QStringLiteral("-c"), strRc} + args);
        return true;
    }

    // Its output once it is over.
    static QString FinishGammu(QProcess* pGammu, int* pExit)
    {
        if (!pGammu->waitForFinished(60000))
        {
            pGammu->kill();
            pGammu->waitForFinished();
            return QStringLiteral("(gammu did not finish)");
        }
        *pExit = pGammu->exitCode();
        return QString::fromUtf8(pGammu->readAllStandardOutput() + pGammu->readAllStandardError());
    }

    // Runs gammu against the send's modem and waits for it.
    QString Gammu(const QStringList& args, int* pExit)
    {
        QProcess gammu;
        if (!StartGammu(&gammu, m_sim, QStringLiteral("gammu"), args))
            return QStringLiteral("(no gammurc)");
        return FinishGammu(&gammu, pExit);
    }

    QString LogText(const QString& strName = QStringLiteral("gammu")) const
    {
        QFile log(GammuLog(strName));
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
        QVERIFY(m_identifySim.Start({QStringLiteral("--modem"), m_identifySim.LinkPath()}));
        QVERIFY(StartGammu(&m_identify, m_identifySim, QStringLiteral("identify"),
                           {QStringLiteral("identify")}));
        BuildVersionCommand(&m_strQuery);
        QVERIFY(StartGammu(&m_send, m_sim, QStringLiteral("gammu"),
                           {QStringLiteral("sendsms"), QStringLiteral("TEXT"),
                            QStringLiteral("13800000001"), QStringLiteral("-unicode"),
                            QStringLiteral("-text"), m_strQuery}));
    }

    void identify()
    {
        int nExit = -1;
        const QString strOut = FinishGammu(&m_identify, &nExit);
        QCOMPARE(nExit, 0);
        QVERIFY2(strOut.contains(QStringLiteral("KXGSM")), qPrintable(strOut));
        QVERIFY2(strOut.contains(QStringLiteral("KX-SIM-MODEM")), qPrintable(strOut));
        QVERIFY2(strOut.contains(QStringLiteral("356938035643809")), qPrintable(strOut));
        QVERIFY2(LogText(QStringLiteral("identify")).contains(QStringLiteral("AT+CGMI")),
                 "no AT+CGMI in gammu's log");
    }

    // An SMS from gammu reaches the card as the command it carries, and the
    // card's answer is then in the inbox beside the SMS that was there.
    void sendAndRead()
    {
        int nExit = -1;
        QString strOut = FinishGammu(&m_send, &nExit);
        QCOMPARE(nExit, 0);
        QVERIFY2(LogText().contains(QStringLiteral("AT+CMGS=")), "no AT+CMGS in gammu's log");
        const QJsonObject state = m_sim.State();
        QCOMPARE(state.value(QStringLiteral("lastText")).toString(), m_strQuery);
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

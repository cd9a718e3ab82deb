// The modem dialog against the simulated modem (kxgsm-sim --modem) in real
// time: Test opens the modem off the window's thread and shows what it
// says; a SIM that wants its PIN has the user asked once a run, and a PIN
// it refused is never entered again without the user; OK keeps the
// settings.
#include "../tst_sim_process.h"

#include "DlgModem.h"
#include "GsmCard.h"
#include "KxLinkEnv.h"
#include "KxLinkText.h"
#include "KxModemPin.h"
#include "LanguageList.h"
#include "LanguageManager.h"
#include "SendModes.h"
#include "SendProgress.h"
#include "Settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace
{
const QString kSimPin = QStringLiteral("1234");

QString Shown(const CDlgModem& dlg, const char* pszName)
{
    const auto* pLabel = dlg.findChild<QLabel*>(QLatin1String(pszName));
    return pLabel ? pLabel->text() : QStringLiteral("(no %1)").arg(QLatin1String(pszName));
}

// The user at the PIN question: answers each with the next PIN (an empty
// one cancels), after checking that OK waits for a whole PIN.
class CPinUser : public QObject
{
public:
    explicit CPinUser(const QStringList& answers) : m_answers(answers)
    {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, &CPinUser::Look);
        m_timer.start();
    }
    int m_nAsked = 0;
    bool m_bOkWaited = true;

private:
    void Look()
    {
        QWidget* pAsk = QApplication::activeModalWidget();
        if (!pAsk || pAsk->objectName() != QLatin1String("dlgSimPin") || !pAsk->isVisible())
            return;
        const QString strAnswer = m_answers.value(m_nAsked++);
        auto* pEdit = pAsk->findChild<QLineEdit*>();
        QPushButton* pOk = pAsk->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTest::keyClicks(pEdit, QStringLiteral("12"));
        m_bOkWaited = m_bOkWaited && !pOk->isEnabled() && pEdit->echoMode() == QLineEdit::Password;
        pEdit->clear();
        if (strAnswer.isEmpty())
        {
            pAsk->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        QTest::keyClicks(pEdit, strAnswer);
        m_bOkWaited = m_bOkWaited && pOk->isEnabled();
        pOk->click();
    }

    QStringList m_answers;
    QTimer m_timer;
};

bool RunTest(CDlgModem& dlg)
{
    QSignalSpy done(&dlg, &CDlgModem::testFinished);
    QTest::mouseClick(dlg.GetTestButton(), Qt::LeftButton);
    return done.wait(60000);
}
} // namespace

class TestDlgModem : public QObject
{
    Q_OBJECT

    // The modem settings of the run, as the main window hands them over.
    KxModemSettings m_modem;

private slots:
    void initTestCase()
    {
        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        QVERIFY(g_langMap.size() >= 2);
    }
    void cleanup()
    {
        g_langManager.ClearStrings();
        m_modem = KxModemSettings();
    }

    void testShowsWhatTheModemSays_data()
    {
        QTest::addColumn<bool>("english");
        QTest::newRow("zh") << false;
        QTest::newRow("en") << true;
    }
    void testShowsWhatTheModemSays()
    {
        QFETCH(bool, english);
        if (english)
            QVERIFY(g_langManager.ActivateLanguage(g_langMap.firstKey()));
        CSimProcess sim;
        QVERIFY(sim.Start({QStringLiteral("--modem"), sim.LinkPath()}));
        m_modem.strDevice = sim.LinkPath();
        CKxModemPin pin(CKxModemPin::NoKeyring());
        CDlgModem dlg(m_modem, &pin);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.GetDevice()->currentText(), sim.LinkPath());

        QSignalSpy done(&dlg, &CDlgModem::testFinished);
        QTest::mouseClick(dlg.GetTestButton(), Qt::LeftButton);
        // The window goes on while the modem opens.
        QVERIFY(dlg.IsTesting());
        QVERIFY(!dlg.GetTestButton()->isEnabled());
        QVERIFY(done.wait(60000));
        QVERIFY(!dlg.IsTesting());
        QVERIFY(dlg.GetTestButton()->isEnabled());

        QCOMPARE(Shown(dlg, "lblModemMaker"), QStringLiteral("KXGSM"));
        QCOMPARE(Shown(dlg, "lblModemModel"), QStringLiteral("KX-SIM-MODEM"));
        QCOMPARE(Shown(dlg, "lblModemNetwork"), QStringLiteral("KX Mobile (46000)"));
        QCOMPARE(Shown(dlg, "lblModemSignal"), QStringLiteral("63% (-71 dBm)"));
        QCOMPARE(Shown(dlg, "lblModemSim"),
                 KxLinkString(KX_STR_MODEM_SIM_STATES).split(u'|').first());
        QCOMPARE(dlg.GetStatus()->text(), KxLinkString(KX_STR_MODEM_CAN_SEND));
        // A screen reader hears each value with its name.
        const QString strMaker = dlg.findChild<QLabel*>("lblModemMaker")->accessibleName();
        QVERIFY2(strMaker.endsWith(QStringLiteral(": KXGSM")) && strMaker.size() > 7,
                 qPrintable(strMaker));
        QCOMPARE(sim.State().value(QStringLiteral("sms")).toInt(), 0);

        const QString strShotDir = qEnvironmentVariable("KX_SHOT_DIR");
        if (!strShotDir.isEmpty())
            QVERIFY(dlg.grab().save(
                strShotDir + QStringLiteral("/modem-tested-%1.png").arg(english ? "en" : "zh")));
    }

    // A SIM that wants its PIN: the user is asked once, after the modem said
    // so; the next modem of the run gets the PIN without a question.
    void pinAskedOnceARun()
    {
        CKxModemPin pin(CKxModemPin::NoKeyring());
        CPinUser user({kSimPin});
        CSimProcess sim;
        QVERIFY(sim.Start(
            {QStringLiteral("--modem"), sim.LinkPath(), QStringLiteral("--pin"), kSimPin}));
        m_modem.strDevice = sim.LinkPath();
        {
            CDlgModem dlg(m_modem, &pin);
            dlg.show();
            QVERIFY(RunTest(dlg));
            QCOMPARE(dlg.GetStatus()->text(), KxLinkString(KX_STR_MODEM_CAN_SEND));
        }
        QCOMPARE(user.m_nAsked, 1);
        QVERIFY(user.m_bOkWaited);
        QCOMPARE(sim.State().value(QStringLiteral("pinAttempts")).toInt(), 1);

        CSimProcess second;
        QVERIFY(second.Start(
            {QStringLiteral("--modem"), second.LinkPath(), QStringLiteral("--pin"), kSimPin}));
        m_modem.strDevice = second.LinkPath();
        CDlgModem dlg(m_modem, &pin);
        dlg.show();
        QVERIFY(RunTest(dlg));
        QCOMPARE(dlg.GetStatus()->text(), KxLinkString(KX_STR_MODEM_CAN_SEND));
        QCOMPARE(user.m_nAsked, 1);
        QCOMPARE(second.State().value(QStringLiteral("pinAttempts")).toInt(), 1);
    }

    // A refused PIN is said, and the next Test asks the user again rather
    // than entering it once more; a user who cancels enters nothing.
    void refusedPinNotRetried()
    {
        CKxModemPin pin(CKxModemPin::NoKeyring());
        CPinUser user({QStringLiteral("9999"), QString()});
        CSimProcess sim;
        QVERIFY(sim.Start(
            {QStringLiteral("--modem"), sim.LinkPath(), QStringLiteral("--pin"), kSimPin}));
        m_modem.strDevice = sim.LinkPath();
        CDlgModem dlg(m_modem, &pin);
        dlg.show();
        QVERIFY(RunTest(dlg));
        QCOMPARE(
            dlg.GetStatus()->text(),
            KxLinkString(KX_STR_MODEM).arg(sim.LinkPath(), KxLinkString(KX_STR_MODEM_PIN_REFUSED)));
        QVERIFY(RunTest(dlg));
        QCOMPARE(
            dlg.GetStatus()->text(),
            KxLinkString(KX_STR_MODEM).arg(sim.LinkPath(), KxLinkString(KX_STR_MODEM_PIN_NEEDED)));
        QCOMPARE(user.m_nAsked, 2);
        QCOMPARE(sim.State().value(QStringLiteral("pinAttempts")).toInt(), 1);
        QCOMPARE(Shown(dlg, "lblModemMaker"), QString());
    }

    // OK keeps what the fields hold; Cancel keeps nothing.
    void okKeepsTheSettings()
    {
        m_modem.strDevice = QStringLiteral("/dev/ttyUSB2");
        {
            CDlgModem dlg(m_modem);
            dlg.GetDevice()->setCurrentText(QStringLiteral("/dev/ttyACM0"));
            dlg.findChild<QSpinBox*>(QStringLiteral("spnModemTimeout"))->setValue(300);
            dlg.findChild<QLineEdit*>(QStringLiteral("edtCountryCode"))->setText("44");
            dlg.reject();
        }
        QCOMPARE(m_modem.strDevice, QStringLiteral("/dev/ttyUSB2"));
        QCOMPARE(m_modem.nTimeoutSec, 120);
        CDlgModem dlg(m_modem);
        dlg.GetDevice()->setCurrentText(QStringLiteral("/dev/ttyACM0"));
        dlg.findChild<QSpinBox*>(QStringLiteral("spnModemTimeout"))->setValue(300);
        dlg.findChild<QLineEdit*>(QStringLiteral("edtCountryCode"))->setText("44");
        dlg.findChild<QComboBox*>(QStringLiteral("cmbModemConnection"))->setCurrentText("at115200");
        dlg.accept();
        QCOMPARE(m_modem.strDevice, QStringLiteral("/dev/ttyACM0"));
        QCOMPARE(m_modem.strConnection, QStringLiteral("at115200"));
        QCOMPARE(m_modem.nTimeoutSec, 300);
        QCOMPARE(m_modem.strCountryCode, QStringLiteral("+44"));
    }

    // Every control has a name a screen reader says, and Tab walks the
    // settings, then Test, then the dialog's buttons.
    void accessibleNamesAndTabOrder()
    {
        CDlgModem dlg(m_modem);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QList<QWidget*> widgets = dlg.findChildren<QWidget*>();
        for (QWidget* p : widgets)
            if (p->focusPolicy() & Qt::TabFocus && p->isVisible() &&
                !p->inherits("QLineEdit") /* the combo boxes' own */)
                QVERIFY2(!p->accessibleName().isEmpty() || qobject_cast<QPushButton*>(p),
                         qPrintable(p->objectName()));
        QVERIFY(!dlg.findChild<QLineEdit*>(QStringLiteral("edtCountryCode"))
                     ->accessibleName()
                     .isEmpty());
        QStringList order;
        QWidget* p = dlg.GetDevice();
        for (int i = 0; i < 6; ++i, p = p->nextInFocusChain())
        {
            while (p->focusProxy() || !(p->focusPolicy() & Qt::TabFocus) || !p->isVisible())
                p = p->nextInFocusChain();
            order << (p->objectName().isEmpty() ? p->accessibleName() : p->objectName());
            if (auto* pCombo = qobject_cast<QComboBox*>(p); pCombo && pCombo->lineEdit())
                p = pCombo->lineEdit();
        }
        QCOMPARE(order.mid(0, 5),
                 (QStringList{"cmbModemDevice", "cmbModemConnection", "spnModemTimeout",
                              "edtCountryCode", "btnModemTest"}));
    }

    // A send by SMS runs behind the send's progress window, which keeps
    // painting while the reply is awaited; its Cancel ends the wait after
    // the SMS under way, and nothing further goes.
    void smsSendBehindTheProgressWindow()
    {
        CSimProcess sim;
        QVERIFY(sim.Start({QStringLiteral("--modem"), sim.LinkPath(), QStringLiteral("--delay"),
                           QStringLiteral("20000")}));
        m_modem.strDevice = sim.LinkPath();
        QStringList boxes;
        CKxLinkEnv env;
        env.fnMessage = [&](const QString& s, KxMsgIcon) { boxes << s; };
        env.fnAsk = [](const QString&) { return true; };
        const CKxLinkEnv::CUse use(std::move(env));
        CGsmCard card(QStringLiteral("East"));
        card.SetSendMode(kSmsSendMode);
        card.SetDtuPhones(QStringLiteral("13800000001|13800000002"));

        int nTicks = 0;
        bool bShown = false;
        QTimer watcher;
        watcher.setInterval(100);
        QObject::connect(&watcher, &QTimer::timeout,
                         [&]()
                         {
                             CSendProgress* pSend = CSendProgress::Current();
                             if (!pSend || !pSend->GetDialog()->isVisible())
                                 return;
                             bShown = true;
                             // Some time into the wait for the first reply.
                             if (sim.State().value(QStringLiteral("sms")).toInt() == 1 &&
                                 ++nTicks == 10)
                                 pSend->GetDialog()->findChild<QPushButton*>()->click();
                         });
        watcher.start();
        QCOMPARE(KxSendWithProgress(nullptr, m_modem, &card, QStringLiteral("*#1x"), nullptr, 0),
                 0);
        QVERIFY(bShown);
        QVERIFY2(nTicks >= 10, qPrintable(QString::number(nTicks)));
        QCOMPARE(sim.State().value(QStringLiteral("sms")).toInt(), 1);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].contains(KxLinkString(KX_STR_SEND_CANCELLED)), qPrintable(boxes[0]));
    }
};

QTEST_MAIN(TestDlgModem)
#include "tst_dlg_modem.moc"

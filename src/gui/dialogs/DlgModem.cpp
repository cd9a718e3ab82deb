/*
 * Builds the modem settings dialog and runs its test. The constructor lays out the device,
 * connection, timeout and country fields, a Test button beside an indeterminate busy bar, a status
 * line and five labels for the modem's answer. OnTest clears the answer and calls StartTest, which
 * fills a shared Test from the fields and runs Open, Identify and Close on a QThread. The thread's
 * finished signal brings OnTestDone back on the window's thread; it deletes the thread and either
 * restarts the test once with a PIN from m_pPin, or shows the error or the identity. accept copies
 * the fields into the settings; the destructor waits for a running test.
 */
#include "DlgModem.h"

#include "KxLinkText.h"
#include "KxModemPin.h"
#include "KxPortList.h"
#include "Settings.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>

namespace
{
// A caption without its colon, for what a screen reader says.
QString Bare(const QString& strCaption)
{
    // Trailing ASCII or full-width colons are chopped, several if present: "Device ::" becomes
    // "Device".
    QString strBare = strCaption.trimmed();
    while (strBare.endsWith(u':') || strBare.endsWith(u'：'))
        strBare.chop(1);
    return strBare;
}

// The SIM's state in the user's words.
QString SimText(CKxModem::SimState eSim)
{
    const QStringList states = KxLinkString(KX_STR_MODEM_SIM_STATES).split(u'|');
    // Unknown keeps index 4, the fifth part; value() falls back to the unknown text when the list
    // has fewer parts than the index needs.
    int nIndex = 4;
    switch (eSim)
    {
    case CKxModem::SimState::Ready:
        nIndex = 0;
        break;
    case CKxModem::SimState::WantsPin:
        nIndex = 1;
        break;
    case CKxModem::SimState::WantsPuk:
        nIndex = 2;
        break;
    case CKxModem::SimState::Missing:
        nIndex = 3;
        break;
    case CKxModem::SimState::Unknown:
        break;
    }
    return states.value(nIndex, KxLinkString(KX_STR_MODEM_UNKNOWN));
}

QString Known(const QString& strValue)
{
    // An empty answer from the modem is shown as the unknown text rather than a blank.
    return strValue.isEmpty() ? KxLinkString(KX_STR_MODEM_UNKNOWN) : strValue;
}

QString NetworkText(const CKxModem::Identity& identity)
{
    // Not being registered wins over roaming; otherwise the network's name is shown, wrapped in
    // the roaming text when roaming.
    if (!identity.bRegistered)
        return KxLinkString(KX_STR_MODEM_NOT_REGISTERED);
    const QString strNetwork = Known(identity.NetworkText());
    return identity.bRoaming ? KxLinkString(KX_STR_MODEM_ROAMING).arg(strNetwork) : strNetwork;
}
} // namespace

// One test: what it was asked to open, and what it found. The thread that
// runs it and the window share it; the window reads it only once the
// thread is over.
struct CDlgModem::Test
{
    QString strDevice;
    QString strConnection;
    QString strCountry;
    // True when fnPin hands back a PIN already entered; OnTestDone asks for a PIN only while this
    // is false, so a chain of runs asks at most once.
    bool bPinGiven = false;
    // Called from the test thread while the modem opens.
    CKxModem::PinSource fnPin;
    CKxModem modem;
    bool bIdentified = false;
    CKxModem::Identity identity;
};

CDlgModem::CDlgModem(KxModemSettings& settings, CKxModemPin* pPin, QWidget* pParent)
    : QDialog(pParent), m_settings(settings), m_pPin(pPin)
{
    // Without a PIN source the dialog makes its own, owned by m_pOwnPin and gone with the dialog.
    if (!m_pPin)
    {
        m_pOwnPin = std::make_unique<CKxModemPin>();
        m_pPin = m_pOwnPin.get();
    }
    setObjectName(QStringLiteral("dlgModem"));
    setWindowTitle(KxLinkString(KX_STR_MODEM_DIALOG));

    // The settings.
    m_pDevice = new QComboBox(this);
    m_pDevice->setObjectName(QStringLiteral("cmbModemDevice"));
    m_pDevice->setEditable(true);
    // A typed device is not added to the list; only currentText is read from it.
    m_pDevice->setInsertPolicy(QComboBox::NoInsert);
    m_pDevice->addItems(KxListPorts());
    // On an editable combo this shows the saved device even when it is not among the listed ports.
    m_pDevice->setCurrentText(settings.strDevice);
    m_pDevice->setMinimumContentsLength(24);
    m_pDevice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    m_pConnection = new QComboBox(this);
    m_pConnection->setObjectName(QStringLiteral("cmbModemConnection"));
    m_pConnection->setEditable(true);
    m_pConnection->setInsertPolicy(QComboBox::NoInsert);
    m_pConnection->addItems({QStringLiteral("at"), QStringLiteral("at19200"),
                             QStringLiteral("at57600"), QStringLiteral("at115200")});
    // The connection name may be 1 to 32 lowercase letters, digits, '_' or '-'; accept and
    // StartTest still check it with IsConnectionName.
    m_pConnection->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[a-z0-9_-]{1,32}")), m_pConnection));
    m_pConnection->setCurrentText(settings.strConnection);

    m_pTimeout = new QSpinBox(this);
    m_pTimeout->setObjectName(QStringLiteral("spnModemTimeout"));
    m_pTimeout->setRange(KxModemSettings::kMinTimeout, KxModemSettings::kMaxTimeout);
    m_pTimeout->setSuffix(KxLinkString(KX_STR_MODEM_SECONDS));
    m_pTimeout->setValue(settings.nTimeoutSec);

    m_pCountry = new QLineEdit(settings.strCountryCode, this);
    m_pCountry->setObjectName(QStringLiteral("edtCountryCode"));
    m_pCountry->setMaxLength(5);
    // An optional '+', a first digit 1 to 9 and up to three more digits: "+4930" fills the five
    // characters allowed.
    m_pCountry->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\+?[1-9][0-9]{0,3}")), m_pCountry));

    auto* pSettings = new QFormLayout;
    const QList<QPair<int, QWidget*>> fields = {{KX_STR_MODEM_DEVICE, m_pDevice},
                                                {KX_STR_MODEM_CONNECTION, m_pConnection},
                                                {KX_STR_MODEM_TIMEOUT, m_pTimeout},
                                                {KX_STR_MODEM_COUNTRY, m_pCountry}};
    // Each caption is the buddy of its field, and the field's accessible name is the caption
    // without its colon.
    for (const auto& [nCaption, pField] : fields)
    {
        auto* pLabel = new QLabel(KxLinkString(nCaption), this);
        pLabel->setBuddy(pField);
        pField->setAccessibleName(Bare(pLabel->text()));
        pSettings->addRow(pLabel, pField);
    }

    // The test and what it found.
    m_pTest = new QPushButton(KxLinkString(KX_STR_MODEM_TEST), this);
    m_pTest->setObjectName(QStringLiteral("btnModemTest"));
    m_pTest->setAccessibleName(m_pTest->text());
    // The Test button never becomes the default button when focused, so Enter stays with the
    // dialog's OK.
    m_pTest->setAutoDefault(false);
    m_pBusy = new QProgressBar(this);
    m_pBusy->setObjectName(QStringLiteral("barModemBusy"));
    // A range of 0 to 0 makes the bar a moving busy indicator with no percentage.
    m_pBusy->setRange(0, 0);
    m_pBusy->setTextVisible(false);
    m_pBusy->setAccessibleName(Bare(KxLinkString(KX_STR_MODEM_TESTING).arg(QString())));
    m_pBusy->setVisible(false);
    auto* pTestRow = new QHBoxLayout;
    pTestRow->addWidget(m_pTest);
    pTestRow->addWidget(m_pBusy, 1);

    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("lblModemStatus"));
    m_pStatus->setWordWrap(true);
    m_pStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* pAnswer = new QGroupBox(KxLinkString(KX_STR_MODEM_ANSWER), this);
    pAnswer->setObjectName(QStringLiteral("grpModemAnswer"));
    auto* pValues = new QFormLayout(pAnswer);
    const QList<QPair<int, QLabel**>> values = {{KX_STR_MODEM_MAKER, &m_pMaker},
                                                {KX_STR_MODEM_MODEL, &m_pModel},
                                                {KX_STR_MODEM_NETWORK, &m_pNetwork},
                                                {KX_STR_MODEM_SIGNAL, &m_pSignal},
                                                {KX_STR_MODEM_SIM, &m_pSim}};
    for (const auto& [nCaption, ppValue] : values)
    {
        auto* pValue = new QLabel(pAnswer);
        pValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
        pValue->setWordWrap(true);
        // The bare caption is kept on the label so ShowIdentity can build "caption: value"
        // accessible names.
        pValue->setProperty("caption", Bare(KxLinkString(nCaption)));
        pValue->setAccessibleName(Bare(KxLinkString(nCaption)));
        pValues->addRow(new QLabel(KxLinkString(nCaption), pAnswer), pValue);
        *ppValue = pValue;
    }
    // The loop above filled these members through the pointers in values, so they are set from
    // here on.
    m_pMaker->setObjectName(QStringLiteral("lblModemMaker"));
    m_pModel->setObjectName(QStringLiteral("lblModemModel"));
    m_pNetwork->setObjectName(QStringLiteral("lblModemNetwork"));
    m_pSignal->setObjectName(QStringLiteral("lblModemSignal"));
    m_pSim->setObjectName(QStringLiteral("lblModemSim"));

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK runs CDlgModem::accept, which stores the fields before closing.
    connect(pButtons, &QDialogButtonBox::accepted, this, &CDlgModem::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pSettings);
    pLayout->addLayout(pTestRow);
    pLayout->addWidget(m_pStatus);
    pLayout->addWidget(pAnswer);
    pLayout->addStretch(1);
    pLayout->addWidget(pButtons);

    setTabOrder(m_pDevice, m_pConnection);
    setTabOrder(m_pConnection, m_pTimeout);
    setTabOrder(m_pTimeout, m_pCountry);
    setTabOrder(m_pCountry, m_pTest);
    setTabOrder(m_pTest, pButtons->button(QDialogButtonBox::Ok));
    setTabOrder(pButtons->button(QDialogButtonBox::Ok), pButtons->button(QDialogButtonBox::Cancel));

    connect(m_pTest, &QPushButton::clicked, this, &CDlgModem::OnTest);
    connect(m_pDevice, &QComboBox::currentTextChanged, this,
            [this](const QString& strText)
            { m_pTest->setEnabled(!IsTesting() && !strText.trimmed().isEmpty()); });
    // The first state comes from the saved device, before any editing signal arrives.
    m_pTest->setEnabled(!settings.strDevice.isEmpty());
    resize(sizeHint().expandedTo(QSize(460, 0)));
}

CDlgModem::~CDlgModem()
{
    // A modem being opened is not left half-open behind a closed window:
    // the test ends first (it cannot be stopped midway).
    if (m_pThread)
    {
        m_pThread->wait();
        delete m_pThread;
        // OnTestDone does not run for a test cut short by closing, so the busy cursor SetBusy
        // pushed is popped here.
        QApplication::restoreOverrideCursor();
    }
}

void CDlgModem::accept()
{
    m_settings.strDevice = m_pDevice->currentText().trimmed();
    // A connection name that fails the check keeps the saved one; an empty country code likewise
    // keeps the saved code.
    if (KxModemSettings::IsConnectionName(m_pConnection->currentText()))
        m_settings.strConnection = m_pConnection->currentText();
    m_settings.nTimeoutSec = m_pTimeout->value();
    const QString strCountry = KxModemSettings::CountryCodeOf(m_pCountry->text());
    if (!strCountry.isEmpty())
        m_settings.strCountryCode = strCountry;
    QDialog::accept();
}

void CDlgModem::OnTest()
{
    // A second click while testing, or a blank device, does nothing.
    if (IsTesting() || m_pDevice->currentText().trimmed().isEmpty())
        return;
    // The previous test's answers are cleared before the new one starts.
    ShowIdentity(nullptr);
    StartTest(false, QString());
}

void CDlgModem::StartTest(bool bPinGiven, const QString& strPin)
{
    // Both m_pRunning and the thread's lambda hold the Test, so it lives until both have let go.
    auto pTest = std::make_shared<Test>();
    pTest->strDevice = m_pDevice->currentText().trimmed();
    // An invalid connection text falls back to the saved name, as accept does.
    pTest->strConnection = KxModemSettings::IsConnectionName(m_pConnection->currentText())
                               ? m_pConnection->currentText()
                               : m_settings.strConnection;
    pTest->strCountry = KxModemSettings::CountryCodeOf(m_pCountry->text());
    pTest->bPinGiven = bPinGiven;
    // First only a PIN at hand without a question (nothing is entered when
    // there is none); the keyring and the user are asked on this thread,
    // once the modem has said that it wants one.
    if (bPinGiven)
        pTest->fnPin = [strPin]() { return strPin; };
    else
        pTest->fnPin = m_pPin->Source(false);
    m_pRunning = pTest;
    // The thread touches only the Test, never a widget; the window reads it once the thread is
    // over.
    m_pThread = QThread::create(
        [pTest]()
        {
            if (!pTest->strCountry.isEmpty())
                pTest->modem.SetCountryCode(pTest->strCountry);
            // Identify runs only on an opened modem; Close runs in every case.
            if (pTest->modem.Open(pTest->strDevice, pTest->strConnection, pTest->fnPin))
                pTest->bIdentified = pTest->modem.Identify(&pTest->identity);
            pTest->modem.Close();
        });
    // finished is sent from the test thread, so OnTestDone runs queued on the window's thread.
    connect(m_pThread, &QThread::finished, this, &CDlgModem::OnTestDone);
    SetBusy(true);
    m_pStatus->setText(KxLinkString(KX_STR_MODEM_TESTING).arg(pTest->strDevice));
    m_pThread->start();
}

void CDlgModem::OnTestDone()
{
    // Nothing to do without a thread.
    if (!m_pThread)
        return;
    // The wait makes sure the run has returned before the thread is deleted.
    m_pThread->wait();
    delete m_pThread;
    m_pThread = nullptr;
    // Moving out empties m_pRunning; pTest keeps the Test alive for the rest of this call.
    const std::shared_ptr<Test> pTest = std::move(m_pRunning);
    SetBusy(false);
    const CKxModem::Error eError = pTest->modem.LastError();
    // Only a first run without a PIN is retried: the asker lets Take(true) ask the user through
    // AskPin, and is removed right after so it holds no pointer to this window. The retry has
    // bPinGiven set, so a second PinNeeded falls through to the error text; an empty PIN, such as
    // a cancelled question, falls through too.
    if (!pTest->bPinGiven && eError == CKxModem::Error::PinNeeded)
    {
        // Nothing was entered yet: the keyring's PIN, or the user's.
        m_pPin->SetAsker([this, strDevice = pTest->strDevice]() { return AskPin(strDevice); });
        const QString strPin = m_pPin->Take(true);
        m_pPin->SetAsker(nullptr);
        if (!strPin.isEmpty())
        {
            StartTest(true, strPin);
            return;
        }
    }
    // Reached only for the last run of a chain, never before a retry.
    m_pPin->Settle(eError);
    if (eError != CKxModem::Error::None || !pTest->bIdentified)
    {
        m_pStatus->setText(pTest->modem.ErrorText());
    }
    else
    {
        ShowIdentity(&pTest->identity);
        // Registered means the modem can send; otherwise the status names the device and says
        // there is no network.
        m_pStatus->setText(pTest->identity.bRegistered
                               ? KxLinkString(KX_STR_MODEM_CAN_SEND)
                               : KxLinkString(KX_STR_MODEM)
                                     .arg(pTest->strDevice, KxLinkString(KX_STR_MODEM_NO_NETWORK)));
    }
    // Screen readers read the status through its accessible name, so it follows the text.
    m_pStatus->setAccessibleName(m_pStatus->text());
    // Sent once a chain, never before a retry.
    emit testFinished();
}

void CDlgModem::ShowIdentity(const CKxModem::Identity* pIdentity)
{
    // An empty value leaves the caption alone as the name; otherwise e.g. "Model: X".
    auto show = [](QLabel* pValue, const QString& strValue)
    {
        pValue->setText(strValue);
        const QString strCaption = pValue->property("caption").toString();
        pValue->setAccessibleName(
            strValue.isEmpty() ? strCaption : strCaption + QStringLiteral(": ") + strValue);
    };
    if (!pIdentity)
    {
        // Without an identity all five answer labels are emptied.
        for (QLabel* pValue : {m_pMaker, m_pModel, m_pNetwork, m_pSignal, m_pSim})
            show(pValue, QString());
        return;
    }
    show(m_pMaker, Known(pIdentity->strMaker));
    show(m_pModel, Known(pIdentity->strModel));
    show(m_pNetwork, NetworkText(*pIdentity));
    show(m_pSignal, Known(pIdentity->SignalText()));
    show(m_pSim, SimText(pIdentity->eSim));
}

void CDlgModem::SetBusy(bool bBusy)
{
    m_pBusy->setVisible(bBusy);
    m_pTest->setEnabled(!bBusy && !m_pDevice->currentText().trimmed().isEmpty());
    // The override cursor is a stack: each SetBusy(true) needs one SetBusy(false) or the
    // destructor's restore.
    if (bBusy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

QString CDlgModem::AskPin(const QString& strDevice)
{
    // A modal dialog on the stack; exec blocks OnTestDone until the user answers.
    QDialog ask(this);
    ask.setObjectName(QStringLiteral("dlgSimPin"));
    ask.setWindowTitle(KxLinkString(KX_STR_MODEM_PIN_TITLE));
    auto* pText = new QLabel(KxLinkString(KX_STR_MODEM_PIN_ASK).arg(strDevice), &ask);
    pText->setWordWrap(true);
    auto* pEdit = new QLineEdit(&ask);
    pEdit->setObjectName(QStringLiteral("edtSimPin"));
    pEdit->setAccessibleName(KxLinkString(KX_STR_MODEM_PIN_TITLE));
    pEdit->setEchoMode(QLineEdit::Password);
    pEdit->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    // Only a PIN may be given: anything else would cost one of the SIM's
    // three tries for nothing.
    pEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{4,8}")), pEdit));
    pText->setBuddy(pEdit);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &ask);
    QPushButton* pOk = pButtons->button(QDialogButtonBox::Ok);
    // OK stays off until the text is 4 to 8 digits.
    pOk->setEnabled(false);
    connect(pEdit, &QLineEdit::textChanged, pOk,
            [pEdit, pOk]() { pOk->setEnabled(pEdit->hasAcceptableInput()); });
    connect(pButtons, &QDialogButtonBox::accepted, &ask, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, &ask, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(&ask);
    pLayout->addWidget(pText);
    pLayout->addWidget(pEdit);
    pLayout->addWidget(pButtons);
    ask.resize(ask.sizeHint().expandedTo(QSize(380, 0)));
    // Cancel, or text that fails the check, gives an empty string, which OnTestDone treats as no
    // PIN.
    const bool bGiven = ask.exec() == QDialog::Accepted && pEdit->hasAcceptableInput();
    return bGiven ? pEdit->text() : QString();
}

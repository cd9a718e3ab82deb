#pragma once

#include "KxModem.h"
#include "KxModemSettings.h"

#include <QDialog>

#include <memory>

class CKxModemPin;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QThread;

// The GSM modem's settings, and a test that opens the modem and shows what
// it says about itself: maker, model, network, signal strength and the
// SIM's state. Opening a modem takes seconds, so the test runs on a thread
// of its own while the window shows a busy bar; a SIM that wants its PIN
// gets it from the run's PIN source (the keyring, or the user, asked here).
// OK keeps the settings for the program (written with the others at exit).
class CDlgModem : public QDialog
{
    Q_OBJECT

public:
    // settings: the run's modem settings, shown and, on OK, changed.
    // pPin: the PIN source of the run; without one the dialog keeps its
    // own, for as long as it is open.
    explicit CDlgModem(KxModemSettings& settings, CKxModemPin* pPin = nullptr,
                       QWidget* pParent = nullptr);
    ~CDlgModem() override;

    QComboBox* GetDevice() const { return m_pDevice; }
    QPushButton* GetTestButton() const { return m_pTest; }
    QLabel* GetStatus() const { return m_pStatus; }
    bool IsTesting() const { return m_pThread != nullptr; }

    void accept() override;

signals:
    // The test is over; its outcome is on show.
    void testFinished();

private:
    struct Test;

    void OnTest();
    void StartTest(bool bPinGiven, const QString& strPin);
    void OnTestDone();
    void ShowIdentity(const CKxModem::Identity* pIdentity);
    void SetBusy(bool bBusy);
    QString AskPin(const QString& strDevice);

    KxModemSettings& m_settings;
    std::unique_ptr<CKxModemPin> m_pOwnPin;
    CKxModemPin* m_pPin = nullptr;

    QComboBox* m_pDevice = nullptr;
    QComboBox* m_pConnection = nullptr;
    QSpinBox* m_pTimeout = nullptr;
    QLineEdit* m_pCountry = nullptr;
    QPushButton* m_pTest = nullptr;
    QProgressBar* m_pBusy = nullptr;
    QLabel* m_pStatus = nullptr;
    QLabel* m_pMaker = nullptr;
    QLabel* m_pModel = nullptr;
    QLabel* m_pNetwork = nullptr;
    QLabel* m_pSignal = nullptr;
    QLabel* m_pSim = nullptr;

    QThread* m_pThread = nullptr;
    std::shared_ptr<Test> m_pRunning;
};

/*
 * Opens the send modem before a send, asking for the SIM PIN only when the modem says it needs
 * one. Each open runs on a worker thread while a local event loop keeps the window painting.
 * KxOpenSendModem first tries with a PIN that needs no question. On PinNeeded it installs a dialog
 * asker on the pin holder, takes a PIN and tries once more. Then it lets the holder settle on the
 * modem's last error and shows the error text on failure.
 */
#include "SendModem.h"

#include "KxLinkText.h"
#include "KxModem.h"
#include "KxModemPin.h"
#include "KxModemSettings.h"
#include "KxMsgBox.h"
#include "SendProgress.h"
#include "Settings.h"

#include <QEventLoop>
#include <QInputDialog>
#include <QThread>

namespace
{
// Open on a thread, the caller's window painting meanwhile.
bool OpenOffThread(CKxModem* pModem, const KxModemSettings& settings,
                   const CKxModem::PinSource& fnPin)
{
    // The thread reads these locals and bOpen by reference. They stay alive because the function
    // waits for the thread before returning.
    const QString strDevice = settings.strDevice;
    const QString strConnection = settings.strConnection;
    bool bOpen = false;
    QThread* pThread =
        QThread::create([&]() { bOpen = pModem->Open(strDevice, strConnection, fnPin); });
    QEventLoop loop;
    QObject::connect(pThread, &QThread::finished, &loop, &QEventLoop::quit);
    pThread->start();
    // Painting and timers run while the modem opens, but clicks and keys are not processed.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // wait() makes sure the thread has fully ended before it is deleted.
    pThread->wait();
    delete pThread;
    return bOpen;
}
} // namespace

bool KxOpenSendModem(QWidget* pParent, const KxModemSettings& settings, CKxModemPin& pin,
                     CKxModem* pModem)
{
    // With no device set there is nothing to open, and that counts as success.
    if (settings.strDevice.isEmpty())
        return true;
    pModem->SetCountryCode(settings.strCountryCode);
    // First only a PIN at hand without a question; the keyring and the user
    // only once the SIM has said that it wants one.
    bool bOpen = OpenOffThread(pModem, settings, pin.Source(false));
    if (!bOpen && pModem->LastError() == CKxModem::Error::PinNeeded)
    {
        pin.SetAsker(
            [pParent, strDevice = settings.strDevice]()
            {
                bool bOk = false;
                const QString strPin =
                    QInputDialog::getText(pParent, KxLinkString(KX_STR_MODEM_PIN_TITLE),
                                          KxLinkString(KX_STR_MODEM_PIN_ASK).arg(strDevice),
                                          QLineEdit::Password, QString(), &bOk);
                // Cancel yields an empty PIN. Surrounding blanks are trimmed from a typed one.
                return bOk ? strPin.trimmed() : QString();
            });
        const QString strPin = pin.Take(true);
        // The asker is removed right after the take, so later takes never open a dialog on this
        // window.
        pin.SetAsker(nullptr);
        // An empty PIN, as after Cancel, means no second try. bOpen stays false and the error box
        // follows.
        if (!strPin.isEmpty())
            bOpen = OpenOffThread(pModem, settings, [strPin]() { return strPin; });
    }
    pin.Settle(pModem->LastError());
    if (!bOpen)
        KxMessageBox(pModem->ErrorText(), KxMsgIcon::Error);
    return bOpen;
}

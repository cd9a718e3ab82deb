#pragma once

#include "KxModem.h"

#include <QString>

#include <functional>

// Where the SIM's PIN comes from when the modem asks for one, in turn: the
// file the command-line tool was given, the PIN given earlier in this run,
// the desktop's keyring, and last the user (the GUI asks; the tool has
// nobody to ask). The PIN is a secret: it is kept in memory and the keyring
// only, never in the settings, a report or a log.
//
// A PIN the SIM refused is forgotten wherever it was kept, so it is never
// tried again on its own: a SIM locks after three refusals. A PIN the user
// typed is kept (in memory, and in the keyring where there is one) only
// once the SIM took it, so a typing error is not kept either.
class CKxModemPin
{
public:
    // Asks the user; an empty text when the user would not give one.
    using Asker = std::function<QString()>;

    // The keyring as this class uses it, replaceable for tests: read the
    // entry (false when there is none or no keyring), store it, forget it.
    struct Keyring
    {
        std::function<bool(QString*)> fnRead;
        std::function<void(const QString&)> fnStore;
        std::function<void()> fnForget;
    };
    // The desktop's keyring, through CKxKeyring.
    static Keyring DesktopKeyring();
    // No keyring at all.
    static Keyring NoKeyring();

    explicit CKxModemPin(const Keyring& keyring = DesktopKeyring());

    void SetAsker(const Asker& fnAsk) { m_fnAsk = fnAsk; }

    // Takes the PIN from strPath: a file only its owner may read or write
    // (mode 600 or 400), the PIN (4 to 8 digits) on its first line. False
    // with the reason in *pstrWhy (naming the file, never its contents).
    bool UseFile(const QString& strPath, QString* pstrWhy);

    // The PIN to give the SIM now: without bMayAsk only one at hand without
    // asking anyone (the file's, or one the SIM took earlier in this run);
    // with it also the keyring's and then the user's. Empty when there is
    // none. Settle() says what became of it.
    QString Take(bool bMayAsk);
    // Take() as CKxModem::Open wants it.
    CKxModem::PinSource Source(bool bMayAsk);

    // What the open that was given the last PIN taken came to.
    void Settle(CKxModem::Error eOpen);

private:
    enum class From
    {
        None,
        File,
        Memory,
        Keyring,
        User,
    };

    Keyring m_keyring;
    Asker m_fnAsk;
    QString m_strFile;   // from --pin-file
    QString m_strMemory; // taken by the SIM earlier in this run
    From m_eTaken = From::None;
    QString m_strTaken;
};

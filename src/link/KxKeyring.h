#pragma once

#include <QString>

// The desktop's keyring (a secret service or a wallet, through QtKeychain),
// asked and answered in one call: each call waits for the keyring's answer,
// running the caller's event loop meanwhile, so it belongs on the thread
// that owns the application object. Secrets are never written anywhere
// else: without a keyring a call answers NoKeyring and the caller keeps the
// secret in memory or asks for it again.
class CKxKeyring
{
public:
    enum class Result
    {
        Ok,
        NotFound,  // the keyring has no such entry
        NoKeyring, // none at hand, or the user would not open it
        Failed,    // the keyring answered with an error, or not at all
    };

    explicit CKxKeyring(const QString& strService = QStringLiteral("KX_GSM"));

    // Whether a keyring can be asked at all: a session bus is there. Saves
    // the wait for an answer that cannot come (under cron, over ssh).
    static bool Reachable();

    Result Read(const QString& strKey, QString* pstrValue);
    Result Write(const QString& strKey, const QString& strValue);
    Result Remove(const QString& strKey);

    // The keyring's own words for the last result other than Ok; never the
    // secret.
    const QString& ErrorText() const { return m_strError; }

private:
    QString m_strService;
    QString m_strError;
};

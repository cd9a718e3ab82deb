#pragma once

#include <QString>

// The GSM modem that sends by SMS: its device ("ModemDevice", empty until
// the user names one), libgammu's connection ("ModemConnection"), how long a
// card's reply SMS is awaited ("ModemTimeout", seconds) and the country code
// that makes a national number international ("CountryCode"). Each key is
// written only when it differs from its default. The SIM's PIN is a secret
// and never one of them.
struct KxModemSettings
{
    static constexpr int kMinTimeout = 10;
    static constexpr int kMaxTimeout = 3600;
    QString strDevice;
    QString strConnection = QStringLiteral("at");
    int nTimeoutSec = 120;
    QString strCountryCode = QStringLiteral("+86");

    // "+86" for "86", "+86" or "0086"; empty for anything that is no
    // country code (one to four digits).
    static QString CountryCodeOf(const QString& strText);
    // A connection name as libgammu spells them ("at", "at115200"); false
    // for anything else, so a hand-edited file cannot smuggle in more.
    static bool IsConnectionName(const QString& strText);
};

#pragma once

#include <QByteArray>
#include <QString>

#include <gammu.h>

// Texts to and from libgammu's SMS records. The PDU coding itself is the
// library's; this only picks the alphabet and moves the text across.
class CKxSmsCoding
{
public:
    // A text as libgammu keeps it: UCS-2 big-endian ending in two zero bytes.
    static QByteArray ToGammu(const QString& strText);
    static QString FromGammu(const unsigned char* pText);

    // The SMS that carry strText: GSM 7-bit when the whole text has a place
    // in that alphabet, UCS-2 otherwise, in concatenated parts when it is
    // too long for one. False when it cannot be sent at all (too many parts).
    static bool Encode(const QString& strText, GSM_MultiSMSMessage* pSms);

    // How many SMS strText takes; 0 when it cannot be sent.
    static int CountParts(const QString& strText);

    // "GSM", "UCS-2" or "8-bit".
    static QString CodingName(GSM_Coding_Type eCoding);
};

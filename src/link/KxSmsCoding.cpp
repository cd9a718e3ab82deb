/*
 * Moves text between QString and libgammu's big-endian UCS-2 buffers and builds multipart SMS.
 * Encode tries the GSM alphabet first and keeps it only if ReadsBack, which codes each part as a
 * submit frame and decodes it, gets the same text back; otherwise it recodes the text in UCS-2.
 */
#include "KxSmsCoding.h"

#include <cstring>
#include <memory>

namespace
{
bool EncodeAs(const QByteArray& text, bool bUnicode, GSM_MultiSMSMessage* pSms)
{
    auto info = std::make_unique<GSM_MultiPartSMSInfo>();
    GSM_ClearMultiPartSMSInfo(info.get());
    info->EntriesNum = 1;
    info->Entries[0].ID = SMS_ConcatenatedTextLong;
    // The library reads the buffer only; its field is not const.
    info->Entries[0].Buffer = reinterpret_cast<unsigned char*>(const_cast<char*>(text.constData()));
    info->UnicodeCoding = bUnicode ? TRUE : FALSE;
    // Cleared first so parts from an earlier attempt, such as the GSM try, do not stay behind.
    std::memset(pSms, 0, sizeof(GSM_MultiSMSMessage));
    const GSM_Error error = GSM_EncodeMultiPartSMS(GSM_GetGlobalDebug(), info.get(), pSms);
    // An encode that reports no error but yields zero parts counts as a failure.
    return error == ERR_NONE && pSms->Number > 0;
}

// Whether every part reads back as it was meant: the GSM alphabet puts a
// character it lacks as another one, and only coding the part shows that.
bool ReadsBack(GSM_MultiSMSMessage* pSms)
{
    auto decoded = std::make_unique<GSM_SMSMessage>();
    for (int i = 0; i < pSms->Number; ++i)
    {
        GSM_SMSMessage& sms = pSms->SMS[i];
        // Marked as a submit so the frame is coded in the form a sent message takes.
        sms.PDU = SMS_Submit;
        unsigned char frame[400] = {};
        int nLength = 0;
        if (GSM_EncodeSMSFrame(GSM_GetGlobalDebug(), &sms, frame, PHONE_SMSSubmit, &nLength,
                               TRUE) != ERR_NONE)
            return false;
        GSM_SetDefaultSMSData(decoded.get());
        // Compares the decoded text with the part's own, both read up to their two zero bytes.
        if (GSM_DecodeSMSFrame(GSM_GetGlobalDebug(), decoded.get(), frame, PHONE_SMSSubmit) !=
                ERR_NONE ||
            CKxSmsCoding::FromGammu(decoded->Text) != CKxSmsCoding::FromGammu(sms.Text))
            return false;
    }
    return true;
}
} // namespace

QByteArray CKxSmsCoding::ToGammu(const QString& strText)
{
    QByteArray out;
    out.reserve((strText.size() + 1) * 2);
    for (const QChar c : strText)
    {
        // High byte first: 'é' (U+00E9) becomes 0x00 0xE9.
        out += char(c.unicode() >> 8);
        out += char(c.unicode() & 0xFF);
    }
    out += '\0';
    out += '\0';
    return out;
}

QString CKxSmsCoding::FromGammu(const unsigned char* pText)
{
    QString text;
    // Reads byte pairs until two zero bytes; pText must hold such a pair, as ToGammu's output
    // does.
    for (int i = 0; pText[2 * i] != 0 || pText[2 * i + 1] != 0; ++i)
        text += QChar(char16_t((pText[2 * i] << 8) | pText[2 * i + 1]));
    return text;
}

bool CKxSmsCoding::Encode(const QString& strText, GSM_MultiSMSMessage* pSms)
{
    const QByteArray text = ToGammu(strText);
    if (EncodeAs(text, false, pSms) && ReadsBack(pSms))
        return true;
    // The UCS-2 retry's result is returned as is, with no read-back check.
    return EncodeAs(text, true, pSms);
}

int CKxSmsCoding::CountParts(const QString& strText)
{
    auto sms = std::make_unique<GSM_MultiSMSMessage>();
    return Encode(strText, sms.get()) ? sms->Number : 0;
}

QString CKxSmsCoding::CodingName(GSM_Coding_Type eCoding)
{
    switch (eCoding)
    {
    case SMS_Coding_Unicode_No_Compression:
    case SMS_Coding_Unicode_Compression:
        return QStringLiteral("UCS-2");
    case SMS_Coding_Default_No_Compression:
    case SMS_Coding_Default_Compression:
        return QStringLiteral("GSM");
    default:
        return QStringLiteral("8-bit");
    }
}

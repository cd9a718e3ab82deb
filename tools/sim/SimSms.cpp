/*
 * Codes the simulated radio's SMS PDUs with libgammu. SimDecodeSubmit parses an AT+CMGS PDU, SMSC
 * field included, into a SimSms with its number, coding, text, reference and concatenation fields.
 * SimEncodeDeliver lets CKxSmsCoding split a text into parts and stamps each part as an
 * SMS-DELIVER from the sender, with the fixed service centre and the given time. It then encodes
 * each part twice so the fields lie back to back. SimTpduLength gives the length the AT commands
 * count.
 */
#include "SimSms.h"

#include "KxSmsCoding.h"

#include <cstring>
#include <memory>

namespace
{
void SetDateTime(const QDateTime& time, GSM_DateTime* pOut)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    pOut->Year = date.year();
    pOut->Month = date.month();
    pOut->Day = date.day();
    pOut->Hour = clock.hour();
    pOut->Minute = clock.minute();
    pOut->Second = clock.second();
    // Gets the offset from UTC in seconds, as QDateTime gives it.
    pOut->Timezone = time.offsetFromUtc();
}

// The simulated network's service centre, named in every SMS it delivers.
const char kServiceCentre[] = "+8613800100500";
} // namespace

bool SimDecodeSubmit(const QByteArray& pdu, SimSms* pSms, QString* pError)
{
    auto sms = std::make_unique<GSM_SMSMessage>();
    // Defaults are set before decoding, so fields the frame does not carry keep the library's
    // values.
    GSM_SetDefaultSMSData(sms.get());
    size_t nEnd = 0;
    // The final TRUE tells the decoder that the SMSC field comes in front of the TPDU; nEnd is not
    // used afterwards.
    const GSM_Error error = GSM_DecodePDUFrame(
        GSM_GetGlobalDebug(), sms.get(), reinterpret_cast<const unsigned char*>(pdu.constData()),
        size_t(pdu.size()), &nEnd, TRUE);
    if (error != ERR_NONE)
    {
        *pError = QString::fromUtf8(GSM_ErrorString(error));
        return false;
    }
    if (sms->PDU != SMS_Submit)
    {
        *pError = QStringLiteral("not an SMS-SUBMIT");
        return false;
    }
    pSms->strNumber = CKxSmsCoding::FromGammu(sms->Number);
    pSms->strCoding = CKxSmsCoding::CodingName(sms->Coding);
    // 8-bit text is raw bytes counted by Length, taken one byte to one character; the other
    // codings arrive as libgammu's own Unicode string.
    pSms->strText = sms->Coding == SMS_Coding_8bit
                        ? QString::fromLatin1(reinterpret_cast<const char*>(sms->Text), sms->Length)
                        : CKxSmsCoding::FromGammu(sms->Text);
    pSms->nReference = sms->MessageReference;
    pSms->nMessageId = -1;
    pSms->nPart = pSms->nParts = 1;
    // Only a UDH announcing more than one part makes this a concatenated SMS; otherwise the id
    // stays -1 and the part stays 1 of 1.
    if (sms->UDH.Type != UDH_NoUDH && sms->UDH.AllParts > 1)
    {
        // A 16-bit concatenation id is taken when the library reports one (not negative);
        // otherwise the 8-bit id is used.
        pSms->nMessageId = sms->UDH.ID16bit >= 0 ? sms->UDH.ID16bit : sms->UDH.ID8bit;
        pSms->nPart = sms->UDH.PartNumber;
        pSms->nParts = sms->UDH.AllParts;
    }
    return true;
}

QList<QByteArray> SimEncodeDeliver(const QString& strFrom, const QString& strText,
                                   const QDateTime& time)
{
    auto multi = std::make_unique<GSM_MultiSMSMessage>();
    // If the text cannot be coded, the caller gets an empty list and no part is delivered.
    if (!CKxSmsCoding::Encode(strText, multi.get()))
        return QList<QByteArray>();

    QList<QByteArray> pdus;
    for (int i = 0; i < multi->Number; ++i)
    {
        GSM_SMSMessage& sms = multi->SMS[i];
        sms.PDU = SMS_Deliver;
        const QByteArray from = CKxSmsCoding::ToGammu(strFrom.left(GSM_MAX_NUMBER_LENGTH));
        std::memcpy(sms.Number, from.constData(), size_t(from.size()));
        const QByteArray centre = CKxSmsCoding::ToGammu(QString::fromLatin1(kServiceCentre));
        std::memcpy(sms.SMSC.Number, centre.constData(), size_t(centre.size()));
        SetDateTime(time, &sms.DateTime);

        // The library's own layout leaves gaps between the fields; coding
        // once with it tells how long the two addresses come out, and the
        // second time every field sits where the PDU has it.
        unsigned char frame[400] = {};
        int nLength = 0;
        if (GSM_EncodeSMSFrame(GSM_GetGlobalDebug(), &sms, frame, PHONE_SMSDeliver, &nLength,
                               TRUE) != ERR_NONE)
            return QList<QByteArray>();
        // frame[0] is the SMSC field's length octet, so the whole SMSC field is that value plus
        // one byte.
        const int nSmsc = frame[0] + 1;
        // The address field is a length octet and a type octet followed by the digits packed two
        // per octet: 11 digits give 2 + 6 = 8 bytes.
        const int nNumber = 2 + (frame[PHONE_SMSDeliver.Number] + 1) / 2;
        // The rebuilt layout puts the SMSC at offset 0, then the first octet, then the sender,
        // PID, DCS, the 7-octet timestamp, UDL and text, each field straight after the one before.
        GSM_SMSMessageLayout layout = PHONE_SMSDeliver;
        layout.SMSCNumber = 0;
        layout.firstbyte = uchar(nSmsc);
        layout.Number = uchar(layout.firstbyte + 1);
        layout.TPPID = uchar(layout.Number + nNumber);
        layout.TPDCS = uchar(layout.TPPID + 1);
        layout.DateTime = uchar(layout.TPDCS + 1);
        layout.TPUDL = uchar(layout.DateTime + 7);
        layout.Text = uchar(layout.TPUDL + 1);
        // The frame is cleared so that no bytes from the first pass survive in the gaps of the
        // second.
        std::memset(frame, 0, sizeof(frame));
        if (GSM_EncodeSMSFrame(GSM_GetGlobalDebug(), &sms, frame, layout, &nLength, TRUE) !=
            ERR_NONE)
            return QList<QByteArray>();
        pdus.append(QByteArray(reinterpret_cast<const char*>(frame), nLength));
    }
    return pdus;
}

int SimTpduLength(const QByteArray& pdu)
{
    // Subtracts the SMSC field, whose length octet is the first byte: a 30-byte PDU starting with
    // 8 gives 30 - 9 = 21; an empty PDU gives 0.
    return pdu.isEmpty() ? 0 : int(pdu.size()) - (uchar(pdu[0]) + 1);
}

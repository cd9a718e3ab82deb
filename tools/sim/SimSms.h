#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One SMS as the simulated modem's radio sees it: the PDUs of AT+CMGS and
// AT+CMGL/AT+CMGR coded and decoded by libgammu, the library the program's
// own modem link uses, so that neither side codes a PDU by hand.
struct SimSms
{
    QString strNumber; // the destination of a submitted SMS
    QString strText;
    QString strCoding;   // "GSM", "UCS-2" or "8-bit"
    int nMessageId = -1; // the concatenation id; -1 for a single SMS
    int nPart = 1;
    int nParts = 1;
    int nReference = 0; // TP-MR
};

// Decodes an SMS-SUBMIT PDU (with the SMSC field in front, as AT+CMGS
// passes it). False with a reason when libgammu cannot read it.
bool SimDecodeSubmit(const QByteArray& pdu, SimSms* pSms, QString* pError);

// The SMS-DELIVER PDUs (SMSC field in front) that bring strText from
// strFrom: one, or several concatenated parts for a long text; GSM 7-bit
// where the text allows, else UCS-2.
QList<QByteArray> SimEncodeDeliver(const QString& strFrom, const QString& strText,
                                   const QDateTime& time);

// The length that AT+CMGS and AT+CMGL count: the PDU without its SMSC field.
int SimTpduLength(const QByteArray& pdu);

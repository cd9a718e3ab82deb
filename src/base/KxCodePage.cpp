#include "KxCodePage.h"

#include "KxSendMode.h"

#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

QByteArray KxToAnsi(QStringView strText)
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
    {
        // A Qt without ICU knows no GBK; ASCII still gets through unchanged.
        QByteArray bytes = strText.toLatin1();
        for (qsizetype i = 0; i < strText.size(); ++i)
            if (strText[i].unicode() > 0x7f)
                bytes[i] = '?';
        return bytes;
    }
    return encoder.encode(strText);
}

QString KxFromAnsi(QByteArrayView bytes)
{
    QStringDecoder decoder("GBK");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

bool KxIsWideSendMode(int nSendMode)
{
    // SMS goes as UCS-2 wherever GSM 7-bit falls short.
    return nSendMode == int(KxSendMode::SerialWide) || nSendMode == int(KxSendMode::DtuWide) ||
           nSendMode == int(KxSendMode::Sms);
}

QString KxUncarriedChars(QStringView strText, int nSendMode)
{
    QString strLost;
    if (KxIsWideSendMode(nSendMode))
        return strLost;
    QSet<char32_t> carried;
    for (qsizetype i = 0; i < strText.size();)
    {
        const QChar c = strText[i];
        const bool bPair =
            c.isHighSurrogate() && i + 1 < strText.size() && strText[i + 1].isLowSurrogate();
        const QStringView one = strText.mid(i, bPair ? 2 : 1);
        i += one.size();
        const char32_t u = bPair ? QChar::surrogateToUcs4(one[0], one[1]) : c.unicode();
        if (u < 0x80 || carried.contains(u) || strLost.contains(one))
            continue;
        // One character to a new encoder, so an error is this character's
        // (an encoder's error stays set once it had one); half of a
        // surrogate pair is no character at all.
        bool bLost = !bPair && c.isSurrogate();
        if (!bLost)
        {
            QStringEncoder encoder("GBK");
            if (encoder.isValid())
            {
                // encode() only converts once its result is taken.
                const QByteArray bytes = encoder.encode(one);
                bLost = encoder.hasError();
            }
            else
                bLost = true; // as KxToAnsi sends it without GBK
        }
        if (bLost)
            strLost += one;
        else
            carried.insert(u);
    }
    return strLost;
}

QByteArray KxToUtf16Le(QStringView strText)
{
    QByteArray bytes(strText.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < strText.size(); ++i)
        qToLittleEndian<quint16>(strText[i].unicode(), bytes.data() + 2 * i);
    return bytes;
}

/*
 * Works out how a frame of bytes from a program is encoded. DecodeFrame first checks for the setup
 * text after leading zero bytes, then tries UTF-16LE and the ANSI code page and keeps whichever
 * decoding reads as a command from SimCommandSets(). SplitDtuText then splits decoded text into a
 * DTU number and a command at the first comma.
 */
#include "SimFrame.h"

#include "SimVocabulary.h"

#include "KxCodePage.h"
#include "KxDtuSetup.h"

namespace
{
// True when the text begins with the header of any known command set.
bool StartsWithHeader(const QString& strText)
{
    for (const SimCommandSet& set : SimCommandSets())
        if (strText.startsWith(set.strHeader))
            return true;
    return false;
}

// A command, or a DTU number of digits (and "+") and a comma before one.
bool LooksLikeCommand(const QString& strText)
{
    if (StartsWithHeader(strText))
        return true;
    const qsizetype nComma = strText.indexOf(u',');
    if (nComma < 0)
        return false;
    // An empty prefix passes as well, so ",HEADER..." counts as a command.
    for (qsizetype i = 0; i < nComma; ++i)
        if (!strText[i].isDigit() && strText[i] != u'+')
            return false;
    return StartsWithHeader(strText.mid(nComma + 1));
}

// Reads each pair of bytes low byte first; a trailing odd byte is dropped, though DecodeFrame only
// calls this for even sizes.
QString FromUtf16Le(const QByteArray& bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(ushort(uchar(bytes[2 * i]) | (uchar(bytes[2 * i + 1]) << 8)));
    return text;
}
} // namespace

SimFrame DecodeFrame(const QByteArray& bytes)
{
    SimFrame frame;
    qsizetype nZeros = 0;
    // Leading zero bytes can only mark a setup entry; without any, the setup check is skipped
    // entirely.
    while (nZeros < bytes.size() && bytes[nZeros] == '\0')
        ++nZeros;
    if (nZeros > 0)
    {
        const QByteArray rest = bytes.mid(nZeros);
        const QByteArray setup = KxDtuSetupText();
        // The setup text is accepted raw or as UTF-16LE; the label records which one came in.
        if (rest == setup || rest == KxToUtf16Le(QString::fromLatin1(setup)))
        {
            frame.eKind = SimFrame::SetupEntry;
            frame.strEncoding = rest == setup ? QStringLiteral("GBK") : QStringLiteral("UTF-16LE");
            frame.strText = QString::fromLatin1(setup);
            return frame;
        }
    }

    const bool bEven = bytes.size() % 2 == 0;
    const QString strWide = bEven ? FromUtf16Le(bytes) : QString();
    const QString strAnsi = KxFromAnsi(bytes);
    bool bWide;
    // UTF-16LE is tried first, because ANSI decoding of wide text also yields a string. When
    // neither reads as a command, an even frame holding a zero byte is still taken as wide: for
    // example the bytes "A\0T\0".
    if (bEven && LooksLikeCommand(strWide))
        bWide = true;
    else if (LooksLikeCommand(strAnsi))
        bWide = false;
    else
        bWide = bEven && bytes.contains('\0');
    frame.strEncoding = bWide ? QStringLiteral("UTF-16LE") : QStringLiteral("GBK");
    frame.strText = bWide ? strWide : strAnsi;
    return frame;
}

// Splits at the first comma, so later commas stay in the command; without a comma the outputs are
// left untouched.
bool SplitDtuText(const QString& strText, QString* pNumber, QString* pCommand)
{
    const qsizetype nComma = strText.indexOf(u',');
    if (nComma < 0)
        return false;
    *pNumber = strText.left(nComma);
    *pCommand = strText.mid(nComma + 1);
    return true;
}

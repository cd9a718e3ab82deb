/*
 * Joins the string table's mode list and the SMS name into one "|"-terminated list, and builds
 * that list in every known language with every SMS name so that a typed name can be matched. Two
 * small helpers classify the SMS mode and map it to the value stored.
 */
#include "SendModes.h"

#include "KxKnownTexts.h"
#include "KxLinkText.h"
#include "KxStr.h"

QString KxSendModeList()
{
    QString strList = CKxStr(42001).GetText();
    // An empty table text gets no leading "|", so the result is then just the SMS name and its
    // terminator.
    if (!strList.isEmpty() && !strList.endsWith(u'|'))
        strList += u'|';
    return strList + KxLinkString(KX_STR_SMS_MODE) + u'|';
}

QStringList KxKnownSendModeLists()
{
    QStringList smsNames = KxKnownTexts(KX_STR_SMS_MODE);
    smsNames << QString::fromUtf16(KxBuiltinLinkText(KX_STR_SMS_MODE))
             << KxLinkString(KX_STR_SMS_MODE);
    // Without this, a built-in or linked SMS name equal to a known text would produce the same
    // list twice.
    smsNames.removeDuplicates();
    QStringList lists;
    for (QString strModes : KxKnownTexts(42001))
    {
        if (!strModes.endsWith(u'|'))
            strModes += u'|';
        for (const QString& strSms : std::as_const(smsNames))
            lists.append(strModes + strSms + u'|');
    }
    return lists;
}

bool KxSendsToNumbers(int nSendMode)
{
    return nSendMode == 1 || nSendMode == 3 || nSendMode == kSmsSendMode;
}

int KxStoredSendMode(int nSendMode)
{
    return nSendMode == kSmsSendMode ? 3 : nSendMode;
}

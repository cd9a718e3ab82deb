/*
 * Builds the send-mode list and maps the SMS mode onto stored modes.
 */
#include "ObjectData/SendModes.h"

#include "Pub/KxLinkText.h"
#include "Pub/KxStr.h"

QString KxSendModeList()
{
    QString strList = CKxStr(42001).GetText();
    // A missing separator is added before the SMS entry is appended.
    if (!strList.isEmpty() && !strList.endsWith(u'|'))
        strList += u'|';
    return strList + KxLinkString(KX_STR_SMS_MODE) + u'|';
}

bool KxSendsToNumbers(int nSendMode)
{
    return nSendMode == 1 || nSendMode == 3 || nSendMode == kSmsSendMode;
}

int KxStoredSendMode(int nSendMode)
{
    // The SMS mode is stored as mode 3.
    return nSendMode == kSmsSendMode ? 3 : nSendMode;
}

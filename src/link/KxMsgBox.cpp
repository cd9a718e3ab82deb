/*
 * Hands messages and yes/no questions to the current link environment's sinks, or logs them as
 * warnings when no sink is set.
 */
#include "KxMsgBox.h"

#include "KxLinkEnv.h"

#include <QDebug>

void KxMessageBox(const QString& strText, KxMsgIcon icon)
{
    if (const KxMsgSink& fnSink = CKxLinkEnv::Current().fnMessage)
    {
        fnSink(strText, icon);
        return;
    }
    qWarning().noquote() << strText;
}

bool KxAskYesNo(const QString& strText)
{
    if (const KxAskSink& fnAsk = CKxLinkEnv::Current().fnAsk)
        return fnAsk(strText);
    qWarning().noquote() << strText << "(not asked: no)";
    return false;
}

/*
 * Holds one message sink and one question sink as statics created on first use. Each call forwards
 * to its sink; without one, the text goes to the debug output.
 */
#include "Pub/KxMsgBox.h"

#include <QDebug>

namespace
{
KxMsgSink& Sink()
{
    static KxMsgSink s_sink;
    return s_sink;
}

KxAskSink& AskSink()
{
    static KxAskSink s_sink;
    return s_sink;
}
} // namespace

KxMsgSink KxSetMsgSink(KxMsgSink sink)
{
    // The old sink is moved out first and handed back, so a caller can restore it afterward.
    KxMsgSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

void KxMessageBox(const QString& strText, KxMsgIcon icon)
{
    if (Sink())
    {
        Sink()(strText, icon);
        return;
    }
    qWarning().noquote() << strText;
}

KxAskSink KxSetAskSink(KxAskSink sink)
{
    KxAskSink old = std::move(AskSink());
    AskSink() = std::move(sink);
    return old;
}

bool KxAskYesNo(const QString& strText)
{
    if (AskSink())
        return AskSink()(strText);
    qWarning().noquote() << strText << "(not asked: no)";
    return false;
}

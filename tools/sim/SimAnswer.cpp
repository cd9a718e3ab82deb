#include "SimAnswer.h"

#include "SimCard.h"

namespace
{
bool IsSuccess(const QByteArray& reply)
{
    return qstricmp(reply.constData(), "E:000") == 0 || qstricmp(reply.constData(), "OK") == 0;
}
} // namespace

QByteArray SimAnswer(const SimAnswerRules& rules, int nCommand, const QString& strCommand,
                     CSimCard* pCard)
{
    if (rules.bSilent)
        return QByteArray();
    QByteArray reply;
    const auto failure = rules.fails.constFind(nCommand);
    // A dry run finds the version query without carrying the command out, so --reply still lets
    // the real version answer through.
    const bool bQuery = pCard->Execute(strCommand, false).startsWith("VER:");
    if (failure != rules.fails.cend())
        reply = *failure;
    else if (rules.bReplySet && !bQuery)
        reply = rules.reply;
    else
        reply = pCard->Execute(strCommand);
    // A forced failure leaves the card unchanged, so the next commands see the state a real
    // refusal would leave.
    if ((failure != rules.fails.cend() || (rules.bReplySet && !bQuery)) && IsSuccess(reply))
        pCard->Execute(strCommand); // a forced success is carried out
    return reply;
}

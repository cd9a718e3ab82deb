/*
 * Stamps the card position, held in one function-local static, onto each send step passed to the
 * environment's progress sink.
 */
#include "KxSendProgress.h"

#include "KxLinkEnv.h"

namespace
{
struct SendState
{
    int nCard = 0;
    int nCards = 0;
};

SendState& State()
{
    static SendState s_state;
    return s_state;
}
} // namespace

void KxSetSendCard(int nCard, int nCards)
{
    State().nCard = nCard;
    State().nCards = nCards;
}

void KxReportSendStep(KxSendStep step)
{
    const KxSendProgressFn& fnProgress = CKxLinkEnv::Current().fnProgress;
    if (!fnProgress)
        return;
    // Any card fields the caller filled in are overwritten.
    step.nCard = State().nCard;
    step.nCards = State().nCards;
    fnProgress(step);
}

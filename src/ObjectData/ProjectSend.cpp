/*
 * Each call uses a fresh CSendFlow, and its report ends with the call.
 */
#include "ObjectData/ProjectSend.h"

#include "ObjectData/SendFlow.h"

KxProjectSend SendCheckedCards(const QList<CGsmCard*>& cards)
{
    CSendFlow flow;
    return flow.SendCheckedCards(cards);
}

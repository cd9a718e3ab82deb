#include "KxLinkSettings.h"

#include "KxLinkEnv.h"
#include "KxPortList.h"
#include "Settings.h"

void KxLinkSettings(CKxLinkEnv* pEnv)
{
    pEnv->nReplyTimeMs = g_nTime;
    if (g_bPortsSet)
    {
        const QStringList ports = KxSplitPortList(g_strPorts);
        pEnv->fnListPorts = [ports] { return ports; };
    }
}

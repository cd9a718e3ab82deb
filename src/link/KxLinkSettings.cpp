/*
 * Copies TIME into the environment and, only when PORTS is set, replaces the port lister with a
 * fixed list.
 */
#include "KxLinkSettings.h"

#include "KxLinkEnv.h"
#include "KxPortList.h"
#include "Settings.h"

void KxLinkSettings(const CKxSettings& settings, CKxLinkEnv* pEnv)
{
    pEnv->nReplyTimeMs = settings.m_nTime;
    if (settings.m_bPortsSet)
    {
        const QStringList ports = KxSplitPortList(settings.m_strPorts);
        pEnv->fnListPorts = [ports] { return ports; };
    }
}

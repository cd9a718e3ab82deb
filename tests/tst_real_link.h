#pragma once

// The link environment of the tests that talk to the simulator on a real
// pseudo-terminal: the real clock and serial ports, the message boxes
// recorded.

#include "KxLinkEnv.h"

#include <QStringList>

#include <memory>

// Puts that environment in use until the returned object ends: boxes are
// appended to *pBoxes, and the link searches the given ports (none: the
// settings' list or the system's).
inline std::unique_ptr<CKxLinkEnv::CUse> UseRealLink(QStringList* pBoxes, const QStringList& ports,
                                                     int nReplyTimeMs)
{
    CKxLinkEnv env;
    env.nReplyTimeMs = nReplyTimeMs;
    env.fnMessage = [pBoxes](const QString& strText, KxMsgIcon) { pBoxes->append(strText); };
    if (!ports.isEmpty())
        env.fnListPorts = [ports] { return ports; };
    return std::make_unique<CKxLinkEnv::CUse>(std::move(env));
}

#pragma once

class CKxLinkEnv;

// What the settings say to the link: the reply time-out (TIME) and, when the
// file has PORTS, the ports to search. The program puts them into its link
// environment once the settings are read; the link itself never reads them.
void KxLinkSettings(CKxLinkEnv* pEnv);

#pragma once

class CKxLinkEnv;
class CKxSettings;

// What the settings say to the link: the reply time-out (TIME) and, when the
// file has PORTS, the ports to search. The program puts them into its link
// environment once the settings are read; the link itself never looks at the
// settings.
void KxLinkSettings(const CKxSettings& settings, CKxLinkEnv* pEnv);

#pragma once

class CKxModem;
class CKxModemPin;
struct KxModemSettings;
class QWidget;

// Opens the modem of the settings for a send that reaches SMS cards. Opening takes
// seconds, so it runs on a thread of its own while the send's progress window
// keeps painting. A SIM that wants its PIN gets it from the run's PIN source
// (the keyring, else the user, asked here once). False, with the modem's
// reason in a box, when the send must not go; true also when no modem is
// set, since each SMS card's box then says where to choose one.
bool KxOpenSendModem(QWidget* pParent, const KxModemSettings& settings, CKxModemPin& pin,
                     CKxModem* pModem);

#pragma once

#include "KxSendMode.h"

#include <QString>
#include <QStringList>

// A card's send modes: the four of the string table's list 42001 (serial,
// DTU, and each of them in UTF-16), then SMS through a GSM modem. The
// language files keep the list's four entries, so SMS has a text of its own
// and the whole list is put together here.
inline constexpr int kSmsSendMode = int(KxSendMode::Sms);

// Every send mode's name, in the list form of the drop-down lists ("a|b|").
QString KxSendModeList();

// The list in every language the program knows, each with every known name
// of SMS: a name typed in any of them is understood.
QStringList KxKnownSendModeLists();

// Whether commands go to the card's DTU target numbers: the DTU modes and SMS.
bool KxSendsToNumbers(int nSendMode);

// The send mode the project file's "sm" holds: an SMS card is stored as the
// DTU mode of the same text form (SMS carries UCS-2, the UTF-16 DTU mode),
// so a program that knows four modes reads it as a DTU card; the element
// "sms" beside it says it is sent by SMS.
int KxStoredSendMode(int nSendMode);

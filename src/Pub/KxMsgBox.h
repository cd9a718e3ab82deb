#pragma once

#include <QString>

#include <functional>

enum class KxMsgIcon
{
    Information,
    Warning,
    Error
};

// Every message box of the program goes through here. The GUI installs a sink
// that shows a real box, the command-line tool one that prints a record, and
// tests one that records what would have been shown.
using KxMsgSink = std::function<void(const QString& strText, KxMsgIcon icon)>;

// Installs a sink and returns the one it replaces (an empty sink writes to
// the debug output).
KxMsgSink KxSetMsgSink(KxMsgSink sink);
void KxMessageBox(const QString& strText, KxMsgIcon icon);

// A question the user answers with yes or no, asked before a command that
// cannot be taken back. The GUI installs a sink that shows a real question,
// tests one that records it and answers as told.
using KxAskSink = std::function<bool(const QString& strText)>;

// Installs a sink and returns the one it replaces.
KxAskSink KxSetAskSink(KxAskSink sink);
// True when the user says yes. Without a sink nobody can answer, and the
// answer is no.
bool KxAskYesNo(const QString& strText);

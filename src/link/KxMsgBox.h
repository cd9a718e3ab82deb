#pragma once

#include <QString>

#include <functional>

enum class KxMsgIcon
{
    Information,
    Warning,
    Error
};

// Every message box of the program goes through here, to the sink of the
// link environment in use (CKxLinkEnv): the GUI's shows a real box, the
// command-line tool's prints a record, a test's records what would have been
// shown. Without a sink the text goes to the debug output.
using KxMsgSink = std::function<void(const QString& strText, KxMsgIcon icon)>;
void KxMessageBox(const QString& strText, KxMsgIcon icon);

// A question the user answers with yes or no, asked before a command that
// cannot be taken back, through the environment's ask sink: the GUI's shows
// a real question, a test's records it and answers as told.
using KxAskSink = std::function<bool(const QString& strText)>;
// True when the user says yes. Without a sink nobody can answer, and the
// answer is no.
bool KxAskYesNo(const QString& strText);

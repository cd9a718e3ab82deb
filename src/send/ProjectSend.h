#pragma once

// How a project-wide send ended.
enum class KxProjectSend
{
    Sent,         // every checked card took all its commands
    Failed,       // a card failed or the send was cancelled; its box said why
    NothingToSend // no checked message on a checked card: nothing was sent
};

// How CSendFlow::SendCheckedCards, the project-wide send, ended: for every
// checked card in list order, the commands of its checked messages (numbered
// from 000 across the card) go out as the card's message list. It stops at
// the first card that fails (a cancelled send fails too). Each card's box
// reports it, and the warning kNothingSelectedText says when there was
// nothing to send; the caller says kSendDoneText on Sent, once its progress
// display is gone.

// What the send says when every checked card took all its commands.
inline constexpr char16_t kSendDoneText[] = u"已完成发送";
// What the export and the send say when no message takes part.
inline constexpr char16_t kNothingSelectedText[] = u"未选中内容!";

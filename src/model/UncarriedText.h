#pragma once

#include <QList>
#include <QString>

class CGsmCard;
class CGsmPage;

// The messages whose text would reach their card as something else: in the
// ANSI send modes a character GBK lacks goes out as "?", and the card shows
// that. A send or an export asks about them first, naming each message and
// its characters.
class CUncarriedText
{
public:
    struct Message
    {
        int nCard = 0;    // position in the list given
        int nMessage = 0; // position in its card
        QString strCard;
        QString strMessage;
        QString strChars; // each once, as KxUncarriedChars gives them
    };

    // The characters of what the message sends (its text or its clock
    // format, inside its commands) that its card's send mode cannot carry.
    static QString OfMessage(const CGsmPage& page);

    // Those messages among the ones a send or an export takes: every
    // message of every card with bAll, else the ticked messages of the
    // ticked cards.
    static QList<Message> Find(const QList<CGsmCard*>& cards, bool bAll);

    // One line a message: "控制卡1, 节目1: “😀” U+1F600".
    static QString Describe(const QList<Message>& messages);
};

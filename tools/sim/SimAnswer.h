#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

class CSimCard;

// What a test asks of the card's answers, whichever line the commands come
// over (a serial line, a DTU, an SMS through the modem).
struct SimAnswerRules
{
    bool bSilent = false;        // --silent: never an answer
    bool bReplySet = false;      // --reply: one answer for every command ...
    QByteArray reply;            // ... but the version query
    QMap<int, QByteArray> fails; // command number -> answer ("" is silence)
};

// The card's answer to its nCommand-th command (counted from 1): the rules'
// answer where they give one, else the card's own. A forced success answer
// still carries the command out; any other leaves the card as it was. Empty
// when the card says nothing.
QByteArray SimAnswer(const SimAnswerRules& rules, int nCommand, const QString& strCommand,
                     CSimCard* pCard);

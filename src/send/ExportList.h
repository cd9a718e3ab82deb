#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CGsmCard;

// The exported command listing: for each card a header line and the message
// commands, one a line. Shared by the main window's export and the
// command-line tool.

// The block of one card. Builds the commands of the messages that take part
// (all messages with bAll, else the ticked ones), each numbered from the
// count of commands built before it; then returns
// the header "控制卡(<name>)内容指令如下:\r\n" followed by every command and
// "\r\n". The header is there even when no message took part. *pMessages
// (when given) is increased by the number of messages that took part.
QString CardExportBlock(CGsmCard* pCard, bool bAll, int* pMessages);

// The whole listing as the file holds it: the UTF-16LE byte-order mark, then
// the blocks of the cards that take part (all cards with bAll, else the
// ticked ones) as UTF-16LE without terminator. *pMessages (when given) is
// set to the number of messages that took part; 0 means nothing was
// exported.
QByteArray ExportListing(const QList<CGsmCard*>& cards, bool bAll, int* pMessages);

// One command of the listing with what a label beside it names: its card,
// its message and its ID (the three digits the listing numbers it with), and
// the numbers a phone sends it to (the card's DTU target numbers, trimmed,
// the empty ones left out).
struct CExportCommand
{
    QString strCard;
    QString strMessage;
    int nId = 0;
    QString strText;
    QStringList targets;
};

// The listing's commands in its order, each with its card and message:
// exactly the commands ExportListing writes for the same cards and bAll.
// *pMessages (when given) is set as ExportListing sets it.
QList<CExportCommand> ExportCommands(const QList<CGsmCard*>& cards, bool bAll, int* pMessages);

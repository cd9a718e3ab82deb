#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CGsmCard;
class CKxModem;
struct CSendCardRecord;

// A card's commands sent by SMS through a GSM modem: each command as one SMS
// (in parts where it is long) to each of the card's target numbers, the next
// only after the card's reply or the time-out, and the reply read with the
// link's reply table. An SMS costs money and a command applied twice is not
// always harmless, so only an SMS the network refused is tried again (once);
// a command that got no reply is not resent, and the card's send stops there,
// since a late reply could no longer be told from the next one's.
class CSmsCardSend
{
public:
    // True when the user wants the send to end.
    using CancelCheck = std::function<bool()>;

    CSmsCardSend(CKxModem& modem, int nTimeoutMs, CancelCheck fnCancel);

    // How many SMS the commands take to all the card's target numbers
    // (commands x numbers x parts); null texts are skipped.
    static int CountSms(const CGsmCard& card, const QStringList& commands);
    // How many target numbers the card has (empty entries are none).
    static int Numbers(const CGsmCard& card);

    // Sends to every target of *pRecord, which holds the card's targets and
    // commands, all not sent yet, and fills it in. *pstrBox is what the user
    // is to be shown, *pbError whether as an error. True when the card took
    // every command. bList: the message list's rules, under which a command
    // the card refused is sent once more, as on the serial link.
    bool Send(const CGsmCard& card, const QStringList& commands, const QStringList& sources,
              bool bList, CSendCardRecord* pRecord, QString* pstrBox, bool* pbError);

private:
    CKxModem& m_modem;
    int m_nTimeoutMs;
    CancelCheck m_fnCancel;
};

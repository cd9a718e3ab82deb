/*
 * Flattens a send report into CSV rows. Every row repeats the action's, the card's, the target's
 * and the command's columns before one attempt's columns, so each row stands alone when sorted or
 * filtered in a spreadsheet. Missing levels are padded with empty fields, so every row has the
 * header's 26 columns.
 */
#include "SendReportCsv.h"

#include "SendReport.h"

#include <QStringList>

namespace
{
// A field as CSV: quoted when it holds a separator, a quote or a line end.
// Texts that come from the card or the user and begin like a formula are
// given a leading apostrophe, so a spreadsheet shows them rather than
// evaluating them.
QString Field(const QString& strValue)
{
    QString s = strValue;
    // The apostrophe goes on before quoting, so -5,3 first becomes '-5,3 and is then quoted as
    // "'-5,3".
    if (!s.isEmpty() && QStringLiteral("=+-@\t\r").contains(s.front()))
        s.prepend(u'\'');
    if (s.contains(u',') || s.contains(u'"') || s.contains(u'\r') || s.contains(u'\n'))
        s = u'"' + QString(s).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return s;
}

// Numbers are written bare, without Field, so a negative id stays a number rather than gaining an
// apostrophe.
QString Number(int n)
{
    return QString::number(n);
}

// An SMS's part references, separated by blanks.
QString References(const QList<int>& references)
{
    QStringList list;
    for (int n : references)
        list << Number(n);
    return list.join(u' ');
}

QString TimeText(const QDateTime& time)
{
    // Turning the time into a fixed UTC offset of its own makes its ISO text end in that offset;
    // an invalid time gives an empty field.
    return time.isValid() ? time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs)
                          : QString();
}
} // namespace

QByteArray SendReportToCsv(const CSendReport& report)
{
    QStringList lines;
    lines << QStringLiteral("started,kind,action,card,card id,mode,port,card outcome,card result,"
                            "failed target,failed command,target,target outcome,command,source,"
                            "command outcome,attempt,reply,reply hex,result id,result,accepted,"
                            "ms,sms references,sms sent,sms replied");
    const QString strStarted = report.m_started.toOffsetFromUtc(report.m_started.offsetFromUtc())
                                   .toString(Qt::ISODateWithMs);
    // The started, kind and action outcome columns are joined once and reused as the head of every
    // row.
    const QString strAction = QStringList{strStarted, CSendReport::KindWord(report.m_kind),
                                          KxSendOutcomeWord(report.m_outcome)}
                                  .join(u',');
    for (const CSendCardRecord& card : report.m_cards)
    {
        const QString strCard = QStringList{Field(card.strName),
                                            Number(card.nId),
                                            Number(card.nMode),
                                            Field(card.strPort),
                                            KxSendOutcomeWord(card.outcome),
                                            Field(card.strResult),
                                            Field(card.strFailedTarget),
                                            Field(card.strFailedCommand)}
                                    .join(u',');
        // Set once a card has any command, with or without attempts; a card whose targets hold no
        // command keeps it false and gets the lone row below.
        bool bAnyRow = false;
        for (const CSendTargetRecord& target : card.targets)
        {
            const QString strTarget =
                Field(target.strTarget) + u',' + KxSendOutcomeWord(target.outcome);
            for (const CSendCommandRecord& command : target.commands)
            {
                const QString strCommand =
                    QStringList{Field(command.strText), Field(command.strSource),
                                KxSendOutcomeWord(command.outcome)}
                        .join(u',');
                const QString strHead =
                    QStringList{strAction, strCard, strTarget, strCommand}.join(u',');
                if (command.attempts.isEmpty())
                    lines << strHead + QStringLiteral(",,,,,,,,,,");
                for (int i = 0; i < command.attempts.size(); ++i)
                {
                    const CSendAttempt& a = command.attempts[i];
                    // Attempts are numbered from 1; the reply hex needs no quoting, since it holds
                    // only hex digits and blanks.
                    lines << QStringList{strHead,
                                         Number(i + 1),
                                         Field(a.ReplyText()),
                                         a.ReplyHex(),
                                         Number(a.nResultId),
                                         Field(a.strResult),
                                         a.bAccepted ? QStringLiteral("yes") : QStringLiteral("no"),
                                         Number(a.nElapsedMs),
                                         References(a.smsReferences),
                                         TimeText(a.smsSent),
                                         TimeText(a.smsReplied)}
                                 .join(u',');
                }
                bAnyRow = true;
            }
        }
        if (!bAnyRow)
            lines << QStringList{strAction, strCard}.join(u',') + QStringLiteral(",,,,,,,,,,,,,,,");
    }
    // The UTF-8 byte-order mark goes before the text, and the last row ends with CRLF too.
    return QByteArray("\xEF\xBB\xBF") +
           (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

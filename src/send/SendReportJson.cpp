/*
 * Writes a send report as an indented JSON tree that mirrors the report's levels (action, card,
 * target, command, attempt), and reads such a file back. Reading goes through Reader, whose
 * methods each fill one level and stop at the first thing they cannot take, leaving the reason in
 * strError. SendReportFromJson hands over the report only when the whole file was read. It also
 * takes files of earlier versions, which have a card "message" in place of "result" and attempts
 * without "accepted".
 */
#include "SendReportJson.h"

#include "SendReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace
{
// Local time with its offset, so a report read elsewhere still says when.
QString TimeText(const QDateTime& time)
{
    if (!time.isValid())
        return QString();
    // An invalid time is written as an empty string, which reads back as an invalid time, so an
    // unfinished report stays unfinished.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QJsonObject AttemptJson(const CSendAttempt& attempt)
{
    QJsonObject o{{"reply", attempt.ReplyText()},  {"replyHex", attempt.ReplyHex()},
                  {"resultId", attempt.nResultId}, {"result", attempt.strResult},
                  {"accepted", attempt.bAccepted}, {"ms", attempt.nElapsedMs}};
    // Only an SMS has these; a serial attempt stays as it always was.
    if (attempt.smsSent.isValid())
    {
        QJsonArray references;
        for (int n : attempt.smsReferences)
            references.append(n);
        o.insert("smsReferences", references);
        o.insert("smsSent", TimeText(attempt.smsSent));
        o.insert("smsReplied", TimeText(attempt.smsReplied));
    }
    return o;
}

QJsonObject CommandJson(const CSendCommandRecord& command)
{
    QJsonArray attempts;
    for (const CSendAttempt& attempt : command.attempts)
        attempts.append(AttemptJson(attempt));
    return QJsonObject{{"text", command.strText},
                       {"source", command.strSource},
                       {"outcome", KxSendOutcomeWord(command.outcome)},
                       {"attempts", attempts}};
}

QJsonObject CardJson(const CSendCardRecord& card)
{
    QJsonArray targets;
    for (const CSendTargetRecord& target : card.targets)
    {
        QJsonArray commands;
        for (const CSendCommandRecord& command : target.commands)
            commands.append(CommandJson(command));
        targets.append(QJsonObject{{"target", target.strTarget},
                                   {"outcome", KxSendOutcomeWord(target.outcome)},
                                   {"commands", commands}});
    }
    return QJsonObject{{"name", card.strName},
                       {"id", card.nId},
                       {"mode", card.nMode},
                       {"port", card.strPort},
                       {"outcome", KxSendOutcomeWord(card.outcome)},
                       {"result", card.strResult},
                       {"failedTarget", card.strFailedTarget},
                       {"failedCommand", card.strFailedCommand},
                       {"targets", targets}};
}

// Earlier versions kept the box the user was shown: the card's name and a
// colon first, lines ending in "\r\n" and blanks. Its words are kept, the
// rest is dropped.
QString OldCardMessage(const QString& strMessage, const QString& strCard)
{
    QString s = strMessage;
    // Line ends are made "\n" before the head is looked for, and the head is stripped only for a
    // named card. For card A, "A:\r\n  OK \r\n\r\n" becomes "A:\n  OK \n\n", then "  OK \n\n",
    // then the lines "OK", "", "", and finally "OK".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString strHead = strCard + QStringLiteral(":\n");
    if (!strCard.isEmpty() && s.startsWith(strHead))
        s.remove(0, strHead.size());
    QStringList lines = s.split(u'\n');
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines.join(u'\n');
}

// Reading: every level checks what it takes, so a damaged file is refused
// with a reason rather than shown half.
struct Reader
{
    QString strError;

    bool Outcome(const QJsonObject& o, KxSendOutcome* p)
    {
        if (KxSendOutcomeFromWord(o.value("outcome").toString(), p))
            return true;
        strError = QStringLiteral("unknown outcome \"%1\"").arg(o.value("outcome").toString());
        return false;
    }
    bool Attempt(const QJsonValue& v, CSendAttempt* p)
    {
        const QJsonObject o = v.toObject();
        // Blanks are removed, so "45 3a 30" becomes "453a30" before decoding.
        const QByteArray hex = o.value("replyHex").toString().remove(u' ').toLatin1();
        p->reply = QByteArray::fromHex(hex);
        // QByteArray::fromHex skips characters that are not hex digits, so damaged text decodes
        // without error. Encoding the bytes again and comparing with the lower-cased input catches
        // it; an upper-case "453A" still passes.
        if (p->reply.toHex() != hex.toLower())
        {
            strError = QStringLiteral("a reply's hex bytes are damaged");
            return false;
        }
        p->nResultId = o.value("resultId").toInt();
        p->strResult = o.value("result").toString();
        p->nElapsedMs = o.value("ms").toInt();
        // A missing "smsReferences" gives an empty list, and a missing time gives an invalid
        // QDateTime.
        for (const QJsonValue& r : o.value("smsReferences").toArray())
            p->smsReferences.append(r.toInt());
        p->smsSent = QDateTime::fromString(o.value("smsSent").toString(), Qt::ISODateWithMs);
        p->smsReplied = QDateTime::fromString(o.value("smsReplied").toString(), Qt::ISODateWithMs);
        return true;
    }
    bool Command(const QJsonValue& v, CSendCommandRecord* p)
    {
        const QJsonObject o = v.toObject();
        p->strText = o.value("text").toString();
        p->strSource = o.value("source").toString();
        for (const QJsonValue& a : o.value("attempts").toArray())
        {
            // The record is appended first and filled in place. On a failure, the part-filled
            // record is dropped with the whole local report, since nothing reaches the caller.
            p->attempts.append(CSendAttempt());
            if (!Attempt(a, &p->attempts.last()))
                return false;
        }
        // A missing or unknown outcome word fails the whole read. It is read before bAccepted is
        // set, because the fallback below depends on it.
        if (!Outcome(o, &p->outcome))
            return false;
        // Reports of earlier versions do not say which attempt the card
        // took. A command is tried again only after a failure, so only the
        // last attempt of a sent command can have been the one taken.
        const QJsonArray attempts = o.value("attempts").toArray();
        // A stored "accepted" wins. Otherwise, for a Sent command with two attempts, attempt 1
        // gets false and attempt 2 gets true; every attempt of a Failed or Cancelled command gets
        // false.
        for (int i = 0; i < p->attempts.size(); ++i)
        {
            const QJsonValue accepted = attempts[i].toObject().value("accepted");
            p->attempts[i].bAccepted = accepted.isBool() ? accepted.toBool()
                                                         : p->outcome == KxSendOutcome::Sent &&
                                                               i == p->attempts.size() - 1;
        }
        return true;
    }
    bool Card(const QJsonValue& v, CSendCardRecord* p)
    {
        const QJsonObject o = v.toObject();
        p->strName = o.value("name").toString();
        p->nId = o.value("id").toInt();
        p->nMode = o.value("mode").toInt();
        p->strPort = o.value("port").toString();
        p->strResult = o.value("result").toString();
        p->strFailedTarget = o.value("failedTarget").toString();
        p->strFailedCommand = o.value("failedCommand").toString();
        // Earlier files have "message" instead of "result"; its box text is reduced to its
        // non-empty lines.
        if (!o.contains("result"))
            p->strResult = OldCardMessage(o.value("message").toString(), p->strName);
        for (const QJsonValue& t : o.value("targets").toArray())
        {
            const QJsonObject to = t.toObject();
            CSendTargetRecord target;
            target.strTarget = to.value("target").toString();
            for (const QJsonValue& c : to.value("commands").toArray())
            {
                target.commands.append(CSendCommandRecord());
                if (!Command(c, &target.commands.last()))
                    return false;
            }
            // A target is appended only after its commands and its outcome are read.
            if (!Outcome(to, &target.outcome))
                return false;
            p->targets.append(target);
        }
        return Outcome(o, &p->outcome);
    }
};
} // namespace

QByteArray SendReportToJson(const CSendReport& report)
{
    QJsonArray cards;
    for (const CSendCardRecord& card : report.m_cards)
        cards.append(CardJson(card));
    // Times are written with their offset; "finished" is empty while the action runs.
    const QJsonObject root{{"started", TimeText(report.m_started)},
                           {"finished", TimeText(report.m_finished)},
                           {"project", report.m_strProject},
                           {"kind", CSendReport::KindWord(report.m_kind)},
                           {"outcome", KxSendOutcomeWord(report.m_outcome)},
                           {"cards", cards}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool SendReportFromJson(const QByteArray& json, CSendReport* pReport, QString* pError)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parse);
    Reader reader;
    CSendReport report;
    const QJsonObject root = doc.object();
    // The checks run in order, and only the first failure is reported: a parse error, then a root
    // that is not an object or has no cards array, then an unknown kind. doc.object() on a
    // non-object gives an empty object, so root is usable either way.
    if (parse.error != QJsonParseError::NoError)
        reader.strError = parse.errorString();
    else if (!doc.isObject() || !root.value("cards").isArray())
        reader.strError = QStringLiteral("not a send report");
    else if (!CSendReport::KindFromWord(root.value("kind").toString(), &report.m_kind))
        reader.strError = QStringLiteral("unknown kind \"%1\"").arg(root.value("kind").toString());
    if (reader.strError.isEmpty())
    {
        // An empty or unreadable text gives an invalid time, so an unfinished report reads back as
        // unfinished.
        report.m_started = QDateTime::fromString(root.value("started").toString(), Qt::ISODate);
        report.m_finished = QDateTime::fromString(root.value("finished").toString(), Qt::ISODate);
        report.m_strProject = root.value("project").toString();
        // bOk carries the first failure, and the loop stops there without reading further cards.
        bool bOk = reader.Outcome(root, &report.m_outcome);
        for (const QJsonValue& c : root.value("cards").toArray())
        {
            if (!bOk)
                break;
            report.m_cards.append(CSendCardRecord());
            bOk = reader.Card(c, &report.m_cards.last());
        }
    }
    if (!reader.strError.isEmpty())
    {
        if (pError)
            *pError = reader.strError;
        return false;
    }
    *pReport = report;
    return true;
}

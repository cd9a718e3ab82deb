/*
 * Parses the tool's argument list into the CCliArgs fields in this order: options before the verb,
 * then the verb, then that verb's options and operands, and last the checks that depend on the
 * verb. VerbOptions says which options each verb accepts, and TakesValue says which of them
 * consume the next argument. Numeric values are range-checked as they are read. On the first error
 * Parse stops, puts the reason in *pError when one is given and returns false, leaving the fields
 * it had already set.
 */
#include "cli/CliArgs.h"

#include <QMap>
#include <QSet>

namespace
{
// The options each verb takes (the value options and the flags alike).
const QMap<QString, QSet<QString>>& VerbOptions()
{
    // Parse reports a verb missing from this map as unknown, and an empty set means the verb
    // accepts no option at all.
    static const QMap<QString, QSet<QString>> s_options = {
        {QStringLiteral("export"), {"--project", "--all", "--out"}},
        {QStringLiteral("build"), {"--project", "--card"}},
        {QStringLiteral("send"), {"--project", "--port", "--time"}},
        {QStringLiteral("command"), {"--project", "--card", "--port", "--time", "--reply"}},
        {QStringLiteral("ports"), {"--port"}},
        {QStringLiteral("save"), {"--project", "--out"}},
        {QStringLiteral("render"),
         {"--project", "--card", "--message", "--at", "--scale", "--clock", "--out"}},
        {QStringLiteral("help"), {}},
        {QStringLiteral("version"), {}},
    };
    return s_options;
}

bool TakesValue(const QString& opt)
{
    // An option that is in a verb's set but not here, such as --all or --reply, is a flag.
    // --language is listed here although no verb allows it; it is only read before the verb.
    static const QSet<QString> s_valued = {"--project", "--out",      "--port",    "--time",
                                           "--card",    "--language", "--message", "--at",
                                           "--scale",   "--clock"};
    return s_valued.contains(opt);
}
} // namespace

bool CCliArgs::ParseInt(const QString& strText, int* pValue)
{
    bool bOk = false;
    // Text with a blank at either end is refused before toInt sees it, and base 10 refuses "0x10".
    // For "12", n is 12; for " 12", bOk stays false and *pValue is left untouched.
    const int n = strText.trimmed() == strText ? strText.toInt(&bOk, 10) : 0;
    if (bOk && pValue)
        *pValue = n;
    return bOk;
}

bool CCliArgs::Parse(const QStringList& args, QString* pError)
{
    auto fail = [&](const QString& why)
    {
        if (pError)
            *pError = why;
        return false;
    };

    int i = 0;
    // Options before the verb: --language, and the help and version flags.
    while (i < args.size() && args[i].startsWith(u'-'))
    {
        const QString& a = args[i];
        // Help and version end parsing at once, so anything after them, even an unknown verb, is
        // ignored.
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
        {
            strVerb = QStringLiteral("help");
            return true;
        }
        if (a == QLatin1String("--version"))
        {
            strVerb = QStringLiteral("version");
            return true;
        }
        if (a != QLatin1String("--language"))
            return fail(QStringLiteral("unknown option before the verb: %1").arg(a));
        if (i + 1 >= args.size())
            return fail(QStringLiteral("--language needs a file"));
        // A repeated --language keeps the last file given.
        strLanguage = args[i + 1];
        i += 2;
    }
    // An empty list, or one that holds only --language pairs, stops here.
    if (i >= args.size())
        return fail(QStringLiteral("no verb given"));

    strVerb = args[i++];
    if (!VerbOptions().contains(strVerb))
        return fail(QStringLiteral("unknown verb: %1").arg(strVerb));
    const QSet<QString>& allowed = VerbOptions()[strVerb];

    for (; i < args.size(); ++i)
    {
        const QString& a = args[i];
        // Any argument that does not start with "--" is an operand, including a single-dash one
        // such as "-5".
        if (!a.startsWith(QLatin1String("--")) || a == QLatin1String("--"))
        {
            // "--" ends the options, so a command text may begin with "-".
            if (a == QLatin1String("--"))
            {
                // Everything after "--" is taken as operands without checks, so "command -- --x"
                // passes "--x" as the command text.
                lstOperands += args.mid(i + 1);
                break;
            }
            lstOperands.append(a);
            continue;
        }
        if (!allowed.contains(a))
            return fail(QStringLiteral("%1 does not take %2").arg(strVerb, a));
        QString value;
        // A flag leaves value empty.
        if (TakesValue(a))
        {
            if (i + 1 >= args.size())
                return fail(QStringLiteral("%1 needs a value").arg(a));
            // The next argument is taken as the value even when it starts with "--", so "--out
            // --all" sets strOut to "--all".
            value = args[++i];
        }
        // Given twice, any of these options keeps its last value ("--project a --project b" keeps
        // b), while each --port value is appended to lstPorts in order.
        if (a == QLatin1String("--project"))
            strProject = value;
        else if (a == QLatin1String("--out"))
            strOut = value;
        else if (a == QLatin1String("--port"))
            lstPorts.append(value);
        else if (a == QLatin1String("--all"))
            bAll = true;
        else if (a == QLatin1String("--reply"))
            bReply = true;
        else if (a == QLatin1String("--card"))
        {
            // Card and message positions count from 0, and --time must be at least 1 millisecond.
            if (!ParseInt(value, &nCard) || nCard < 0)
                return fail(
                    QStringLiteral("--card takes a card position from 0, not %1").arg(value));
        }
        else if (a == QLatin1String("--time"))
        {
            if (!ParseInt(value, &nTime) || nTime < 1)
                return fail(QStringLiteral("--time takes milliseconds above 0, not %1").arg(value));
        }
        else if (a == QLatin1String("--message"))
        {
            if (!ParseInt(value, &nMessage) || nMessage < 0)
                return fail(
                    QStringLiteral("--message takes a message position from 0, not %1").arg(value));
        }
        else if (a == QLatin1String("--at"))
        {
            bool bOk = false;
            dAt = value.toDouble(&bOk);
            if (!bOk || dAt < 0 || dAt > 1e6)
                return fail(QStringLiteral("--at takes seconds from 0, not %1").arg(value));
        }
        else if (a == QLatin1String("--scale"))
        {
            // A scale of 0 or 33 is refused; 1 and 32 are accepted.
            if (!ParseInt(value, &nScale) || nScale < 1 || nScale > 32)
                return fail(QStringLiteral("--scale takes 1 to 32, not %1").arg(value));
        }
        else if (a == QLatin1String("--clock"))
            strClock = value;
    }

    // These checks run only after every argument has been read, so an option error is reported
    // before a missing --out.
    if (strVerb == QLatin1String("save") && strOut.isEmpty())
        return fail(QStringLiteral("save needs --out FILE"));
    if (strVerb == QLatin1String("render") && strOut.isEmpty())
        return fail(QStringLiteral("render needs --out FILE.png or FILE.gif"));
    // "command a b" fails here, as does command with no text at all.
    if (strVerb == QLatin1String("command") && lstOperands.size() != 1)
        return fail(QStringLiteral("command takes exactly one command text"));
    if (strVerb == QLatin1String("build") && lstOperands.isEmpty())
        return fail(QStringLiteral("build needs to know what to build"));
    // Only build and command take operands; for any other verb the first operand is named in the
    // error, for example "save takes no operand: x".
    if (strVerb != QLatin1String("build") && strVerb != QLatin1String("command") &&
        !lstOperands.isEmpty())
        return fail(QStringLiteral("%1 takes no operand: %2").arg(strVerb, lstOperands.first()));
    return true;
}

/*
 * The build verb turns WHAT and its whole-number arguments into one card command text and prints
 * it on stdout. Run checks --card, takes the project option, and then looks WHAT up in two tables.
 * The first holds builders over a loaded card's settings: they take no operands and are the only
 * path that loads the project. The second holds free builders, which need no project and take a
 * fixed count of arguments, each parsed and checked against the panel's ranges. A negative length
 * from any builder ends the call with kExitFailed.
 */
#include "CliBuild.h"

#include "CardCommands.h"
#include "FieldEdit.h"
#include "FieldRules.h"
#include "GsmCard.h"

#include <QMap>

#include <climits>
#include <functional>

QString CCliBuild::Description() const
{
    return QStringLiteral(
        "Prints one card command. WHAT is screen, zones, bind-cancel, bind-update,\n"
        "timed-brightness or timed-power (from the card's settings), or version, reset-all,\n"
        "clock-layout, time-layout, reset-zones, clear-all, delete ID, clock SECONDS,\n"
        "brightness LEVEL, power STATE, echo BUZZER ECHO.\n"
        "The numbers take what the card's settings panel offers: delete ID 0-399 (one\n"
        "message; clear-all deletes every message), clock SECONDS 0-60 (added to the\n"
        "computer's time), brightness LEVEL 0-15, power STATE 0 (screen off) or 1 (on),\n"
        "echo BUZZER 0-3 and ECHO 0-3 (the entries of the panel's lists, from 0).\n"
        "Any other number is refused (exit 2).");
}

// --card is part of every build line, and Run checks its value even when WHAT needs no card, so a
// refused --card fails "build version" as well.
QList<QCommandLineOption> CCliBuild::Options() const
{
    return {ProjectOption(), CardOption()};
}

QList<CCliVerb::Operand> CCliBuild::Operands() const
{
    return {
        {QStringLiteral("WHAT"), QStringLiteral("The command to build."), QStringLiteral("WHAT")},
        {QStringLiteral("ARGS"), QStringLiteral("Its whole-number arguments."),
         QStringLiteral("[ARGS...]")}};
}

int CCliBuild::Run(const QCommandLineParser& parser)
{
    int nExit = CCliContext::kExitOk;
    int nCard = 0;
    // When IntOption refuses the value it returns false and has already put the exit code it chose
    // in nExit.
    if (!IntOption(parser, QStringLiteral("card"), 0, INT_MAX,
                   QStringLiteral("takes a card position from 0"), &nCard, &nExit))
        return nExit;
    TakeProject(parser);
    const QStringList operands = parser.positionalArguments();
    if (operands.isEmpty())
        return m_context.Usage(QStringLiteral("build needs to know what to build"));
    // For "build echo 1 2", what is "echo" and rest is {"1", "2"}.
    const QString what = operands.first();
    const QStringList rest = operands.mid(1);

    // Builders over the card's fields need the project; the others do not.
    using CardBuild = std::function<int(const CGsmCard&, QString*)>;
    // bind-cancel and bind-update share one builder and differ only in the 0 or 1 they pass.
    const QMap<QString, CardBuild> cardBuilders = {
        {"screen", [](const CGsmCard& c, QString* p) { return c.BuildScreenCommand(p); }},
        {"zones", [](const CGsmCard& c, QString* p) { return c.BuildZoneCommand(p); }},
        {"bind-cancel", [](const CGsmCard& c, QString* p) { return c.BuildBindCommand(p, 0); }},
        {"bind-update", [](const CGsmCard& c, QString* p) { return c.BuildBindCommand(p, 1); }},
        {"timed-brightness",
         [](const CGsmCard& c, QString* p) { return c.BuildTimedBrightnessCommand(p); }},
        {"timed-power", [](const CGsmCard& c, QString* p) { return c.BuildTimedPowerCommand(p); }},
    };
    using FreeBuild = std::function<int(QString*, const QList<int>&)>;
    // nArgs is the exact operand count WHAT requires, and fn receives those operands parsed, in
    // the order given.
    struct Free
    {
        int nArgs;
        FreeBuild fn;
    };
    // clear-all is the delete builder called with -1.
    const QMap<QString, Free> freeBuilders = {
        {"version", {0, [](QString* p, const QList<int>&) { return BuildVersionCommand(p); }}},
        {"reset-all", {0, [](QString* p, const QList<int>&) { return BuildResetAllCommand(p); }}},
        {"clock-layout",
         {0, [](QString* p, const QList<int>&) { return BuildClockZoneCommand(p); }}},
        {"time-layout", {0, [](QString* p, const QList<int>&) { return BuildTimeZoneCommand(p); }}},
        {"reset-zones",
         {0, [](QString* p, const QList<int>&) { return BuildResetZoneCommand(p); }}},
        {"clear-all", {0, [](QString* p, const QList<int>&) { return BuildDeleteCommand(p, -1); }}},
        {"delete",
         {1, [](QString* p, const QList<int>& a) { return BuildDeleteCommand(p, a[0]); }}},
        {"clock", {1, [](QString* p, const QList<int>& a) { return BuildClockCommand(p, a[0]); }}},
        {"brightness",
         {1, [](QString* p, const QList<int>& a) { return BuildBrightnessCommand(p, a[0]); }}},
        {"power", {1, [](QString* p, const QList<int>& a) { return BuildPowerCommand(p, a[0]); }}},
        {"echo",
         {2, [](QString* p, const QList<int>& a) { return BuildEchoCommand(p, a[0], a[1]); }}},
    };

    QString text;
    int nLength = -1;
    if (cardBuilders.contains(what))
    {
        // These builders read everything from the card, so any operand after WHAT is refused.
        if (!rest.isEmpty())
            return m_context.Usage(QStringLiteral("build %1 takes no argument").arg(what));
        // The project is loaded only on this path, so the free builders work even where no project
        // file exists.
        if (!m_context.LoadProjectOrSay(&nExit))
            return nExit;
        const CGsmCard* pCard = m_context.PickCard(nCard, &nExit);
        if (!pCard)
            return nExit;
        nLength = cardBuilders[what](*pCard, &text);
    }
    else if (freeBuilders.contains(what))
    {
        const Free& f = freeBuilders[what];
        // The count must match exactly: "build delete" and "build delete 1 2" are both usage
        // errors.
        if (rest.size() != f.nArgs)
            return m_context.Usage(
                QStringLiteral("build %1 takes %2 argument(s)").arg(what).arg(f.nArgs));
        QList<int> values;
        for (const QString& s : rest)
        {
            int n = 0;
            if (!CFieldEdit::ParseInt(s, &n))
                return m_context.Usage(
                    QStringLiteral("build %1: %2 is not a whole number").arg(what, s));
            // The builders turn some numbers into other commands (delete 400
            // clears every message): only what the panel would send is built.
            QString why;
            // The argument's position is values.size() before the append. For "echo 2 3", the
            // checks are (echo, 0, 2) and then (echo, 1, 3).
            if (!CFieldRules::CheckCommandArgument(what, int(values.size()), n, &why))
                return m_context.Usage(QStringLiteral("build %1: %2 %3").arg(what, s, why));
            values.append(n);
        }
        nLength = f.fn(&text, values);
    }
    else
    {
        return m_context.Usage(QStringLiteral("build: unknown command %1").arg(what));
    }

    // Each path that gets here has run a builder, so -1 is never left over from the start; a
    // builder's failure prints nothing on stdout here.
    if (nLength < 0)
        return CCliContext::kExitFailed;
    m_context.Out() << text << "\n";
    return CCliContext::kExitOk;
}

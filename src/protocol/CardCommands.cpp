/*
 * Builds each card command as the build's header, a keyword from the vocabulary and fixed-form
 * parameters. Every builder writes through KxEmitCommand, so all of them share its null check and
 * its length result. The clock builder has an overload that takes the current time, so its output
 * can be produced for a fixed moment.
 */
#include "CardCommands.h"

#include "Vocabulary.h"

QString KxCommandHead(const char16_t* pszKeyword)
{
    return QString::fromUtf16(CMD_HEADER) + QString::fromUtf16(pszKeyword);
}

int KxEmitCommand(QString* pCmd, const QString& strText)
{
    if (!pCmd)
        return -1;
    *pCmd = strText;
    // The length is counted in UTF-16 code units, as QString counts them.
    return int(strText.size());
}

int BuildVersionCommand(QString* pCmd)
{
    return KxEmitCommand(pCmd, KxCommandHead(CMD_VERSION));
}

QString KxVersionQuery()
{
    QString strQuery;
    // strQuery is never null here, so the text is always written and the length result can be
    // ignored.
    BuildVersionCommand(&strQuery);
    return strQuery;
}

int BuildClockZoneCommand(QString* pCmd)
{
    return KxEmitCommand(pCmd, KxCommandHead(CMD_CLOCK_ZONE));
}

int BuildTimeZoneCommand(QString* pCmd)
{
    return KxEmitCommand(pCmd, KxCommandHead(CMD_TIME_ZONE));
}

int BuildResetZoneCommand(QString* pCmd)
{
    return KxEmitCommand(pCmd, KxCommandHead(CMD_RESET_ZONE));
}

int BuildResetAllCommand(QString* pCmd)
{
    return KxEmitCommand(pCmd, KxCommandHead(CMD_RESET_ALL));
}

int BuildDeleteCommand(QString* pCmd, int nId)
{
    // Example: 7 gives the delete keyword plus "007", while -1 or 400 gives the clear-all command
    // with nothing appended.
    if (nId < 0 || nId > 399)
        return KxEmitCommand(pCmd, KxCommandHead(CMD_CLEAR_ALL));
    return KxEmitCommand(pCmd, KxCommandHead(CMD_DELETE) + QString::asprintf("%03d", nId));
}

int BuildClockCommand(QString* pCmd, int nAdvance)
{
    return BuildClockCommand(pCmd, nAdvance, QDateTime::currentDateTime());
}

int BuildClockCommand(QString* pCmd, int nAdvance, const QDateTime& now)
{
    // The advance is added before the date and time are split, so it can roll the date and weekday
    // over midnight: 23:59:50 plus 15 seconds gives 00:00:05 of the next day.
    const QDateTime t = now.addSecs(nAdvance);
    const QDate d = t.date();
    const QTime tm = t.time();
    // QDate counts Monday 1 to Sunday 7, exactly as the card does.
    return KxEmitCommand(pCmd, KxCommandHead(CMD_CLOCK) +
                                   QString::asprintf("%04d%02d%02d%02d%02d%02d%d", d.year(),
                                                     d.month(), d.day(), tm.hour(), tm.minute(),
                                                     tm.second(), d.dayOfWeek()));
}

int BuildBrightnessCommand(QString* pCmd, int nLevel)
{
    QString text = KxCommandHead(CMD_BRIGHTNESS);
    // Example: 12 gives "C" ('A' + 2), and a negative level stays below 10, so -1 is written as
    // "-1".
    if (nLevel < 10)
        text += QString::number(nLevel);
    else
        text += QChar(char16_t(unsigned(u'A') + unsigned(nLevel) - 10u)); // no overflow at INT_MAX
    return KxEmitCommand(pCmd, text);
}

int BuildPowerCommand(QString* pCmd, int nState)
{
    // With the English set a state of 5 gives the single keyword plus "005"; with the Chinese set
    // any non-zero state picks the power-on keyword and appends no digits.
    QString text = KxCommandHead(nState != 0 ? CMD_POWER_ON : CMD_POWER_OFF);
    if (CMD_POWER_TAKES_STATE)
        text += QString::asprintf("%03d", nState);
    return KxEmitCommand(pCmd, text);
}

int BuildEchoCommand(QString* pCmd, int nBuzzerMode, int nEchoLevel)
{
    // Both values use %d with no width, so a value above 9 makes the command longer.
    return KxEmitCommand(pCmd, KxCommandHead(CMD_ECHO) +
                                   QString::asprintf("%d%d", nBuzzerMode, nEchoLevel));
}

/*
 * Fills in a clock format at one moment in a single pass over the format, copying plain characters
 * and replacing each known "%" code with a field taken from the date or time. An unknown code, or
 * a "%" at the very end, is copied as it is, and the character after it is then read as ordinary
 * text.
 */
#include "SignTimeFormat.h"

QString SignFormatTime(const QString& strFormat, const QDateTime& when)
{
    static const char* const s_english[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char16_t s_chinese[] = u"一二三四五六日";
    const QDate date = when.date();
    const QTime time = when.time();
    // The bound keeps the index into both day tables within 0..6, even for a date whose dayOfWeek
    // falls outside 1..7.
    const int nDay = qBound(1, date.dayOfWeek(), 7);
    auto two = [](int n) { return QString::asprintf("%02d", n); };

    QString out;
    for (qsizetype i = 0; i < strFormat.size(); ++i)
    {
        if (strFormat[i] != u'%' || i + 1 >= strFormat.size())
        {
            out += strFormat[i];
            continue;
        }
        const QChar c = strFormat[i + 1];
        QString field;
        if (c == u'Y')
            field = two(date.year() % 100);
        else if (c == u'M')
            field = two(date.month());
        else if (c == u'D')
            field = two(date.day());
        else if (c == u'H')
            field = two(time.hour());
        else if (c == u'h')
            field = two(time.hour() % 12 == 0 ? 12 : time.hour() % 12);
        else if (c == u'm')
            field = two(time.minute());
        else if (c == u'S')
            field = two(time.second());
        else if (c == u'A')
            field = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        else if (c == u'W' && i + 2 < strFormat.size() && strFormat[i + 2] == u'e')
        {
            out += QLatin1String(s_english[nDay - 1]);
            // Together with the loop's step this moves past all three characters of "%We"; a "%W"
            // without the "e" finds no field and stays as it is.
            i += 2;
            continue;
        }
        else if (c == u'w')
            field = QChar(s_chinese[nDay - 1]);
        if (field.isEmpty())
        {
            out += strFormat[i];
            continue;
        }
        out += field;
        // Skips the code letter, so at 14:05 the format "%H:%m" becomes "14:05".
        ++i;
    }
    return out;
}

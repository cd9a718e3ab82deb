#pragma once

#include <QDateTime>
#include <QString>

// A digital clock's time format filled in at a moment, as the card does:
// %Y the year's last two digits, %M month, %D day, %H hour (24), %h hour
// (12), %m minute, %S second (two digits each), %A "AM" or "PM", %We the
// English short day name, %w the Chinese day of the week. Any other text,
// other "%" sequences included, is shown as it is.
QString SignFormatTime(const QString& strFormat, const QDateTime& when);

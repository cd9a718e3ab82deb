#pragma once

#include <QByteArray>

class CSendReport;

// A send report as CSV (UTF-8 with a byte-order mark, so that a spreadsheet
// reads the Chinese texts right; CRLF line ends): a header, then one row per
// attempt of each command of each target of each card, in send order. A
// command that was never tried (cancelled, not reached) has one row with
// the attempt columns empty; a card that was never reached has one such row
// per command, or one row of its own when it has no command.
QByteArray SendReportToCsv(const CSendReport& report);

#pragma once

#include <QByteArray>
#include <QString>

class CSendReport;

// A send report as JSON: the action (start and end time with their offset,
// kind, outcome), then its cards in send order (outcome, its result in
// words, the first command not taken and its target), each with its
// targets, each target with its commands, each command with its attempts
// (reply as text and as hex bytes, result id and text, whether the card
// took it, milliseconds).
QByteArray SendReportToJson(const CSendReport& report);

// Reads what SendReportToJson wrote back (the kept reports). The file is
// untrusted: false with the reason in *pError for anything that is not such
// a report; missing optional fields take their defaults. Reports of earlier
// versions (the box text as the card's "message") read as well.
bool SendReportFromJson(const QByteArray& json, CSendReport* pReport, QString* pError);

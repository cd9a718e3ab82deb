#pragma once

#include <QStringList>

struct CSignLimits;

// What the sign cannot show of one message as set (a font taller than its
// zone, a colour the screen lacks), a line each, in the user's language;
// empty when it shows all. The preview window and the message editor say it
// in the same words.
QStringList KxSignLimitNotes(const QString& strMessage, const CSignLimits& limits);

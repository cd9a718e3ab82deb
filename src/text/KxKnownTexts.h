#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The text of one UI string id in every language the program knows, for
// readers that take a word in any of them (a value's name on the command
// line), so that a script keeps working whatever the locale. The language
// layer puts in the lookup of the language files found; without it only the
// built-in text and the active language's are known.
using KxKnownTextsLookup = std::function<QStringList(int nId)>;
void KxSetKnownTextsLookup(KxKnownTextsLookup fnLookup);

// The built-in text first, then the others, each once; empty for an id no
// language has.
QStringList KxKnownTexts(int nId);

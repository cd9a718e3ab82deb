#pragma once

// Qt's own texts (the standard buttons of message boxes and dialogs, the
// context menus of edits) in the language the program shows: Qt's
// translations for a language id of the language files (2052 for the
// built-in Chinese), replacing the ones loaded before. False when Qt has no
// translation for it; Qt's own English then shows.
bool KxLoadQtTranslations(int nLangId);

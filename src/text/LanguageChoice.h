#pragma once

#include "LanguageList.h"

#include <QProcessEnvironment>
#include <QString>

#include <optional>

// How a program without a language menu (the command-line tool) picks its
// language: from the user's locale, or from a language the user names. It
// chooses among the languages ScanLanguageFolders found (g_langMap).
class CLanguageChoice
{
public:
    // The language id of the English language file.
    static constexpr int kEnglishId = 1033;

    // Whether the locale asks for the built-in Chinese: a zh_* locale, and
    // also no locale at all (unset, C or POSIX, as under cron or in CI),
    // since the built-in language is the program's own. Any other locale
    // asks for English. The first of LC_ALL, LC_MESSAGES and LANG that is
    // set names the locale, as it does for the C library's messages; under
    // a locale other than C, the first language of LANGUAGE speaks first.
    static bool LocaleWantsBuiltin(const QProcessEnvironment& env);

    // The language a user names: its name as the menu shows it ("English",
    // "简体中文(CHS)") or its file name without ".dll", in any letter case;
    // nothing when no language found goes by that name. The built-in
    // language answers to its name even when no language file was found.
    static std::optional<CLanguageRecord> Find(const QString& strName);

    // The language of the locale: the built-in one, or the English file
    // (nothing when it was not found).
    static std::optional<CLanguageRecord> ForLocale(const QProcessEnvironment& env);

    // The names Find takes, for a message that lists them.
    static QStringList Names();
};

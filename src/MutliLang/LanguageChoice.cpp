/*
 * Picks the user-interface language record from the shared g_langMap, either by a typed name or
 * from the locale environment variables. The built-in language is used when the locale asks for it
 * or when the name given is its own. Names lists what can be chosen.
 */
#include "MutliLang/LanguageChoice.h"

#include <QFileInfo>

namespace
{
CLanguageRecord Builtin()
{
    return {kBuiltinLanguageId, QString::fromUtf16(kBuiltinLanguageName), QString()};
}
} // namespace

bool CLanguageChoice::LocaleWantsBuiltin(const QProcessEnvironment& env)
{
    QString strLocale;
    // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty decides; later ones are
    // not read.
    for (const char* pszName : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        strLocale = env.value(QString::fromLatin1(pszName));
        if (!strLocale.isEmpty())
            break;
    }
    // "C.UTF-8" is the C locale with UTF-8 text, what containers and CI
    // images set.
    const QString strBase = strLocale.section(u'.', 0, 0).section(u'@', 0, 0);
    // For example "zh_CN.UTF-8" becomes "zh_CN" and picks the built-in language, while
    // "en_US@euro" becomes "en_US" and does not. With none of the three set, the base is empty and
    // the built-in language is chosen.
    return strBase.isEmpty() || strBase == QLatin1String("C") ||
           strBase == QLatin1String("POSIX") || strBase == QLatin1String("zh") ||
           strBase.startsWith(QLatin1String("zh_"));
}

std::optional<CLanguageRecord> CLanguageChoice::Find(const QString& strName)
{
    const QString strWanted = strName.trimmed();
    if (strWanted.isEmpty())
        return std::nullopt;
    for (const CLanguageRecord& record : std::as_const(g_langMap))
    {
        // A record matches by its name or by its file's base name, in any case, so a path ending
        // in "fr.qm" matches "FR". The first match in map order wins, and the map is searched
        // before the built-in name is checked.
        if (record.strName.compare(strWanted, Qt::CaseInsensitive) == 0 ||
            (!record.strPath.isEmpty() &&
             QFileInfo(record.strPath).completeBaseName().compare(strWanted, Qt::CaseInsensitive) ==
                 0))
            return record;
    }
    if (strWanted.compare(QString::fromUtf16(kBuiltinLanguageName), Qt::CaseInsensitive) == 0)
        return Builtin();
    return std::nullopt;
}

std::optional<CLanguageRecord> CLanguageChoice::ForLocale(const QProcessEnvironment& env)
{
    if (LocaleWantsBuiltin(env))
        return Builtin();
    for (const CLanguageRecord& record : std::as_const(g_langMap))
    {
        // Otherwise the first English record that has a file is used. If there is none, no
        // language is chosen.
        if (record.nId == kEnglishId && !record.strPath.isEmpty())
            return record;
    }
    return std::nullopt;
}

QStringList CLanguageChoice::Names()
{
    QStringList names;
    for (const CLanguageRecord& record : std::as_const(g_langMap))
        names.append(record.strName);
    // An empty map still offers the built-in language.
    if (names.isEmpty())
        names.append(QString::fromUtf16(kBuiltinLanguageName));
    return names;
}

/*
 * Chooses the command-line tool's language, either from locale variables or from a name the user
 * types, among the g_langMap entries. The built-in Chinese is returned as a record with an empty
 * path whenever the locale or the name asks for it.
 */
#include "LanguageChoice.h"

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
    // The first non-empty of the three wins; when all are unset, strLocale stays empty, which is
    // treated like the C locale below.
    for (const char* pszName : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        strLocale = env.value(QString::fromLatin1(pszName));
        if (!strLocale.isEmpty())
            break;
    }
    // "C.UTF-8" is the C locale with UTF-8 text, what containers and CI
    // images set.
    const auto base = [](const QString& strName)
    { return strName.section(u'.', 0, 0).section(u'@', 0, 0); };
    const auto chinese = [](const QString& strBase)
    { return strBase == QLatin1String("zh") || strBase.startsWith(QLatin1String("zh_")); };
    // "zh_CN.UTF-8" gives "zh_CN", "de_DE@euro" gives "de_DE", and "C.UTF-8" gives "C".
    const QString strBase = base(strLocale);
    if (strBase.isEmpty() || strBase == QLatin1String("C") || strBase == QLatin1String("POSIX"))
        return true;
    // Under a real locale, LANGUAGE lists the languages the user reads
    // messages in, first choice first, as for every translated program.
    const QString strFirst = env.value(QStringLiteral("LANGUAGE")).section(u':', 0, 0);
    // Under zh_CN.UTF-8 with LANGUAGE="en_US:zh_CN" the answer is English, since only LANGUAGE's
    // first entry counts; an empty LANGUAGE leaves the decision to the locale.
    return chinese(strFirst.isEmpty() ? strBase : base(strFirst));
}

std::optional<CLanguageRecord> CLanguageChoice::Find(const QString& strName)
{
    const QString strWanted = strName.trimmed();
    if (strWanted.isEmpty())
        return std::nullopt;
    // A record matches by its menu name or by its file name without the last suffix, case ignored;
    // the first match in command order wins.
    for (const CLanguageRecord& record : std::as_const(g_langMap))
    {
        if (record.strName.compare(strWanted, Qt::CaseInsensitive) == 0 ||
            (!record.strPath.isEmpty() &&
             QFileInfo(record.strPath).completeBaseName().compare(strWanted, Qt::CaseInsensitive) ==
                 0))
            return record;
    }
    // Reached when g_langMap is empty or held no match, so the built-in name works even without
    // any language file.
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
        // Only an id 1033 record that has a file counts.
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
    // Without language files the built-in name is listed alone, the one name Find still accepts
    // then.
    if (names.isEmpty())
        names.append(QString::fromUtf16(kBuiltinLanguageName));
    return names;
}

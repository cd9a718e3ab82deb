/*
 * Installs Qt's own translation of its standard texts for a language id of the language files.
 * LocaleName turns the id into a locale name, and KxLoadQtTranslations swaps in a translator for
 * that locale.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace
{
// Language files name their language by a Windows language id: the primary
// language in the low ten bits, the region above them.
QString LocaleName(int nLangId)
{
    // For example, 2052 is 0x804, which gives primary 0x04 and region 2, so zh_CN.
    const int nPrimary = nLangId & 0x3FF;
    const int nRegion = nLangId >> 10;
    if (nPrimary == 0x04)
    {
        // Simplified for the mainland and Singapore, traditional elsewhere.
        return (nRegion == 2 || nRegion == 4) ? QStringLiteral("zh_CN") : QStringLiteral("zh_TW");
    }
    if (nPrimary == 0x16)
        return nRegion == 1 ? QStringLiteral("pt_BR") : QStringLiteral("pt_PT");
    // A primary that is not in this table gives an empty name, and no translation is loaded.
    static const struct
    {
        int nPrimary;
        const char* pszName;
    } kLanguages[] = {
        {0x01, "ar"}, {0x02, "bg"}, {0x03, "ca"}, {0x05, "cs"}, {0x06, "da"}, {0x07, "de"},
        {0x08, "el"}, {0x09, "en"}, {0x0A, "es"}, {0x0B, "fi"}, {0x0C, "fr"}, {0x0D, "he"},
        {0x0E, "hu"}, {0x10, "it"}, {0x11, "ja"}, {0x12, "ko"}, {0x13, "nl"}, {0x14, "nb"},
        {0x15, "pl"}, {0x19, "ru"}, {0x1A, "hr"}, {0x1B, "sk"}, {0x1D, "sv"}, {0x1F, "tr"},
        {0x22, "uk"}, {0x24, "sl"}, {0x26, "lv"}, {0x27, "lt"}, {0x29, "fa"},
    };
    for (const auto& language : kLanguages)
    {
        if (language.nPrimary == nPrimary)
            return QString::fromLatin1(language.pszName);
    }
    return QString();
}
} // namespace

bool KxLoadQtTranslations(int nLangId)
{
    // The translator is static, so the installed one outlives the call. The old one is removed
    // before loading, so a failed load leaves Qt's English rather than the previous language.
    static std::unique_ptr<QTranslator> s_pTranslator;
    if (s_pTranslator)
    {
        QCoreApplication::removeTranslator(s_pTranslator.get());
        s_pTranslator.reset();
    }
    const QString strLocale = LocaleName(nLangId);
    if (strLocale.isEmpty())
        return false;
    auto pTranslator = std::make_unique<QTranslator>();
    // This looks for qtbase_<locale> in Qt's translations folder, for example qtbase_zh_CN.qm.
    if (!pTranslator->load(QLocale(strLocale), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(pTranslator.get());
    // The new translator is kept only once it is installed; on a failed load it is freed on
    // return.
    s_pTranslator = std::move(pTranslator);
    return true;
}

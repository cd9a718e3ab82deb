// The language files as the program meets them: found by the scan of the
// Language folder at start-up, then activated from the language menu. The
// bytes are one language file beside the shipped English one.

#include "FuzzScratch.h"

#include "KxStr.h"
#include "LanguageList.h"
#include "LanguageManager.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static const CFuzzScratch scratch;
    static const bool bFolder = QDir(scratch.Dir().path()).mkpath(QStringLiteral("Language"));
    FUZZ_REQUIRE(bFolder, "the scratch folder must take a Language folder");
    FuzzWrite(scratch.Path(QStringLiteral("Language/Fuzz.dll")),
              QByteArray(reinterpret_cast<const char*>(pData), qsizetype(nSize)));

    ScanLanguageFiles(scratch.Dir().path());
    FUZZ_REQUIRE(g_langMap.isEmpty() || g_langMap.size() >= 2,
                 "the menu holds nothing or a file and the built-in language");
    for (auto it = g_langMap.cbegin(); it != g_langMap.cend(); ++it)
    {
        FUZZ_REQUIRE(it.value().strName.size() <= kMaxLanguageNameLength, "menu names are cut");
        FUZZ_REQUIRE(g_langManager.ActivateLanguage(it.key()), "a listed language activates");
        for (int nKey : {1003, 2018, 2030, 2189})
        {
            const std::optional<QString> text = g_langManager.FindString(nKey);
            FUZZ_REQUIRE(!text || text->size() <= CLanguageManager::kMaxTextLength,
                         "texts are bounded");
        }
        // What a dialog does with it: every text through the lookup.
        for (int nId : {42018, 42030, 42101})
            (void)CKxStr(nId).GetText();
        for (int nGroup = 0; nGroup < CLanguageManager::kGroupCount; ++nGroup)
            (void)g_langManager.GetGroupWord(nGroup);
    }
    g_langManager.ClearStrings();
    return 0;
}

#include "LanguageList.h"

#include "KxKnownTexts.h"
#include "KxNumber.h"
#include "KxTrace.h"
#include "LanguageManager.h"
#include "MarkupMSXML.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <memory>

QMap<int, CLanguageRecord> g_langMap;

namespace
{
// A text in every language found: each file is read once, on the first
// question, and kept for the program's life (the tool asks for a few lists).
QStringList TextsOfLanguageFiles(int nId)
{
    static std::map<QString, std::unique_ptr<CLanguageManager>> s_loaded;
    QStringList texts;
    for (const CLanguageRecord& record : std::as_const(g_langMap))
    {
        if (record.strPath.isEmpty())
            continue;
        std::unique_ptr<CLanguageManager>& pTexts = s_loaded[record.strPath];
        if (!pTexts)
        {
            pTexts = std::make_unique<CLanguageManager>();
            pTexts->LoadLanguageFile(record.strPath);
        }
        if (const std::optional<QString> text = pTexts->FindString(nId - 40000))
            texts.append(*text);
    }
    return texts;
}

[[maybe_unused]] const bool s_bKnownTextsInstalled =
    (KxSetKnownTextsLookup(TextsOfLanguageFiles), true);
} // namespace

void ScanLanguageFiles(const QString& strProgramDir)
{
    ScanLanguageFolders({QDir(strProgramDir).filePath(QStringLiteral("Language"))});
}

void ScanLanguageFolders(const QStringList& dirs)
{
    g_langMap.clear();
    int nNext = kFirstLanguageCommand;

    // One entry per file name: the user's copy of a file hides the installed
    // one instead of showing the same language twice.
    QMap<QString, QFileInfo> found;
    for (const QString& strDir : dirs)
    {
        const QFileInfoList files =
            QDir(strDir).entryInfoList({QStringLiteral("*.dll")}, QDir::Files, QDir::NoSort);
        for (const QFileInfo& info : files)
        {
            const QString strKey = info.fileName().toLower();
            if (!found.contains(strKey))
                found.insert(strKey, info);
        }
    }

    // Sorted by name, ignoring case, the order the files show in a folder
    // window, so the menu does not change between runs.
    for (const QFileInfo& info : std::as_const(found))
    {
        const QString strPath = info.absoluteFilePath();
        qCDebug(kxLang, "lang path=%s \n", qUtf8Printable(QDir::toNativeSeparators(strPath)));

        CMarkupMSXML xml;
        if (!xml.LoadFile(strPath, kMaxLanguageFileBytes) ||
            !xml.FindNext(QStringLiteral("UIString")))
            continue;
        CLanguageRecord record;
        record.strPath = strPath;
        record.strName = xml.GetAttr(QStringLiteral("name"));
        // A file without a name would give a blank menu entry the user could
        // not tell apart; its file name is the next best label.
        if (record.strName.trimmed().isEmpty())
            record.strName = info.completeBaseName();
        record.strName.truncate(kMaxLanguageNameLength);
        record.nId = KxStrToInt(xml.GetAttr(QStringLiteral("id")));
        g_langMap.insert(nNext++, record);
    }

    if (!g_langMap.isEmpty())
        g_langMap.insert(nNext,
                         CLanguageRecord{kBuiltinLanguageId,
                                         QString::fromUtf16(kBuiltinLanguageName), QString()});
}

std::optional<QString> GetLanguagePath(int nCommand)
{
    auto it = g_langMap.constFind(nCommand);
    if (it == g_langMap.constEnd())
        return std::nullopt;
    return it->strPath;
}

int GetLanguageId(int nCommand)
{
    auto it = g_langMap.constFind(nCommand);
    return it == g_langMap.constEnd() ? 0 : it->nId;
}

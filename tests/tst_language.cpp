// Language files and the language manager: the scan behind the language
// menu, activation, loading untrusted files, the shipped English file, the
// binding table of the dialogs, and how the command-line tool picks its
// language and reads a value's name in any of them.
#include "FieldValues.h"
#include "Global.h"
#include "KxLinkText.h"
#include "KxStr.h"
#include "KxStrTable.h"
#include "LanguageChoice.h"
#include "LanguageList.h"
#include "LanguageManager.h"
#include "ProjectFields.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
QStringList s_traces;

// Installed as the message handler while a scan runs. It keeps only messages whose category is
// exactly "kx.lang" and drops all other output. The category pointer is checked before use because
// a message may come without one.
void CollectTraces(QtMsgType, const QMessageLogContext& ctx, const QString& msg)
{
    if (ctx.category && QLatin1String(ctx.category) == QLatin1String("kx.lang"))
        s_traces << msg;
}

// A program folder whose Language folder holds the given files.
struct ProgramDir
{
    // The temporary folder, with the Language folder and every file put into it, is removed when
    // the ProgramDir goes out of scope, so each test scans a folder of its own.
    QTemporaryDir dir;
    // Only builds the path inside the Language subfolder; creating the folder is left to
    // AddFixture and AddFile.
    QString Language(const QString& strName) const
    {
        return QDir(dir.path()).filePath(QStringLiteral("Language/") + strName);
    }
    // Copies a file of the same name from the test data folder, creating the Language folder first
    // so the copy has somewhere to land.
    void AddFixture(const QString& strName)
    {
        QDir(dir.path()).mkpath(QStringLiteral("Language"));
        QFile::copy(QStringLiteral(KX_TEST_DATA_DIR "/") + strName, Language(strName));
    }
    // Any failure to open, or a short write, stops the whole run through qFatal. A test therefore
    // never goes on with a partial language file.
    void AddFile(const QString& strName, const QByteArray& data)
    {
        QDir(dir.path()).mkpath(QStringLiteral("Language"));
        QFile f(Language(strName));
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            qFatal("cannot write %s", qPrintable(strName));
    }
};

const char* const s_fixtures[] = {"lang-a-tiny.dll", "lang-b-otherroot.dll", "lang-c-notxml.dll",
                                  "lang-d-odd.dll",  "lang-e-upper.DLL",     "lang-f-readme.txt"};

// Both splitters are called with a null output list, so only the count comes back. This lets a
// translation's list be compared with the built-in one by size alone.
int SplitCount(int nId, const QString& strText)
{
    // The border list is expanded by its own rule; both count its pieces.
    return nId == 42005 ? SplitBorderList(strText, nullptr) : SplitComboList(strText, nullptr);
}
} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    // g_langManager and g_langMap are globals shared by every test, so the active strings and the
    // scanned menu are emptied after each test. Without this, one test's activation would change
    // what the next one reads.
    void cleanup()
    {
        g_langManager.ClearStrings();
        g_langMap.clear();
    }

    // The built-in entry is added only when at least one usable file is found. A missing Language
    // folder, or one holding only unusable files, leaves the menu empty. The first command then
    // has no path and language id 0, and activating it fails.
    void noFilesNoMenu()
    {
        ProgramDir prog;
        ScanLanguageFiles(prog.dir.path()); // no Language folder at all
        QVERIFY(g_langMap.isEmpty());
        QDir(prog.dir.path()).mkpath(QStringLiteral("Language"));
        prog.AddFixture(QStringLiteral("lang-b-otherroot.dll"));
        prog.AddFixture(QStringLiteral("lang-f-readme.txt"));
        ScanLanguageFiles(prog.dir.path()); // nothing usable: still no built-in entry
        QVERIFY(g_langMap.isEmpty());
        QVERIFY(!GetLanguagePath(kFirstLanguageCommand));
        QCOMPARE(GetLanguageId(kFirstLanguageCommand), 0);
        QVERIFY(!g_langManager.ActivateLanguage(kFirstLanguageCommand));
    }

    // Menu commands are numbered consecutively from 1134 in file order over the usable files only,
    // and the built-in language comes last with an empty path. The other-root, not-XML and .txt
    // fixtures get no entry.
    void scanListsUsableFilesThenTheBuiltIn()
    {
        ProgramDir prog;
        for (const char* name : s_fixtures)
            prog.AddFixture(QLatin1String(name));

        s_traces.clear();
        // Debug output of kx.lang is switched on only for the scan. The old handler and the filter
        // rules are restored straight after, so later tests print as usual.
        QLoggingCategory::setFilterRules(QStringLiteral("kx.lang.debug=true"));
        const QtMessageHandler old = qInstallMessageHandler(CollectTraces);
        ScanLanguageFiles(prog.dir.path());
        qInstallMessageHandler(old);
        QLoggingCategory::setFilterRules(QString());

        // Each menu line is command, language id, name and file name. The built-in entry has no
        // file, which leaves a trailing space in its line.
        QStringList menu;
        for (auto it = g_langMap.cbegin(); it != g_langMap.cend(); ++it)
            menu << QStringLiteral("%1 %2 %3 %4")
                        .arg(it.key())
                        .arg(it->nId)
                        .arg(it->strName, QFileInfo(it->strPath).fileName());
        QCOMPARE(menu, QStringList({
                           QStringLiteral("1134 1036 Tiny lang-a-tiny.dll"),
                           // no name: the file's own name stands in for it
                           QStringLiteral("1135 3082 lang-d-odd lang-d-odd.dll"),
                           QStringLiteral("1136 1031 Upper case lang-e-upper.DLL"),
                           QStringLiteral("1137 2052 简体中文(CHS) "),
                       }));
        QCOMPARE(g_langMap.last().strPath, QString());
        QCOMPARE(*GetLanguagePath(1134), prog.Language(QStringLiteral("lang-a-tiny.dll")));
        QCOMPARE(*GetLanguagePath(1137), QString());
        // 1138 is one past the last command, so there is no path to dereference. 1133, one below
        // the first, gives language id 0.
        QVERIFY(!GetLanguagePath(1138));
        QCOMPARE(GetLanguageId(1136), 1031);
        QCOMPARE(GetLanguageId(1133), 0);

        // One trace line for every .dll looked at, usable or not.
        QCOMPARE(s_traces.size(), 5);
        // The trace shows the path with native separators and ends with a space and a newline.
        QCOMPARE(s_traces.first(), QStringLiteral("lang path=%1 \n")
                                       .arg(QDir::toNativeSeparators(
                                           prog.Language(QStringLiteral("lang-a-tiny.dll")))));
    }

    void activationSwitchesTheTexts()
    {
        ProgramDir prog;
        prog.AddFixture(QStringLiteral("lang-a-tiny.dll"));
        prog.AddFixture(QStringLiteral("lang-d-odd.dll"));
        ScanLanguageFiles(prog.dir.path());
        // Two usable files plus the built-in entry: commands 1134, 1135 and 1136.
        QCOMPARE(g_langMap.size(), 3);

        QVERIFY(g_langManager.ActivateLanguage(1134));
        QCOMPARE(g_langManager.ActiveLanguageId(), 1036);
        QCOMPARE(g_langManager.GetStringCount(), 1);
        QCOMPARE(CKxStr(41003).GetText(), QStringLiteral("Ajouter une carte"));
        // A CKxStr id of 41xxx is looked up as item 1xxx of the active file. The tiny file has
        // only item 1003, so 41004 falls back to the built-in Chinese text.
        QCOMPARE(CKxStr(41004).GetText(), QStringLiteral("添加文本")); // built-in fallback

        // Switching empties the table first: nothing of the earlier language stays.
        QVERIFY(g_langManager.ActivateLanguage(1135));
        QCOMPARE(g_langManager.ActiveLanguageId(), 3082);
        // The odd file has no item 1003, so 41003 shows the built-in text, while its item 1004
        // replaces 41004.
        QCOMPARE(CKxStr(41003).GetText(), QStringLiteral("添加卡"));
        QCOMPARE(CKxStr(41004).GetText(), QStringLiteral("padded"));

        // With two files, 1136 is the built-in entry. Activating it empties the table to zero
        // strings.
        QVERIFY(g_langManager.ActivateLanguage(1136)); // the built-in language
        QCOMPARE(g_langManager.ActiveLanguageId(), kBuiltinLanguageId);
        QCOMPARE(g_langManager.GetStringCount(), 0);
        QCOMPARE(CKxStr(41004).GetText(), QStringLiteral("添加文本"));

        // 1137 is not in the menu: activation fails and the language active before stays.
        QVERIFY(!g_langManager.ActivateLanguage(1137));
        QCOMPARE(g_langManager.ActiveLanguageId(), kBuiltinLanguageId);

        // A listed file that has gone since the scan: the built-in texts show.
        QVERIFY(g_langManager.ActivateLanguage(1134));
        QVERIFY(QFile::remove(prog.Language(QStringLiteral("lang-a-tiny.dll"))));
        // Activation still reports success for a file that was listed but has since gone. It ends
        // on the built-in language with an empty table.
        QVERIFY(g_langManager.ActivateLanguage(1134));
        QCOMPARE(g_langManager.ActiveLanguageId(), kBuiltinLanguageId);
        QCOMPARE(g_langManager.GetStringCount(), 0);
    }

    void oddItemsAreHandledSafely()
    {
        // Loaded straight from the data folder, without a scan or a menu entry.
        QVERIFY(g_langManager.LoadLanguageFile(QStringLiteral(KX_TEST_DATA_DIR "/lang-d-odd.dll")));
        // value_or("-") tells a missing key apart from an item that is present with empty text
        // (1007).
        auto text = [](int nKey)
        { return g_langManager.FindString(nKey).value_or(QStringLiteral("-")); };
        // Items with no usable id share key 0, and the later one overwrites the earlier. Negative
        // keys and INT_MAX are kept as they stand.
        QCOMPARE(text(0), QStringLiteral("not a number")); // the later of two keyless items
        QCOMPARE(text(1004), QStringLiteral("padded"));
        QCOMPARE(text(1005), QStringLiteral("second"));
        QCOMPARE(text(-2000), QStringLiteral("negative"));
        QCOMPARE(text(std::numeric_limits<int>::max()), QStringLiteral("huge"));
        QCOMPARE(text(1006), QStringLiteral("nested text"));
        QCOMPARE(text(1007), QString());
        QCOMPARE(text(1008), QStringLiteral("-")); // not an Item
        QCOMPARE(text(1009), QStringLiteral("-")); // outside Items
        QCOMPARE(text(2002), QStringLiteral("Rot|Grün|Gelb|"));
        // The eight keys found: 0, 1004, 1005, -2000, INT_MAX, 1006, 1007 and 2002.
        QCOMPARE(g_langManager.GetStringCount(), 8);
    }

    void unusableFilesLoadNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("built-in (no path)") << QString();
        QTest::newRow("other root") << QStringLiteral(KX_TEST_DATA_DIR "/lang-b-otherroot.dll");
        QTest::newRow("not xml") << QStringLiteral(KX_TEST_DATA_DIR "/lang-c-notxml.dll");
        QTest::newRow("missing") << QStringLiteral(KX_TEST_DATA_DIR "/lang-none.dll");
    }

    void unusableFilesLoadNothing()
    {
        QFETCH(QString, path);
        // A failed load adds nothing: the table stays at zero strings, since cleanup emptied it
        // before.
        QVERIFY(!g_langManager.LoadLanguageFile(path));
        QCOMPARE(g_langManager.GetStringCount(), 0);
    }

    void hugeInputIsBounded()
    {
        ProgramDir prog;
        // A text far longer than any label is cut; the rest of the file is read.
        const QByteArray longText(200000, 'w');
        // The 5000-character name and the 200000-character text are both cut on reading rather
        // than rejected, and item 1004 after the long text is still read.
        prog.AddFile(QStringLiteral("long.dll"),
                     "<UIString name=\"" + QByteArray(5000, 'n') +
                         "\" id=\"1\"><Items><Item id=\"1003\">" + longText +
                         "</Item><Item id=\"1004\">ok</Item></Items></UIString>");
        // A file beyond the size any language needs is not read at all.
        QByteArray big = "<UIString name=\"Big\" id=\"2\"><Items><Item id=\"1003\">";
        // The text alone is kMaxLanguageFileBytes long, so with its tags the file is over the
        // limit. The scan leaves it out of the menu and a direct load fails.
        big += QByteArray(int(kMaxLanguageFileBytes), 'b');
        big += "</Item></Items></UIString>";
        prog.AddFile(QStringLiteral("big.dll"), big);

        ScanLanguageFiles(prog.dir.path());
        QCOMPARE(g_langMap.size(), 2); // long.dll and the built-in language
        QCOMPARE(g_langMap.first().strName.size(), kMaxLanguageNameLength);
        QVERIFY(!g_langManager.LoadLanguageFile(prog.Language(QStringLiteral("big.dll"))));

        // long.dll is the only usable file, so it takes the first command.
        QVERIFY(g_langManager.ActivateLanguage(kFirstLanguageCommand));
        QCOMPARE(g_langManager.FindString(1003)->size(), CLanguageManager::kMaxTextLength);
        QCOMPARE(*g_langManager.FindString(1004), QStringLiteral("ok"));
        // A language text is returned whole, beyond the caller's capacity.
        QCOMPARE(CKxStr(41003, 256).GetText().size(), CLanguageManager::kMaxTextLength);
    }

    void englishFileIsComplete()
    {
        // The shipped English file is looked for in the build's bin folder, and the scan there
        // finds it by its absolute path.
        const QString strPath = QStringLiteral(KX_BIN_DIR "/Language/English.dll");
        QVERIFY2(QFile::exists(strPath), qPrintable(strPath));
        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        int nCommand = 0;
        for (auto it = g_langMap.cbegin(); it != g_langMap.cend(); ++it)
            if (it->strPath == QFileInfo(strPath).absoluteFilePath())
                nCommand = it.key();
        QVERIFY(nCommand);
        QCOMPARE(g_langMap[nCommand].strName, QStringLiteral("English"));
        QCOMPARE(g_langMap[nCommand].nId, 1033);
        QVERIFY(g_langManager.ActivateLanguage(nCommand));
        QCOMPARE(g_langManager.ActiveLanguageId(), 1033);

        const QList<int> ids = KxBuiltinStringIds();
        // 135 built-in string ids. The English file must hold exactly these plus the link texts,
        // with no strings beyond them.
        QCOMPARE(ids.size(), 90 + 45);
        // The main table and the texts beyond it, nothing else.
        const QList<int> extra = KxLinkTextIds();
        QCOMPARE(g_langManager.GetStringCount(), ids.size() + extra.size());
        for (int nId : extra)
        {
            // Ids in the 40000 range are stored in the file as the id minus 40000; 41003, for
            // example, is item 1003.
            const std::optional<QString> text = g_langManager.FindString(nId - 40000);
            QVERIFY2(text && !text->isEmpty(), qPrintable(QString::number(nId)));
            // "%1 ... %2" and "(%1)" keep their placeholders.
            QCOMPARE(text->count(u'%'), QString::fromUtf16(KxBuiltinLinkText(nId)).count(u'%'));
        }
        // Any Han character in an English text means a string was left in the built-in Chinese.
        const QRegularExpression han(QStringLiteral("\\p{Han}"));
        // %s and %d are collected in order, so a translation must keep the same placeholders, in
        // the same count and sequence, as the built-in text.
        const QRegularExpression printf(QStringLiteral("%[sd]"));
        auto formats = [&](const QString& s)
        {
            QStringList found;
            for (const auto& m : printf.globalMatch(s))
                found << m.captured();
            return found;
        };
        for (int nId : ids)
        {
            const std::optional<QString> text = g_langManager.FindString(nId - 40000);
            QVERIFY2(text && !text->trimmed().isEmpty(), qPrintable(QString::number(nId)));
            QVERIFY2(!text->contains(han), qPrintable(QString::number(nId) + u' ' + *text));
            const QString builtin = QString::fromUtf16(KxBuiltinString(nId));
            QCOMPARE(formats(*text), formats(builtin));
            // A built-in text ending in '|' is an option list. The translation must also end in
            // '|' and split into as many entries. A "||" would add an empty entry and shift the
            // position of every entry after it.
            if (builtin.endsWith(u'|'))
            {
                // Option lists: the position of an entry is the stored value.
                QVERIFY2(text->endsWith(u'|'), qPrintable(QString::number(nId)));
                QCOMPARE(SplitCount(nId, *text), SplitCount(nId, builtin));
                QVERIFY2(!text->contains(QStringLiteral("||")), qPrintable(QString::number(nId)));
            }
        }
        // The codes of the time formats are passed to the card as they stand.
        for (const char* code : {"%Y", "%M", "%D", "%H", "%h", "%m", "%S", "%A", "%We", "%w"})
            QVERIFY2(CKxStr(41032).GetText().contains(QLatin1String(code)), code);
        // Default names read well with their number.
        QCOMPARE(CKxStr(42035).GetText() + QString::number(1), QStringLiteral("Card 1"));
    }

    // The tool's language follows the locale: the built-in Chinese under
    // zh_* and under no locale at all, English under any other. LC_ALL
    // speaks before LC_MESSAGES, LC_MESSAGES before LANG; an empty one is
    // not set.
    void localeRule_data()
    {
        QTest::addColumn<QStringList>("vars");
        QTest::addColumn<bool>("builtin");
        QTest::newRow("unset") << QStringList{} << true;
        QTest::newRow("C") << QStringList{"LANG=C"} << true;
        QTest::newRow("C.UTF-8") << QStringList{"LANG=C.UTF-8"} << true;
        QTest::newRow("POSIX") << QStringList{"LC_ALL=POSIX"} << true;
        QTest::newRow("zh_CN") << QStringList{"LANG=zh_CN.UTF-8"} << true;
        QTest::newRow("zh_TW") << QStringList{"LANG=zh_TW.Big5"} << true;
        QTest::newRow("en_US") << QStringList{"LANG=en_US.UTF-8"} << false;
        QTest::newRow("de_DE@euro") << QStringList{"LANG=de_DE@euro"} << false;
        // Only the language part before the underscore decides: za_CN has the country code CN but
        // is not zh.
        QTest::newRow("za_CN is not Chinese") << QStringList{"LANG=za_CN.UTF-8"} << false;
        QTest::newRow("LC_ALL over LANG")
            << QStringList{"LC_ALL=en_GB.UTF-8", "LANG=zh_CN.UTF-8"} << false;
        QTest::newRow("LC_MESSAGES over LANG")
            << QStringList{"LC_MESSAGES=zh_CN.UTF-8", "LANG=en_US.UTF-8"} << true;
        QTest::newRow("C in LC_ALL over LANG")
            << QStringList{"LC_ALL=C", "LANG=en_US.UTF-8"} << true;
        // LANGUAGE is read before the locale variables: its first entry decides, in either
        // direction.
        QTest::newRow("LANGUAGE over a locale")
            << QStringList{"LANGUAGE=zh_CN:en", "LANG=en_US.UTF-8"} << true;
        QTest::newRow("LANGUAGE over a Chinese locale")
            << QStringList{"LANGUAGE=en_GB:en", "LANG=zh_CN.UTF-8"} << false;
        // Under the C locale LANGUAGE is ignored and the built-in Chinese is used.
        QTest::newRow("no LANGUAGE under C") << QStringList{"LANGUAGE=en", "LANG=C"} << true;
        QTest::newRow("empty LC_ALL is unset")
            << QStringList{"LC_ALL=", "LANG=en_US.UTF-8"} << false;
    }
    void localeRule()
    {
        QFETCH(QStringList, vars);
        QFETCH(bool, builtin);
        // The environment starts empty, so only the listed variables exist. Each entry is split at
        // its first '=': "LC_ALL=" gives a variable with an empty value.
        QProcessEnvironment env;
        for (const QString& v : vars)
            env.insert(v.section(u'=', 0, 0), v.section(u'=', 1));
        QCOMPARE(CLanguageChoice::LocaleWantsBuiltin(env), builtin);

        // With the shipped files, the locale's language is found; without
        // any, an English locale finds nothing and the caller says so.
        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        // With the shipped English file scanned, every locale finds a language: built-in rows get
        // the built-in id and no path, and the others get English with its file.
        const std::optional<CLanguageRecord> language = CLanguageChoice::ForLocale(env);
        QVERIFY(language);
        QCOMPARE(language->nId, builtin ? kBuiltinLanguageId : CLanguageChoice::kEnglishId);
        QCOMPARE(language->strPath.isEmpty(), builtin);
        // With an empty menu only the built-in language can be found, so an English locale gets
        // nothing back.
        g_langMap.clear();
        QCOMPARE(bool(CLanguageChoice::ForLocale(env)), builtin);
    }

    // --language names a language as the menu shows it or by its file name
    // without ".dll", in any letter case; the built-in one answers to its
    // name even when no file was found.
    void languageByName_data()
    {
        QTest::addColumn<QString>("name");
        // "-" means no language is found; an empty string means the built-in language, which has
        // no file.
        QTest::addColumn<QString>("file"); // "-": none; "": the built-in language
        QTest::newRow("menu name") << "Tiny"
                                   << "lang-a-tiny.dll";
        QTest::newRow("menu name, other case") << "UPPER CASE"
                                               << "lang-e-upper.DLL";
        QTest::newRow("file name") << "lang-a-tiny"
                                   << "lang-a-tiny.dll";
        QTest::newRow("file name, other case") << "Lang-E-Upper"
                                               << "lang-e-upper.DLL";
        QTest::newRow("built-in") << QString::fromUtf16(kBuiltinLanguageName) << "";
        // A name ending in ".dll" is not matched against file names without their extension, so it
        // finds nothing.
        QTest::newRow("file name with .dll is a path") << "lang-a-tiny.dll"
                                                       << "-";
        QTest::newRow("unknown") << "Klingon"
                                 << "-";
        QTest::newRow("empty") << ""
                               << "-";
    }
    void languageByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        ProgramDir prog;
        for (const char* fixture : s_fixtures)
            prog.AddFixture(QLatin1String(fixture));
        // Each name is looked up twice: after a scan, and with an empty menu. Without files only
        // the built-in name is expected to answer.
        for (const bool bFiles : {true, false})
        {
            if (bFiles)
                ScanLanguageFiles(prog.dir.path());
            else
                g_langMap.clear();
            const std::optional<CLanguageRecord> found = CLanguageChoice::Find(name);
            const bool bExpected = file != QLatin1String("-") && (bFiles || file.isEmpty());
            QCOMPARE(bool(found), bExpected);
            if (found)
                QCOMPARE(QFileInfo(found->strPath).fileName(), file);
        }
    }

    // Every name of every value, in the built-in language and in the English
    // file, letter case aside, gives back that value whichever language is
    // active; a number alone or a name no language has is not a name.
    void everyValueNameMapsBack()
    {
        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        // A separate manager holds the English texts, so the English option lists can be read
        // while the global manager still runs with the built-in texts in the first pass.
        CLanguageManager english;
        QVERIFY(english.LoadLanguageFile(QStringLiteral(KX_BIN_DIR "/Language/English.dll")));
        int nChecked = 0;
        auto check = [&](CFieldValues::Record eRecord, const QString& strField)
        {
            const std::optional<KxFieldRange> range = CFieldValues::RangeOf(eRecord, strField);
            // Fields with no range, or whose values are plain numbers or ticks, have no names to
            // map back and are skipped.
            if (!range || range->eNames == KxFieldRange::Numbers ||
                range->eNames == KxFieldRange::Ticks)
                return;
            // The built-in list is always checked. The English list of the same id is added when
            // the range names one.
            QStringList lists{QString::fromUtf16(KxBuiltinString(range->nList))};
            if (range->nList)
                lists.append(*english.FindString(range->nList - 40000));
            for (const QString& strList : lists)
            {
                const QStringList names = CFieldValues::Names(*range, strList);
                // A list must name every value of the range: for nMin 0 and nMax 9, ten names.
                QCOMPARE(names.size(), range->nMax - range->nMin + 1);
                for (qsizetype i = 0; i < names.size(); ++i)
                {
                    QString strWhy;
                    const std::optional<int> value =
                        CFieldValues::ValueOf(eRecord, strField, names[i].toUpper(), &strWhy);
                    QVERIFY2(value, qPrintable(strField + u' ' + names[i] + u' ' + strWhy));
                    QCOMPARE(*value, range->nMin + int(i));
                    ++nChecked;
                }
            }
        };
        // The first pass runs with the built-in language active, the second with English loaded
        // into the global manager. Both must accept names from either language.
        for (const bool bEnglishActive : {false, true})
        {
            if (bEnglishActive)
                QVERIFY(g_langManager.LoadLanguageFile(
                    QStringLiteral(KX_BIN_DIR "/Language/English.dll")));
            for (const KxField<CGsmCard>& f : CProjectFields::Card())
                check(CFieldValues::Card, f.Name());
            for (const KxField<CGsmPage>& f : CProjectFields::Page())
                check(CFieldValues::Page, f.Name());
        }
        // A lower bound that fails if the field lists shrink or the loop stops reaching the names.
        QVERIFY(nChecked > 2 * 2 * (45 + 55));

        // These names look like numbers or carry units, but they come from the lists and map to
        // the listed value.
        QCOMPARE(*CFieldValues::ValueOf(CFieldValues::Card, "scan", "4.3", nullptr), 6);
        QCOMPARE(*CFieldValues::ValueOf(CFieldValues::Page, "dly", "15 秒", nullptr), 11);
        QString strWhy;
        // An empty name, an unknown one, and names not in the edge list are all rejected.
        for (const char* name : {"", "nowhere", "1/4", "连续", "慢速，闪"})
            QVERIFY2(!CFieldValues::ValueOf(CFieldValues::Page, "edg", name, &strWhy), name);
        QVERIFY(!CFieldValues::ValueOf(CFieldValues::Page, "eff", "nowhere", &strWhy));
        // The reason given names both the field and the rejected name.
        QVERIFY(strWhy.contains("eff") && strWhy.contains("nowhere"));
        // Fields whose values are plain numbers or ticks take no names, so any word is refused.
        QVERIFY(!CFieldValues::ValueOf(CFieldValues::Card, "nw", "wide", &strWhy));
        QVERIFY(!CFieldValues::ValueOf(CFieldValues::Page, "chk", "ticked", &strWhy));
        QVERIFY(!CFieldValues::ValueOf(CFieldValues::Card, "id", "one", &strWhy));
    }

    void bindingTableIsExact()
    {
        // One row per dialog group: the caption string id (or "sep" for a
        // separator), then control:string pairs.
        const QStringList groups = {
            QString(),
            QStringLiteral("sep 1005:41003 1006:41004 1007:41005 1012:41006 1013:41007 "
                           "1008:41008 1009:41009 1010:41010 1011:41011 1016:41012 1017:41013"),
            QStringLiteral("sep 1000:41014 1001:41015 1002:41016 1003:41017 1004:41018"),
            QStringLiteral("sep"),
            QStringLiteral("sep 1027:41019 1028:41020 1029:41021 1030:41022 1031:41023 "
                           "1032:41024 1033:41025 1034:41026 1036:41027 1040:41028 1057:41029 "
                           "1058:41030 1133:41031 1134:41032"),
            QStringLiteral("sep 1029:41021 1050:41033 1052:41034 1053:41035 1055:41036 "
                           "1051:41037 1054:41038 1062:41039 1036:41027 1068:41040 1069:41041 "
                           "1067:41042"),
            QStringLiteral("sep 1119:41043 1120:41044 1125:41045 1127:41046 1126:41047 "
                           "1128:41048 1036:41027 1129:41039 1131:41049 1138:41077 1139:41078 "
                           "1141:41079 1184:41087"),
            QStringLiteral("sep 1070:41050 1090:41051 1071:41052 1073:41053 1075:41054 "
                           "1077:41055 1079:41056 1081:41057 1083:41058 1085:41059 1091:41060 "
                           "1088:41061 1036:41027"),
            QStringLiteral("sep 1092:41062 1112:41063 1095:41064 1096:41005 1113:41065 "
                           "1100:41066 1114:41067 1103:41039 1115:41068 1106:41039 1116:41069 "
                           "1117:41070 1110:41039 1142:41080 1140:41081 1144:41080 1143:41081 "
                           "1182:41086"),
            QStringLiteral("41071 1:41002 2:41072 1136:41073"),
            QStringLiteral("sep 1049:41074 1029:41021 1050:41033 1052:41034 1053:41035 "
                           "1055:41036 1051:41037 1054:41038 1056:41075 1048:41076"),
            QStringLiteral("41085 1:41002 2:41072 1162:41082 1163:41083 1164:41084"),
            QStringLiteral("41088 1:41002 2:41072 1185:41089 1186:41090"),
            QString(),
            QString(),
        };
        // Index in the binding array where each group starts; empty groups have start 0 and count
        // 0. Worked example: group 1 holds a separator and 11 pairs, 12 entries from 0, so group 2
        // starts at 12. Its 6 entries put group 3 at 18.
        const QList<int> firsts = {0, 0, 12, 18, 19, 34, 47, 61, 75, 94, 98, 109, 115, 0, 0};
        const CLanguageManager& m = g_langManager;
        QCOMPARE(groups.size(), CLanguageManager::kGroupCount);
        int nUsed = 0;
        for (int g = 0; g < CLanguageManager::kGroupCount; ++g)
        {
            // A group word packs the first binding index in its low 16 bits and the entry count in
            // its high 16 bits.
            const quint32 word = m.GetGroupWord(g);
            const int nFirst = int(word & 0xFFFF);
            const int nCount = int(word >> 16);
            QStringList row;
            for (int i = nFirst; i < nFirst + nCount; ++i)
            {
                // A binding packs the control id in its low 16 bits and the string id in its high
                // 16 bits. A caption carries the caption control as its control and is shown as
                // its string id alone.
                const quint32 e = m.GetBinding(i);
                if (e == CLanguageManager::kSeparator)
                    row << QStringLiteral("sep");
                else if ((e & 0xFFFF) == CLanguageManager::kCaptionControl)
                    row << QString::number(e >> 16);
                else
                    row << QStringLiteral("%1:%2").arg(e & 0xFFFF).arg(e >> 16);
            }
            QCOMPARE(row.join(u' '), groups[g]);
            QCOMPARE(nFirst, firsts[g]);
            nUsed += nCount;
        }
        // The last group ends at 120, so entry 119 is the last one used and every entry after it
        // up to kBindingSize stays zero.
        QCOMPARE(nUsed, 120);
        QVERIFY(m.GetBinding(119) != 0);
        for (int i = 120; i < CLanguageManager::kBindingSize; ++i)
            QCOMPARE(m.GetBinding(i), 0u);
        // Indexes outside the array, and group 15 just past the 15 groups, read as zero rather
        // than failing.
        QCOMPARE(m.GetBinding(-1), 0u);
        QCOMPARE(m.GetBinding(200), 0u);
        QCOMPARE(m.GetGroupWord(15), 0u);
        // 41001 is bound to no control.
        for (int i = 0; i < 120; ++i)
            QVERIFY(m.GetBinding(i) >> 16 != 41001);
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"

/*
 * Runs the command-line tool. Run parses the tool's own options (--language, --help, --version) up
 * to the verb. It then picks the verb by name from the list MakeVerbs builds, and SetUp loads
 * settings, language, paths and message handling. Finally RunVerb parses the rest of the line for
 * that verb and calls the verb's Run. Every verb is built on the one CCliContext held here, so
 * output, settings, the project and the report folder all go through it. SetUp runs only once a
 * known verb is found, so help, version, an unknown verb or an unknown option are answered without
 * reading settings or language files.
 */
#include "CliTool.h"

#include "CliAddCard.h"
#include "CliAddMessage.h"
#include "CliApply.h"
#include "CliBuild.h"
#include "CliCommand.h"
#include "CliExport.h"
#include "CliFields.h"
#include "CliModem.h"
#include "CliMove.h"
#include "CliPorts.h"
#include "CliRemove.h"
#include "CliRender.h"
#include "CliReports.h"
#include "CliSave.h"
#include "CliSend.h"
#include "CliSet.h"
#include "CliShow.h"

#include "Global.h"
#include "KxLocations.h"
#include "KxMsgBox.h"
#include "LanguageChoice.h"
#include "LanguageManager.h"
#include "Settings.h"
#include "Vocabulary.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <cstring>

namespace
{
// For example, CMD_SET_NAME "EN" gives "kxgsm-en". The same name is passed to each parser as the
// program name and to the context.
QString ToolName()
{
    return QStringLiteral("kxgsm-") + QString::fromLatin1(CMD_SET_NAME).toLower();
}

// Qt names an unknown option without its dashes; this recovers how the user wrote it. With args
// {"--frob=1"} and name "frob" the result is "--frob"; when no word begins with "--frob" the
// result is "-frob", which covers "-frob" read as a long option.
QString Spelled(const QStringList& args, const QString& strName)
{
    const QString strLong = QStringLiteral("--") + strName;
    for (const QString& a : args)
    {
        // Matches the bare option and its "--name=value" form, but not a longer name sharing the
        // prefix such as "--frobs".
        if (a == strLong || a.startsWith(strLong + u'='))
            return strLong;
    }
    return u'-' + strName;
}
} // namespace

// The context is given the tool name, which begins its lines on stderr.
CCliTool::CCliTool(QTextStream& out, QTextStream& err, const QString& strProgramDir)
    : m_context(out, err, ToolName()), m_strProgramDir(strProgramDir)
{
}

CCliTool::~CCliTool() = default;

// A fresh set is made on each call, each verb holding a reference to m_context. Run takes the
// first verb whose Name() equals the word given.
std::vector<std::unique_ptr<CCliVerb>> CCliTool::MakeVerbs()
{
    std::vector<std::unique_ptr<CCliVerb>> verbs;
    verbs.push_back(std::make_unique<CCliExport>(m_context));
    verbs.push_back(std::make_unique<CCliBuild>(m_context));
    verbs.push_back(std::make_unique<CCliSend>(m_context));
    verbs.push_back(std::make_unique<CCliCommand>(m_context));
    verbs.push_back(std::make_unique<CCliPorts>(m_context));
    verbs.push_back(std::make_unique<CCliModem>(m_context));
    verbs.push_back(std::make_unique<CCliSave>(m_context));
    verbs.push_back(std::make_unique<CCliRender>(m_context));
    verbs.push_back(std::make_unique<CCliShow>(m_context));
    verbs.push_back(std::make_unique<CCliApply>(m_context));
    verbs.push_back(std::make_unique<CCliAddCard>(m_context));
    verbs.push_back(std::make_unique<CCliAddMessage>(m_context));
    verbs.push_back(std::make_unique<CCliSet>(m_context));
    verbs.push_back(std::make_unique<CCliRemove>(m_context));
    verbs.push_back(std::make_unique<CCliMove>(m_context));
    verbs.push_back(std::make_unique<CCliFields>(m_context));
    verbs.push_back(std::make_unique<CCliReports>(m_context));
    return verbs;
}

QString CCliTool::UsageText()
{
    // The argument replaces every %1 in the text, in the usage line and in the stderr prefix
    // alike, with the lower-cased command-set name.
    return QStringLiteral(
               "usage: kxgsm-%1 [--language LANGUAGE] VERB [OPTIONS]\n"
               "  export [--project FILE] [--all] [--out FILE]   write the command listing "
               "(UTF-16LE)\n"
               "      --qr FILE.pdf|FILE.png: instead, a sheet of QR codes to send from a phone\n"
               "  build WHAT [ARGS] [--project FILE] [--card N]   print one card command; WHAT is\n"
               "      screen zones bind-cancel bind-update timed-brightness timed-power version\n"
               "      reset-all clock-layout time-layout reset-zones clear-all delete ID\n"
               "      clock SECONDS brightness LEVEL power STATE echo BUZZER ECHO\n"
               "  send [--project FILE] [--port DEV]... [--time MS] [--report FILE]   send the\n"
               "      checked messages\n"
               "  command TEXT [--project FILE] [--card N] [--port DEV]... [--time MS] [--reply]\n"
               "      [--report FILE]\n"
               "      --report FILE: the send report as CSV (FILE.csv) or JSON, written also\n"
               "      when the send fails or is interrupted with Ctrl+C (exit status 130)\n"
               "  reports                                         list the kept send reports\n"
               "  ports [--port DEV]...                           list the serial ports searched\n"
               "  modem [--modem DEVICE] [--pin-file FILE]        what the GSM modem says about\n"
               "      itself, \"name: value\" a line; DEVICE defaults to ModemDevice of the\n"
               "      settings file; the SIM's PIN comes from FILE (only its owner may read it)\n"
               "      or the desktop's keyring\n"
               "  save [--project FILE] --out FILE                load a project and save it "
               "again\n"
               "  render [--project FILE] [--card N] [--message M] [--at SECONDS] [--scale K]\n"
               "      [--clock YYYY-MM-DDTHH:MM:SS] --out FILE.png   draw the sign: each zone\n"
               "      with its first checked message (or message M alone) shown whole, or the\n"
               "      moment SECONDS after the card started playing; --out FILE.gif: the\n"
               "      whole round of the messages as an animation, a frame every 0.1 s\n"
               "  show [--project FILE] [--json]                  the project as a table, or "
               "JSON\n"
               "  apply FILE.json|- [--project FILE]              replace the project with a "
               "JSON one\n"
               "  add-card [--project FILE] [FIELD=VALUE]...      add a card (prints its "
               "position)\n"
               "  add-message --card N [--project FILE] [FIELD=VALUE]...   add a message\n"
               "  set --card N [--message M] [--project FILE] FIELD=VALUE...\n"
               "  remove --card N [--message M] [--project FILE]\n"
               "  move --card N [--message M] [--project FILE] up|down\n"
               "      FIELD is an element name of the project file; values are checked as the\n"
               "      panels check them, and the file is written only when all are good; a\n"
               "      value may be given by its name in any language (eff=\"move left\")\n"
               "  fields [FIELD]...                               what each field takes and\n"
               "      what its values mean\n"
               "  help, --help, --version; VERB --help or help VERB: the options of a verb\n"
               "The tool speaks the built-in Chinese under a zh_* locale and without one (C,\n"
               "POSIX, unset), English under any other; --language names another: as the\n"
               "GUI's menu shows it (\"English\", \"简体中文(CHS)\"), by its file name without\n"
               "\".dll\", or by its path.\n"
               "The project defaults to default.gsmprj beside the tool, or in\n"
               "~/.local/share/KX_GSM when the tool is installed; --card counts from 0.\n"
               "Output: every message box of the GUI is one line on stdout, \"information:\",\n"
               "\"warning:\" or \"error:\" (in every language) and its text, line ends as\n"
               "\"; \"; errors and warnings go to stderr as \"kxgsm-%1: ...\", and only a usage\n"
               "error adds \"try --help\".\n"
               "Exit status: 0 done, 1 failed or nothing built (or the project is open in the\n"
               "GUI; or the modem cannot send: none there, port held, no SIM, PIN refused, no\n"
               "network), 2 usage or project error (a PIN file others may read included), 3\n"
               "export or send with nothing selected.\n")
        .arg(QString::fromLatin1(CMD_SET_NAME).toLower());
}

int CCliTool::Run(const QStringList& args)
{
    // The tool's own options stand before the verb; everything from the
    // verb on is the verb's.
    QCommandLineParser parser;
    // A single-dash word is read as a long option, so "-help" means "--help" and "-language X"
    // means "--language X".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Everything from the verb on stays positional, so a verb's options such as "--project" reach
    // RunVerb unparsed instead of failing here.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("A language: its name, file name or path."),
                                      QStringLiteral("LANGUAGE"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("This text."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("The version."));
    parser.addOptions({language, help, version});
    // QCommandLineParser takes the first word as the program name, hence the tool name in front.
    if (!parser.parse(QStringList{ToolName()} + args))
    {
        // Parsing fails for an unknown option or for an option missing its value. Only --language
        // takes a value here, so it alone can be missing one.
        if (!parser.unknownOptionNames().isEmpty())
            return m_context.Usage(QStringLiteral("unknown option before the verb: %1")
                                       .arg(Spelled(args, parser.unknownOptionNames().first())));
        return m_context.Usage(QStringLiteral("--language needs a language"));
    }

    QStringList words = parser.positionalArguments();
    // words keeps everything after the verb, the verb's own options included.
    const QString strVerb = words.isEmpty() ? QString() : words.takeFirst();
    // "help VERB" is "VERB --help".
    if (strVerb == QLatin1String("help") && !parser.isSet(help) && words.size() == 1)
        return Run(QStringList{words.first(), QStringLiteral("--help")});
    // Help wins over version, so "--help --version" prints the usage text.
    const bool bHelp = parser.isSet(help) || strVerb == QLatin1String("help");
    const bool bVersion = !bHelp && (parser.isSet(version) || strVerb == QLatin1String("version"));
    if (bHelp || bVersion)
    {
        // Only the verb words "help" and "version" refuse extra words. For example, "version x" is
        // a usage error, while "--help send" prints the general usage text, not the help of send.
        if (!parser.isSet(help) && !parser.isSet(version) && !words.isEmpty())
            return m_context.Usage(
                QStringLiteral("%1 does not take %2").arg(strVerb, words.first()));
        if (bHelp)
            m_context.Out() << UsageText();
        else
            m_context.Out() << ToolName() << " 5.5 ("
                            << (std::strcmp(CMD_SET_NAME, "EN") == 0 ? "English" : "Chinese")
                            << " command set)\n";
        return kExitOk;
    }
    if (strVerb.isEmpty())
        return m_context.Usage(QStringLiteral("no verb given"));

    // The verbs are built only after help, version and a missing verb have been ruled out.
    std::vector<std::unique_ptr<CCliVerb>> verbs = MakeVerbs();
    for (const std::unique_ptr<CCliVerb>& pVerb : verbs)
    {
        if (pVerb->Name() != strVerb)
            continue;
        int nExit = kExitOk;
        // SetUp's failure status, set by a language the user asked for that cannot be used, is
        // returned before the verb runs.
        if (!SetUp(parser.value(language), &nExit))
            return nExit;
        return RunVerb(*pVerb, words);
    }
    return m_context.Usage(QStringLiteral("unknown verb: %1").arg(strVerb));
}

bool CCliTool::SetUp(const QString& strLanguage, int* pExit)
{
    // The tool reads its own settings file (TIME, PORTS, the modem's keys)
    // and never writes it.
    // Its files live where the GUI's do: beside it, or in the user's folders
    // when it is installed.
    const CKxLocations places = CKxLocations::ForProgram(
        QDir(m_strProgramDir)
            .filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    m_context.Settings().Load(places.GetSettingsPath());
    // Runs after the settings load, so the language chosen here replaces m_nLang from the settings
    // file.
    if (!UseLanguage(places.GetLanguageDirs(), strLanguage, pExit))
        return false;
    // The default project and the report folder come from the same locations as the settings file.
    m_context.SetDefaultProjectPath(places.GetDefaultProjectPath());
    m_context.SetReportDir(places.GetReportDir());

    // Every message box the GUI would show becomes one record on stdout.
    m_context.SetMessages([this](const QString& strText, KxMsgIcon icon)
                          { m_context.Record(strText, icon); });
    // SetUp fails only through UseLanguage.
    return true;
}

bool CCliTool::UseLanguage(const QStringList& dirs, const QString& strLanguage, int* pExit)
{
    // The languages the GUI's menu would offer; a value is read in any of
    // them, whichever one speaks.
    ScanLanguageFolders(dirs);
    // Strings of an earlier language are cleared first, so a load that fails or is skipped leaves
    // the built-in language rather than a mix.
    g_langManager.ClearStrings();
    // m_nLang stays built-in unless a language file loads; it is changed only at the end.
    m_context.Settings().m_nLang = kBuiltinLanguageId;
    std::optional<CLanguageRecord> language;
    if (strLanguage.isEmpty())
    {
        // With no --language the choice follows the locale in the environment. An empty result
        // draws the warning; a record without a path means the built-in language.
        language = CLanguageChoice::ForLocale(QProcessEnvironment::systemEnvironment());
        // The English file missing from an install: the tool still works,
        // in its own language.
        if (!language)
            m_context.Warn(QStringLiteral("no English language file in %1; the tool speaks "
                                          "Chinese")
                               .arg(dirs.join(QStringLiteral(", "))));
    }
    else if (QFileInfo(strLanguage).isFile())
    {
        // A path to an existing file is used as given, with id 0 and the path as its name.
        language = CLanguageRecord{0, strLanguage, strLanguage};
    }
    else
    {
        // Otherwise the value is looked up as a menu name or as a file name without ".dll"; no
        // match is a usage error that lists the names.
        language = CLanguageChoice::Find(strLanguage);
        if (!language)
        {
            *pExit = m_context.Usage(
                QStringLiteral("no language %1; the languages are %2, or "
                               "the path of a language file")
                    .arg(strLanguage, CLanguageChoice::Names().join(QStringLiteral(", "))));
            return false;
        }
    }
    // Nothing to load: the tool keeps its built-in language and SetUp goes on.
    if (!language || language->strPath.isEmpty())
        return true;
    // On a failed load, a language chosen from the locale only draws a warning, while a --language
    // value stops the call with a usage error.
    if (!g_langManager.LoadLanguageFile(language->strPath))
    {
        // Only the language the user asked for is worth stopping the call.
        if (strLanguage.isEmpty())
        {
            m_context.Warn(QStringLiteral("cannot use the language file %1; the tool speaks "
                                          "Chinese")
                               .arg(language->strPath));
            return true;
        }
        *pExit = m_context.Usage(
            QStringLiteral("cannot use the language file %1").arg(language->strPath));
        return false;
    }
    // The record's id is stored only after its file has loaded.
    m_context.Settings().m_nLang = language->nId;
    return true;
}

int CCliTool::RunVerb(CCliVerb& verb, const QStringList& args)
{
    QCommandLineParser parser;
    // As in Run, "-card 2" is read as "--card 2".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QList<QCommandLineOption> options = verb.Options();
    parser.addOptions(options);
    const QCommandLineOption help(QStringLiteral("help"), QStringLiteral("This text."));
    parser.addOption(help);

    // Options and operands may come in any order, and an operand may begin
    // with a single "-" (a negative number, a command text): the operands
    // are handed over after "--" in their order, the options before it.
    QStringList valued;
    // valued collects the names of the options that take a value, so "--port DEV" can be joined
    // into "--port=DEV" below.
    for (const QCommandLineOption& o : options)
    {
        if (!o.valueName().isEmpty())
            valued += o.names();
    }
    QStringList optionWords;
    QStringList operands;
    // Splits the line into option words and operands. For example, {"--card","2","x=-5","--json"},
    // where --card takes a value and --json does not, gives options {"--card=2","--json"} and
    // operands {"x=-5"}.
    for (qsizetype i = 0; i < args.size(); ++i)
    {
        const QString& a = args[i];
        if (a == QLatin1String("--"))
        {
            // Every word after "--", even one beginning with "--", is an operand.
            operands += args.mid(i + 1);
            break;
        }
        // Any word not beginning with "--" is an operand, including single-dash words such as
        // "-5".
        if (!a.startsWith(QLatin1String("--")))
        {
            operands.append(a);
            continue;
        }
        // Flags, unknown options and words already in "--name=value" form pass unchanged, and Qt
        // decides on them.
        if (!valued.contains(a.mid(2)))
        {
            optionWords.append(a);
            continue;
        }
        // A valued option as the last word has no value to take.
        if (i + 1 >= args.size())
            return m_context.Usage(QStringLiteral("%1 needs a value").arg(a));
        optionWords.append(a + u'=' + args[++i]);
    }

    // The operands follow "--" in the rebuilt line, so Qt never reads an operand such as "-5" as
    // an option.
    if (!parser.parse(QStringList{ToolName()} + optionWords + QStringList{QStringLiteral("--")} +
                      operands))
    {
        if (!parser.unknownOptionNames().isEmpty())
            return m_context.Usage(QStringLiteral("%1 does not take --%2")
                                       .arg(verb.Name(), parser.unknownOptionNames().first()));
        // Any other parse error, such as a value given to a flag, is reported in Qt's own words.
        return m_context.Usage(QStringLiteral("%1: %2").arg(verb.Name(), parser.errorText()));
    }
    // Help is checked only after parsing, so an unknown option is refused even alongside --help.
    if (parser.isSet(help))
    {
        m_context.Out() << VerbHelp(verb);
        return kExitOk;
    }
    // A verb that declares no operands refuses any, naming the first one.
    if (verb.Operands().isEmpty() && !operands.isEmpty())
        return m_context.Usage(
            QStringLiteral("%1 takes no operand: %2").arg(verb.Name(), operands.first()));
    // The verb gets the parser of the rebuilt line, with its operands as positional arguments.
    return verb.Run(parser);
}

QString CCliTool::VerbHelp(const CCliVerb& verb) const
{
    // Qt's layout of the options and operands, under our own usage line.
    QCommandLineParser parser;
    // A throwaway parser is used only to lay out the verb's description, options and operands.
    parser.setApplicationDescription(verb.Description());
    parser.addOptions(verb.Options());
    parser.addOption({QStringLiteral("help"), QStringLiteral("This text.")});
    // For example, "usage: kxgsm-en set [OPTIONS] FIELD=VALUE..." for set, which declares one
    // operand.
    QString strUsage = QStringLiteral("usage: %1 %2 [OPTIONS]").arg(ToolName(), verb.Name());
    for (const CCliVerb::Operand& o : verb.Operands())
    {
        parser.addPositionalArgument(o.strName, o.strDescription, o.strSyntax);
        strUsage += u' ' + o.strSyntax;
    }
    QString strHelp = parser.helpText();
    // Qt's text begins with its own usage line. Everything from the first newline is kept after
    // our line, so Qt's line is replaced. Without a newline only our line is returned.
    const qsizetype nEnd = strHelp.indexOf(u'\n');
    return strUsage + (nEnd < 0 ? QString() : strHelp.mid(nEnd));
}

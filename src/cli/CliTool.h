#pragma once

#include "CliContext.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <memory>
#include <vector>

class CCliVerb;

// The command-line tool: the verbs over the same core as the GUI, with the
// GUI's message boxes printed as records. Options before the verb belong to
// the tool (--language, --help, --version); the words after it are parsed
// with the verb's own options.
class CCliTool
{
public:
    // Exit codes of the tool.
    enum
    {
        kExitOk = CCliContext::kExitOk,
        kExitFailed = CCliContext::kExitFailed,
        kExitUsage = CCliContext::kExitUsage,
        kExitNothingSelected = CCliContext::kExitNothingSelected
    };

    CCliTool(QTextStream& out, QTextStream& err, const QString& strProgramDir);
    ~CCliTool();

    int Run(const QStringList& args);

    static QString UsageText();

private:
    // Every verb, in the order --help lists them.
    std::vector<std::unique_ptr<CCliVerb>> MakeVerbs();
    int RunVerb(CCliVerb& verb, const QStringList& args);
    QString VerbHelp(const CCliVerb& verb) const;
    // Settings, language and message records, once the line is known good.
    bool SetUp(const QString& strLanguage, int* pExit);
    // The language of the call: --language's, or the locale's (see
    // CLanguageChoice), among the files in dirs; a usage error for one that
    // cannot be found or read.
    bool UseLanguage(const QStringList& dirs, const QString& strLanguage, int* pExit);

    CCliContext m_context;
    QString m_strProgramDir;
};

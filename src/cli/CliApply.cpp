/*
 * The apply verb reads a JSON project from a file or from standard input, parses it with
 * QJsonDocument and hands the top object to CProjectJson::Load, which fills the context's project.
 * An unreadable or too-large source, text that is not JSON, a top value that is not an object, or
 * a refusal by Load each becomes a usage exit with a message naming the source. Warnings from Load
 * are printed but do not fail the verb.
 */
#include "CliApply.h"

#include "ProjectJson.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cstdio>

namespace
{
// Far more than any project; a larger input is no project of ours, and is
// not read into memory.
const qint64 kMaxJsonBytes = 64 * 1024 * 1024;
} // namespace

QString CCliApply::Description() const
{
    return QStringLiteral("Replaces the project with the JSON one (as show --json writes it), "
                          "after checking every\nvalue; a field left out takes the default of a "
                          "new card or message.");
}

QList<QCommandLineOption> CCliApply::Options() const
{
    return {ProjectOption()};
}

QList<CCliVerb::Operand> CCliApply::Operands() const
{
    return {{QStringLiteral("FILE.json"), QStringLiteral("The JSON project, or - for stdin."),
             QStringLiteral("FILE.json|-")}};
}

int CCliApply::CheckLine(const QCommandLineParser& parser)
{
    // Exactly one operand is accepted: a file name, or - for stdin.
    if (parser.positionalArguments().size() != 1)
        return m_context.Usage(QStringLiteral("apply takes one FILE.json, or - for stdin"));
    return CCliContext::kExitOk;
}

int CCliApply::Edit(const QCommandLineParser& parser)
{
    const QString strSource = parser.positionalArguments().first();
    int nExit = CCliContext::kExitOk;
    QByteArray json;
    if (!ReadJson(strSource, &json, &nExit))
        return nExit;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    // The offset counts bytes into the text read, so a message reads like "p.json is no JSON: ...
    // at byte 42".
    if (error.error != QJsonParseError::NoError)
        return m_context.Usage(QStringLiteral("%1 is no JSON: %2 at byte %3")
                                   .arg(strSource, error.errorString())
                                   .arg(error.offset));
    // Valid JSON whose top value is an array or a scalar is refused as well.
    if (!doc.isObject())
        return m_context.Usage(QStringLiteral("%1 holds no project object").arg(strSource));
    QString strWhy;
    QStringList warnings;
    if (!CProjectJson::Load(m_context.Project(), doc.object(), &strWhy, &warnings))
        return m_context.Usage(QStringLiteral("%1: %2").arg(strSource, strWhy));
    // Each warning is printed with the source in front; none of them changes the exit code.
    for (const QString& strWarning : std::as_const(warnings))
        m_context.Warn(QStringLiteral("%1: %2").arg(strSource, strWarning));
    return CCliContext::kExitOk;
}

bool CCliApply::ReadJson(const QString& strSource, QByteArray* pJson, int* pExit)
{
    QFile file;
    const bool bStdin = strSource == QLatin1String("-");
    // Whether the open succeeded is not checked in either branch; the isOpen test below catches a
    // failure of both forms.
    if (bStdin)
        file.open(stdin, QIODevice::ReadOnly);
    else
    {
        file.setFileName(strSource);
        file.open(QIODevice::ReadOnly);
    }
    if (!file.isOpen())
    {
        *pExit = m_context.Usage(
            QStringLiteral("cannot read %1: %2").arg(strSource, file.errorString()));
        return false;
    }
    // In pieces, so only what arrives is held.
    for (QByteArray piece; !(piece = file.read(64 * 1024)).isEmpty();)
    {
        pJson->append(piece);
        // Reading stops as soon as the total passes the limit, so at most one 64 KiB piece beyond
        // kMaxJsonBytes is ever held.
        if (pJson->size() > kMaxJsonBytes)
            break;
    }
    // This test is repeated after the loop because the loop also ends at end of input; a source of
    // exactly kMaxJsonBytes bytes still passes.
    if (pJson->size() > kMaxJsonBytes)
    {
        *pExit = m_context.Usage(
            QStringLiteral("%1 is larger than %2 bytes").arg(strSource).arg(kMaxJsonBytes));
        return false;
    }
    return true;
}

#pragma once

#include "CliEditVerb.h"

#include <QByteArray>

// apply: replaces the project with a JSON one (as show --json writes it),
// after checking every value.
class CCliApply : public CCliEditVerb
{
public:
    using CCliEditVerb::CCliEditVerb;
    QString Name() const override { return QStringLiteral("apply"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    QList<Operand> Operands() const override;

protected:
    int CheckLine(const QCommandLineParser& parser) override;
    int Edit(const QCommandLineParser& parser) override;
    bool NeedsProject() const override { return false; }

private:
    // The JSON text of the file, or of stdin for "-".
    bool ReadJson(const QString& strSource, QByteArray* pJson, int* pExit);
};

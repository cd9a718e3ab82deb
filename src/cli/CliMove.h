#pragma once

#include "CliEditVerb.h"

// move: a card within the project, or a message within its card, one place
// up or down.
class CCliMove : public CCliEditVerb
{
public:
    using CCliEditVerb::CCliEditVerb;
    QString Name() const override { return QStringLiteral("move"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    QList<Operand> Operands() const override;

protected:
    int CheckLine(const QCommandLineParser& parser) override;
    int Edit(const QCommandLineParser& parser) override;
};

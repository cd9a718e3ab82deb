#pragma once

#include "CliVerb.h"

// command: one command text through a card's link, as a settings panel's
// set button sends it.
class CCliCommand : public CCliVerb
{
public:
    using CCliVerb::CCliVerb;
    QString Name() const override { return QStringLiteral("command"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    QList<Operand> Operands() const override;
    int Run(const QCommandLineParser& parser) override;
};

/*
 * Declares the build verb, a CCliVerb named "build" whose Run prints one card command built from
 * WHAT and its arguments.
 */
#pragma once

#include "CliVerb.h"

// build: one card command, printed.
class CCliBuild : public CCliVerb
{
public:
    using CCliVerb::CCliVerb;
    QString Name() const override { return QStringLiteral("build"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    QList<Operand> Operands() const override;
    int Run(const QCommandLineParser& parser) override;
};

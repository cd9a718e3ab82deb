#pragma once

#include "CliVerb.h"

// modem: what the GSM modem says about itself, one "name: value" record a
// line, so that a script can check a modem before it sends through it.
class CCliModem : public CCliVerb
{
public:
    using CCliVerb::CCliVerb;
    QString Name() const override { return QStringLiteral("modem"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    int Run(const QCommandLineParser& parser) override;
};

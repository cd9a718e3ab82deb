#pragma once

#include "CliVerb.h"

// ports: the serial ports a send searches, in order.
class CCliPorts : public CCliVerb
{
public:
    using CCliVerb::CCliVerb;
    QString Name() const override { return QStringLiteral("ports"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    int Run(const QCommandLineParser& parser) override;
};

#pragma once

#include "CliVerb.h"

// reports: the kept send reports, newest first.
class CCliReports : public CCliVerb
{
public:
    using CCliVerb::CCliVerb;
    QString Name() const override { return QStringLiteral("reports"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    int Run(const QCommandLineParser& parser) override;
};

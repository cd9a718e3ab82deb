#pragma once

#include "CliVerb.h"

// save: loads a project and writes it again, as the GUI would save it.
class CCliSave : public CCliVerb
{
public:
    using CCliVerb::CCliVerb;
    QString Name() const override { return QStringLiteral("save"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    int Run(const QCommandLineParser& parser) override;
};

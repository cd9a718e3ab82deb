#pragma once

#include "cli/CliVerb.h"

// export: the command listing of the checked messages (or all), as the
// GUI's export writes it.
class CCliExport : public CCliVerb
{
public:
    using CCliVerb::CCliVerb;
    QString Name() const override { return QStringLiteral("export"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    int Run(const QCommandLineParser& parser) override;

private:
    // The listing into its file, replaced only when written whole.
    bool WriteListing(const QString& strOut, const QByteArray& listing);
};

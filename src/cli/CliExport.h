#pragma once

#include "CliVerb.h"

// export: the command listing of the checked messages (or all), as the
// GUI's export writes it; with --qr the same commands as a sheet of QR codes
// to send from a phone.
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
    // The QR sheet of the commands into its file, in the form its name asks
    // for; returns the exit code.
    int WriteQrSheet(const QString& strOut, bool bAll);
};

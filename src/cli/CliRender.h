#pragma once

#include "cli/CliVerb.h"

#include <QImage>

// render: the sign as it will look, drawn into a PNG file, or the whole
// round of its messages into an animated GIF.
class CCliRender : public CCliVerb
{
public:
    using CCliVerb::CCliVerb;
    QString Name() const override { return QStringLiteral("render"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    int Run(const QCommandLineParser& parser) override;

private:
    bool WritePng(const QString& strOut, const QImage& picture);
    bool WriteGif(const QString& strOut, const QList<QImage>& frames, int nStepMs);
};

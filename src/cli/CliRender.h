#pragma once

#include "CliVerb.h"

#include <QDateTime>
#include <QImage>

class CSignRenderer;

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
    int WriteGif(const QString& strOut, CSignRenderer& renderer, const QDateTime& clock,
                 int nScale);
    // The frame enlarged; a null image when it or the enlarged one could not
    // be had, *pstrWhy saying why.
    static QImage Picture(const QImage& frame, QSize size, int nScale, QString* pstrWhy);
};

#pragma once

#include "CliEditVerb.h"

// set: fields of a card, or of one of its messages, as the panels set them.
class CCliSet : public CCliEditVerb
{
public:
    using CCliEditVerb::CCliEditVerb;
    QString Name() const override { return QStringLiteral("set"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    QList<Operand> Operands() const override;

protected:
    int CheckLine(const QCommandLineParser& parser) override;
    int Edit(const QCommandLineParser& parser) override;
};

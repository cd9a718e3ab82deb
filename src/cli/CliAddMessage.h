#pragma once

#include "CliEditVerb.h"

// add-message: a new message at the end of a card, as the tree's add-text
// makes it, with the fields given.
class CCliAddMessage : public CCliEditVerb
{
public:
    using CCliEditVerb::CCliEditVerb;
    QString Name() const override { return QStringLiteral("add-message"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    QList<Operand> Operands() const override;

protected:
    int CheckLine(const QCommandLineParser& parser) override;
    int Edit(const QCommandLineParser& parser) override;
};

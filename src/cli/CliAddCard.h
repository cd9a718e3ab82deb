#pragma once

#include "CliEditVerb.h"

// add-card: a new card at the end of the project, as the tree's add-card
// makes it, with the fields given.
class CCliAddCard : public CCliEditVerb
{
public:
    using CCliEditVerb::CCliEditVerb;
    QString Name() const override { return QStringLiteral("add-card"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    QList<Operand> Operands() const override;

protected:
    int CheckLine(const QCommandLineParser& parser) override;
    int Edit(const QCommandLineParser& parser) override;
};

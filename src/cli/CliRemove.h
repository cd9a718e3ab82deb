#pragma once

#include "CliEditVerb.h"

// remove: a card, or one of its messages, as the tree's delete removes it.
class CCliRemove : public CCliEditVerb
{
public:
    using CCliEditVerb::CCliEditVerb;
    QString Name() const override { return QStringLiteral("remove"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;

protected:
    int CheckLine(const QCommandLineParser& parser) override;
    int Edit(const QCommandLineParser& parser) override;
};

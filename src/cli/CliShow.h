#pragma once

#include "CliVerb.h"

class CGsmCard;

// show: the project as a readable table, or as JSON for scripts (what
// apply takes back).
class CCliShow : public CCliVerb
{
public:
    using CCliVerb::CCliVerb;
    QString Name() const override { return QStringLiteral("show"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    int Run(const QCommandLineParser& parser) override;

private:
    void ShowCard(const CGsmCard& card, int nCard);
};

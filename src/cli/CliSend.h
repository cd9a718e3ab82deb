#pragma once

#include "CliVerb.h"

// send: the toolbar's send, every checked message of every checked card.
class CCliSend : public CCliVerb
{
public:
    using CCliVerb::CCliVerb;
    QString Name() const override { return QStringLiteral("send"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override;
    int Run(const QCommandLineParser& parser) override;
};

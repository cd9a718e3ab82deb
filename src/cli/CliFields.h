#pragma once

#include "CliVerb.h"

// fields [FIELD]...: the fields the editing verbs set (and the zones'
// fields of apply's JSON), what each takes and what its values mean, in the
// tool's language.
class CCliFields : public CCliVerb
{
public:
    using CCliVerb::CCliVerb;
    QString Name() const override { return QStringLiteral("fields"); }
    QString Description() const override;
    QList<QCommandLineOption> Options() const override { return {}; }
    QList<Operand> Operands() const override;
    int Run(const QCommandLineParser& parser) override;

    // The reference of every field, or of the fields called strName (a card
    // and a message may both have one): under a heading for each kind of
    // record (card, message, zone), a field a line with its label and what it takes, then its
    // values, one a line, with what each means. Empty for an unknown name.
    static QString Reference(const QString& strName = QString());
};

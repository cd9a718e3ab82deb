#pragma once

#include "CliVerb.h"

#include <QPair>

class CGsmCard;
class CGsmPage;

// A verb that changes the project file. The call holds the project's lock
// (a project open in the GUI is not changed behind its back), edits the
// loaded project in memory, and writes the file, replacing it whole, only
// when every part of the call was valid; otherwise the file stays as it was.
class CCliEditVerb : public CCliVerb
{
public:
    using CCliVerb::CCliVerb;

    int Run(const QCommandLineParser& parser) final;

protected:
    using Assignment = QPair<QString, QString>;

    // Checks the line before the project is touched; kExitOk to go on.
    virtual int CheckLine(const QCommandLineParser& parser) = 0;
    // Edits the loaded project (the context's); anything but kExitOk leaves
    // the file as it was.
    virtual int Edit(const QCommandLineParser& parser) = 0;
    // apply may create the project file; every other edit needs one.
    virtual bool NeedsProject() const { return true; }

    // A usage error unless --card is given.
    int NeedCard(const QCommandLineParser& parser);
    // The FIELD=VALUE operands into m_fields, in order; a usage error for
    // one without "=".
    bool TakeAssignments(const QStringList& operands, int* pExit);
    // Sets the fields on a card or message; a usage error naming the card,
    // message and field for the first value refused.
    bool SetCardFields(CGsmCard& card, int nCard, const QList<Assignment>& fields, int* pExit);
    bool SetPageFields(CGsmPage& page, int nCard, int nPage, const QList<Assignment>& fields,
                       int* pExit);

    // --card (needed) and --message (when given) of the loaded project.
    CGsmCard* TakeCard(const QCommandLineParser& parser, int* pCard, int* pExit);
    CGsmPage* TakePage(const QCommandLineParser& parser, CGsmCard& card, int nCard, int* pPage,
                       int* pExit);

    QList<Assignment> m_fields;

private:
    int Save();
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class CGsmCard;
class CKxProject;

// What LoadProject found.
struct KxProjectLoad
{
    enum Status
    {
        Loaded,     // the file's cards are in the project
        Missing,    // no file yet (first run): one default card, nothing to tell
        Unreadable, // the project file could not be used: one default card, see below
        NotAProject // a folder or another kind of file: one default card, the path
                    // left exactly as it was; strError says what it is
    };
    Status eStatus = Missing;
    // Unreadable: why the file could not be used, and, when keeping it aside
    // failed too, why.
    QString strError;
    // Unreadable: the path the file was moved to, so the next save cannot
    // destroy it; empty when it could not be moved.
    QString strKeptAs;
    // Unreadable, for wording it in the user's language: the kind of
    // failure, the system's or the parser's own words about it, and why
    // keeping the file aside failed (empty when it did not).
    enum Reason
    {
        NoReason,
        CannotRead,
        TooLarge,
        Empty,
        NotXml,
        NotProject // well-formed, but no project in it
    };
    Reason eReason = NoReason;
    QString strDetail;
    QString strAsideError;
};

// Replaces the cards of project with the cards of the project file, or with
// one new card when there is no usable file, and sets its version. A
// damaged project file is first renamed to "<name>.unreadable-<yyyyMMdd-
// HHmmss>" beside it; a folder or a file that is no project (see
// ExamineProjectFile) is neither read nor moved.
// With bKeepAside false an unusable file is left where it is (for tools
// that only read a project and must never move the user's file).
// The project is left unmodified: reading it is no edit.
KxProjectLoad LoadProject(CKxProject& project, const QString& strPath, bool bKeepAside = true);

// Whether LoadProject would read the file's cards, without touching the open
// project; when not, *pError (when given) says why.
bool IsReadableProject(const QString& strPath, QString* pError);

// Writes the project's cards and version to strPath. The file is replaced
// only when the whole document was written; on failure the previous file is
// left as it was, the result is false and *pError (when given) holds the
// reason. Written to the project's own file, the project is saved: no
// longer modified.
bool SaveProject(CKxProject& project, const QString& strPath, QString* pError);

// Cards and a version number as SaveProject writes them, in memory. Reads the cards only, so a copy
// of them can be written on another thread while the user goes on editing.
QByteArray ProjectToBytes(const QList<CGsmCard*>& cards, int nVer);
QByteArray ProjectToBytes(const CKxProject& project);

#pragma once

#include <QString>

// What a path named as a project holds, judged before anything reads,
// locks, moves or writes it. Only a project file may be replaced by a
// project, and only a damaged project file is ever moved aside; a folder
// or somebody else's file named by mistake is left exactly as it is.
enum class KxProjectFileKind
{
    Missing,    // nothing there yet: a project still to be saved
    Project,    // a project file, whole or damaged
    NotAFile,   // a folder, a device, a pipe
    NotAProject // a file of another kind
};

// A file counts as a project when it carries the project's extension
// (".gsmprj": an emptied, zero-filled or cut-off one is a damaged project)
// or when its document element starts as this program writes it: "project"
// with no attribute but "ver", after an optional byte order mark, XML
// declaration and comments. Only the first few kilobytes are read, and
// nothing at all of what is not a regular file.
KxProjectFileKind ExamineProjectFile(const QString& strPath);

// Why the path is no project, in a few words ("it is a folder"), for
// NotAFile and NotAProject; empty for the others.
QString NotAProjectReason(const QString& strPath, KxProjectFileKind kind);

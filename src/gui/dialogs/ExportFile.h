#pragma once

#include "KxFileWriter.h"

#include <QString>

// Writes an export (the listing, the QR sheet) to strPath through the file
// writer and opens it for the user to see: a file that cannot be written is
// said with its reason and opens nothing, and a file no program opens is
// said as written. False when the file was not written.
bool KxWriteAndOpenExport(const QString& strPath, const CKxFileWriter::Content& content);

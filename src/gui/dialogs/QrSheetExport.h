#pragma once

class CKxProject;
class QWidget;

// The export as a sheet of QR codes: the commands of the checked messages
// (all of them with bAll), after the user chose where the sheet goes and in
// which form (PDF or PNG, by the file's name), written and opened as the
// listing is. Nothing to export, a command or number no code can carry, and
// a file that cannot be written are each said in a box, and no file is
// written.
void KxExportQrSheet(QWidget* pParent, const CKxProject& project, bool bAll);

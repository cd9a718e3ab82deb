/*
 * Writes an export file through CKxFileWriter under a wait cursor, then hands it to the desktop's
 * default program. A box tells the user when the write fails or when nothing can open the file.
 */
#include "ExportFile.h"

#include "DialogTexts.h"
#include "KxMsgBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

bool KxWriteAndOpenExport(const QString& strPath, const CKxFileWriter::Content& content)
{
    // Written whole or not at all: a failed write leaves the previous file.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CKxFileWriter writer(strPath);
    const bool bWritten = writer.Write(content);
    // The cursor is restored before any message box, so the box is not shown under a busy cursor.
    QApplication::restoreOverrideCursor();

    if (!bWritten)
    {
        KxMessageBox(KxUiText(u"无法写入文件 %1：%2", "The file %1 could not be written: %2")
                         .arg(QDir::toNativeSeparators(strPath), writer.Reason()),
                     KxMsgIcon::Error);
        return false;
    }
    // A file that no program opens still counts as exported, so the function returns true after
    // the information box.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(strPath)))
    {
        KxMessageBox(KxUiText(u"指令已导出到 %1，但没有程序可以打开它。",
                              "The commands were exported to %1, but no program could open it.")
                         .arg(QDir::toNativeSeparators(strPath)),
                     KxMsgIcon::Information);
    }
    return true;
}

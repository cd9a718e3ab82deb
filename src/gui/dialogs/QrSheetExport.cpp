#include "QrSheetExport.h"

#include "ExportFile.h"
#include "ExportList.h"
#include "Global.h"
#include "KxLinkText.h"
#include "KxMsgBox.h"
#include "KxProject.h"
#include "ProjectSend.h"
#include "QrSheet.h"
#include "SuggestedFileName.h"

#include <QDateTime>
#include <QFileDialog>

namespace
{
// Why the sheet could not be made, in the user's language.
QString FailureText(const CQrSheet& sheet)
{
    const CQrSheet::CFailure& failure = sheet.Failure();
    const CExportCommand& command = failure.command;
    switch (failure.problem)
    {
    case CQrSheet::Problem::TooLong:
        return KxLinkString(KX_STR_QR_TOO_LONG)
            .arg(command.strCard, command.strMessage)
            .arg(command.nId, 3, 10, QLatin1Char('0'))
            .arg(failure.nBytes)
            .arg(CQrSheet::kMaxBytes);
    case CQrSheet::Problem::BadNumber:
        return KxLinkString(KX_STR_QR_BAD_NUMBER).arg(command.strCard, failure.strNumber);
    default:
        return KxLinkString(KX_STR_QR_TOO_MANY).arg(sheet.Texts().size());
    }
}

// Where the sheet goes, as the user chose it: a name without ".pdf" or
// ".png" gets the suffix of the form chosen in the list. Empty on Cancel.
QString AskSheetPath(QWidget* pParent, const QString& strProjectPath)
{
    QFileDialog dialog(pParent, KxLinkString(KX_STR_SAVE_QR));
    dialog.setObjectName(QStringLiteral("dlgSaveQr"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filters = KxLinkString(KX_STR_QR_FILTER).split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    const auto suffix = [&]()
    {
        return filters.indexOf(dialog.selectedNameFilter()) == 1 ? QStringLiteral("png")
                                                                 : QStringLiteral("pdf");
    };
    dialog.setDefaultSuffix(suffix());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&]() { dialog.setDefaultSuffix(suffix()); });
    dialog.selectFile(
        KxSuggestedFileName(strProjectPath, QString(), QDateTime::currentDateTime(), suffix()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString strPath = dialog.selectedFiles().constFirst();
    if (!CQrSheet::FormatOf(strPath))
        strPath += u'.' + suffix();
    return strPath;
}
} // namespace

void KxExportQrSheet(QWidget* pParent, const CKxProject& project, bool bAll)
{
    int nMessages = 0;
    const QList<CExportCommand> commands = ExportCommands(project.GetCardList(), bAll, &nMessages);
    // Nothing to export asks for no file.
    if (nMessages == 0)
    {
        KxMessageBox(QString::fromUtf16(kNothingSelectedText), KxMsgIcon::Warning);
        return;
    }
    // A command or number no code carries is said before a file is asked
    // for; only the size of a picture waits for the form chosen.
    CQrSheet sheet(commands);
    if (!sheet.Encode(CQrSheet::Format::Pdf))
    {
        KxMessageBox(FailureText(sheet), KxMsgIcon::Error);
        return;
    }
    const QString strPath = AskSheetPath(pParent, project.GetPath());
    if (strPath.isEmpty())
        return;
    if (*CQrSheet::FormatOf(strPath) == CQrSheet::Format::Png &&
        !sheet.Encode(CQrSheet::Format::Png))
    {
        KxMessageBox(FailureText(sheet), KxMsgIcon::Error);
        return;
    }
    KxWriteAndOpenExport(strPath,
                         [&sheet](QIODevice& device, QString*) { return sheet.Write(device); });
}

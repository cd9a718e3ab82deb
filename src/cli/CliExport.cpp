/*
 * Implements the export verb. Run does every usage check before the project is loaded. It then
 * checks the output file and lets RefuseUncarried refuse before anything is written. Last, it
 * writes either the command listing as text or, with --qr, a sheet of QR codes as a PDF or PNG.
 * Both paths stop with the nothing-selected exit, and touch no file, when no message is picked.
 */
#include "CliExport.h"

#include "ExportList.h"
#include "KxFileWriter.h"
#include "KxMsgBox.h"
#include "KxProject.h"
#include "ProjectSend.h"
#include "QrSheet.h"

QString CCliExport::Description() const
{
    return QStringLiteral("Writes the command listing of the checked messages (UTF-16LE), to send "
                          "from a phone; or, with --qr, a printable sheet of QR codes, one for "
                          "each command and target number, that a phone's camera opens as the "
                          "SMS to send.");
}

QList<QCommandLineOption> CCliExport::Options() const
{
    return {
        ProjectOption(),
        {QStringLiteral("all"), QStringLiteral("Every message, not only the checked ones.")},
        OutOption(QStringLiteral("The listing file (default: gsm_inst.txt).")),
        LossyOption(),
        {QStringLiteral("qr"),
         QStringLiteral("Instead of the listing, the sheet of QR codes: A4 pages as FILE.pdf, "
                        "or one picture as FILE.png."),
         QStringLiteral("FILE")},
    };
}

int CCliExport::Run(const QCommandLineParser& parser)
{
    TakeProject(parser);
    const bool bQr = parser.isSet(QStringLiteral("qr"));
    // --qr names its own file, so an --out beside it is refused, and this happens before the
    // project is loaded.
    if (bQr && parser.isSet(QStringLiteral("out")))
        return m_context.Usage(QStringLiteral("--qr and --out exclude each other"));
    // The same name reaches WriteQrSheet, whose Encode uses FormatOf's result without checking it
    // again, so it is checked here.
    if (bQr && !CQrSheet::FormatOf(parser.value(QStringLiteral("qr"))))
        return m_context.Usage(QStringLiteral("--qr takes a .pdf or .png file, not %1")
                                   .arg(parser.value(QStringLiteral("qr"))));
    int nExit = CCliContext::kExitOk;
    if (!m_context.LoadProjectOrSay(&nExit))
        return nExit;
    // The file name comes from --qr on the QR path and from --out otherwise; an empty one falls
    // back to gsm_inst.txt.
    QString strOut = parser.value(bQr ? QStringLiteral("qr") : QStringLiteral("out"));
    if (strOut.isEmpty())
        strOut = QStringLiteral("gsm_inst.txt");
    if (!m_context.CheckOutputFile(strOut, &nExit))
        return nExit;
    if (!RefuseUncarried(parser, parser.isSet(QStringLiteral("all")), &nExit))
        return nExit;
    if (bQr)
        return WriteQrSheet(strOut, parser.isSet(QStringLiteral("all")));
    int nMessages = 0;
    // The message count decides, not the length of the bytes, since a listing of no messages is
    // not empty.
    const QByteArray listing = ExportListing(m_context.Project().GetCardList(),
                                             parser.isSet(QStringLiteral("all")), &nMessages);
    // Nothing to export writes nothing: a listing from an earlier export
    // stays as it was rather than shrinking to an empty mark.
    if (nMessages == 0)
    {
        // The box the GUI shows, as the record send prints for it.
        KxMessageBox(QString::fromUtf16(kNothingSelectedText), KxMsgIcon::Warning);
        return CCliContext::kExitNothingSelected;
    }
    if (!WriteListing(strOut, listing))
        return CCliContext::kExitFailed;
    return CCliContext::kExitOk;
}

bool CCliExport::WriteListing(const QString& strOut, const QByteArray& listing)
{
    QString strReason;
    if (!CKxFileWriter::WriteFile(strOut, listing, &strReason))
    {
        // Failed reports the error; its result is dropped here because Run turns false into
        // kExitFailed itself.
        m_context.Failed(QStringLiteral("cannot write %1: %2").arg(strOut, strReason));
        return false;
    }
    return true;
}

int CCliExport::WriteQrSheet(const QString& strOut, bool bAll)
{
    int nMessages = 0;
    // The commands of the picked messages, counted in nMessages as in the listing path.
    CQrSheet sheet(ExportCommands(m_context.Project().GetCardList(), bAll, &nMessages));
    if (nMessages == 0)
    {
        KxMessageBox(QString::fromUtf16(kNothingSelectedText), KxMsgIcon::Warning);
        return CCliContext::kExitNothingSelected;
    }
    // Encode may refuse; Failure then names the command and the problem, turned here into one line
    // of error text.
    if (!sheet.Encode(*CQrSheet::FormatOf(strOut)))
    {
        const CQrSheet::CFailure& failure = sheet.Failure();
        const CExportCommand& command = failure.command;
        // The ID is padded to three digits: nId 7 reads as ID 007.
        const QString strWhere = QStringLiteral("card %1, message %2, ID %3")
                                     .arg(command.strCard, command.strMessage)
                                     .arg(command.nId, 3, 10, QLatin1Char('0'));
        QString strWhy;
        switch (failure.problem)
        {
        case CQrSheet::Problem::TooLong:
            strWhy = QStringLiteral("the command of %1 needs %2 bytes in its code; a QR code "
                                    "holds at most %3")
                         .arg(strWhere)
                         .arg(failure.nBytes)
                         .arg(CQrSheet::kMaxBytes);
            break;
        case CQrSheet::Problem::BadNumber:
            strWhy = QStringLiteral("the target number \"%1\" of card %2 is not a phone number "
                                    "(a leading + and digits)")
                         .arg(failure.strNumber, command.strCard);
            break;
        // Any other problem is taken as too many codes for one picture, counted by Texts().
        default:
            strWhy = QStringLiteral("%1 codes are too many for one picture; a PDF takes them "
                                    "page by page")
                         .arg(sheet.Texts().size());
            break;
        }
        return m_context.Failed(
            QStringLiteral("cannot make the QR sheet %1: %2").arg(strOut, strWhy));
    }
    CKxFileWriter writer(strOut);
    // The callback leaves the reason unset, so the error text is the writer's Reason().
    if (!writer.Write([&](QIODevice& device, QString*) { return sheet.Write(device); }))
        return m_context.Failed(QStringLiteral("cannot write %1: %2").arg(strOut, writer.Reason()));
    return CCliContext::kExitOk;
}

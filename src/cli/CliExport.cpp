#include "cli/CliExport.h"

#include "ObjectData/ExportList.h"
#include "ObjectData/KxProject.h"
#include "ObjectData/ProjectSend.h"
#include "Pub/KxFileWriter.h"
#include "Pub/KxMsgBox.h"

QString CCliExport::Description() const
{
    return QStringLiteral("Writes the command listing of the checked messages (UTF-16LE), to send "
                          "from a phone.");
}

QList<QCommandLineOption> CCliExport::Options() const
{
    return {
        ProjectOption(),
        {QStringLiteral("all"), QStringLiteral("Every message, not only the checked ones.")},
        OutOption(QStringLiteral("The listing file (default: gsm_inst.txt).")),
        LossyOption(),
    };
}

int CCliExport::Run(const QCommandLineParser& parser)
{
    TakeProject(parser);
    int nExit = CCliContext::kExitOk;
    if (!m_context.LoadProjectOrSay(&nExit))
        return nExit;
    QString strOut = parser.value(QStringLiteral("out"));
    if (strOut.isEmpty())
        strOut = QStringLiteral("gsm_inst.txt");
    if (!m_context.CheckOutputFile(strOut, &nExit))
        return nExit;
    if (!RefuseUncarried(parser, parser.isSet(QStringLiteral("all")), &nExit))
        return nExit;
    int nMessages = 0;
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
        m_context.Failed(QStringLiteral("cannot write %1: %2").arg(strOut, strReason));
        return false;
    }
    return true;
}

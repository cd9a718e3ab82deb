/*
 * Implements the show verb, which prints the loaded project in one of two forms. One is indented
 * JSON built by CProjectJson from the card list and project version, the form apply reads back.
 * The other is a table: for each card a header, its screen line and its zones, then one line per
 * message. Numeric settings are printed as the words the panels show, looked up in combo lists
 * read through CKxStr. A value outside its list prints as "?N".
 */
#include "CliShow.h"

#include "DivObj.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxProject.h"
#include "KxStr.h"
#include "ProjectFile.h"
#include "ProjectJson.h"
#include "SendModes.h"

#include <QJsonDocument>

namespace
{
// The option a value stands for, in the words the panels show.
QString Option(const QString& strList, int nValue)
{
    QStringList items;
    SplitComboList(strList, &items);
    // Indices run from 0. For example, value 5 in a three-item list prints "?5", and so does -1 as
    // "?-1".
    return nValue >= 0 && nValue < items.size() ? items[nValue] : QStringLiteral("?%1").arg(nValue);
}

QString Option(int nList, int nValue, int nCapacity = 256)
{
    // nCapacity is passed to CKxStr with the list number. The effect list and the scan list are
    // read with 512, the others with 256.
    return Option(CKxStr(nList, nCapacity).GetText(), nValue);
}

QString Checked(int bChecked)
{
    // Any non-zero value shows as checked.
    return bChecked ? QStringLiteral("[x]") : QStringLiteral("[ ]");
}

// Content on one line, cut where the table would run on.
QString Shortened(const QString& strText)
{
    // Content longer than 40 characters prints its first 40 followed by "...". For example, 50
    // characters print as 43, while 40 or fewer print whole.
    const int kShown = 40;
    QString strLine = strText;
    // Both \n and \r become spaces before the cut, so a CRLF line end counts as two characters of
    // the 40.
    strLine.replace(u'\n', u' ').replace(u'\r', u' ');
    return strLine.size() > kShown ? strLine.left(kShown) + QStringLiteral("...") : strLine;
}
} // namespace

QString CCliShow::Description() const
{
    return QStringLiteral(
        "Shows the project: cards with their screen, mode and zones, messages with their zone,\n"
        "type, effect, colour and content. --json: every stored field under the project\n"
        "file's element names, cards and messages as arrays in order; apply takes it back.");
}

QList<QCommandLineOption> CCliShow::Options() const
{
    return {ProjectOption(), {QStringLiteral("json"), QStringLiteral("The project as JSON.")}};
}

int CCliShow::Run(const QCommandLineParser& parser)
{
    TakeProject(parser);
    int nExit = CCliContext::kExitOk;
    if (!m_context.LoadProjectOrSay(&nExit))
        return nExit;
    const CKxProject& project = m_context.Project();
    if (parser.isSet(QStringLiteral("json")))
    {
        // Writes the JSON of the card list and the project version as UTF-8 text, then returns
        // without printing the table.
        m_context.Out() << QString::fromUtf8(
            QJsonDocument(CProjectJson::ToJson(project.GetCardList(), project.GetProjectVer()))
                .toJson(QJsonDocument::Indented));
        return CCliContext::kExitOk;
    }
    // The card index printed is the same number that --card takes.
    for (int i = 0; i < project.GetCardCount(); ++i)
        ShowCard(*project.GetCardList()[i], i);
    return CCliContext::kExitOk;
}

void CCliShow::ShowCard(const CGsmCard& card, int nCard)
{
    QTextStream& out = m_context.Out();
    out << "card " << nCard << " " << Checked(card.IsChecked()) << " " << card.GetName() << "  ID "
        << card.GetId() << ", " << Option(42000, card.GetCardType()) << ", "
        << Option(KxSendModeList(), card.GetSendMode());
    // The phone numbers are printed only for send modes that KxSendsToNumbers accepts.
    if (KxSendsToNumbers(card.GetSendMode()))
        out << " " << card.GetDtuPhones();
    out << "\n  screen " << card.GetWidth() << "x" << card.GetHeight() << ", "
        << Option(42006, card.GetColorType()) << ", scan "
        << Option(42010, card.GetScanMode(), 512).section(u' ', 0, 0) << "\n";
    for (int z = 0; z < card.GetZoneCount(); ++z)
    {
        const CDivObj& zone = *card.GetZoneList()[z];
        out << "  zone " << z << ": " << zone.GetX() << "," << zone.GetY() << " " << zone.GetCx()
            << "x" << zone.GetCy() << "\n";
    }
    for (int m = 0; m < card.GetPageCount(); ++m)
    {
        const CGsmPage& page = *card.GetPageList()[m];
        out << "  message " << m << " " << Checked(page.IsChecked()) << " " << page.GetName()
            << "  zone " << page.GetZone() << ", " << Option(42003, page.GetType()) << ", "
            << Option(42004, page.GetEffect(), 512) << ", " << Option(42002, page.GetColor())
            << ": " << (page.GetType() == 2 ? page.GetTimeFormat() : Shortened(page.GetContent()))
            << "\n";
    }
}

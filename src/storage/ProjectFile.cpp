#include "ProjectFile.h"

#include "DivObj.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxNumber.h"
#include "KxProject.h"
#include "KxTextChars.h"
#include "MarkupMSXML.h"
#include "ProjectFields.h"
#include "ProjectFileKind.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

// The reader looks for the values in the order they are written, because
// its searches only move forward. Integers are written as decimal text and
// read the forgiving way (KxStrToInt).
template <typename T> using Field = KxField<T>;

// The element names of a table in UTF-8, made once: the reader and the
// writer use each of them once a record, some two hundred thousand times in
// a large project.
struct ElementNames
{
    QList<QByteArray> utf8;
    QList<const char*> psz; // into utf8
};

template <typename T> const ElementNames& Utf8Names(const QList<Field<T>>& fields)
{
    static const ElementNames s_names = [&fields]
    {
        ElementNames names;
        for (const Field<T>& f : fields)
            names.utf8.append(f.Name().toUtf8());
        for (const QByteArray& name : names.utf8)
            names.psz.append(name.constData());
        return names;
    }();
    return s_names;
}

template <typename T> void ApplyText(const Field<T>& f, T& target, const QString& strText)
{
    // A file written elsewhere may hold control characters ("&#1;"): the
    // project still opens, and its texts come in without them, so neither
    // the card nor the next save gets them.
    QString strKept = strText;
    KxDropControlChars(&strKept);
    f.setText(target, strKept);
}

// Reads a card's values from the elements of the current level.
template <typename T> void ReadFields(CMarkupMSXML& xml, const QList<Field<T>>& fields, T& target)
{
    const ElementNames& names = Utf8Names(fields);
    for (qsizetype i = 0; i < fields.size(); ++i)
    {
        const Field<T>& f = fields[i];
        if (!xml.FindNext(names.psz[i]))
            continue;
        if (f.setText)
            ApplyText(f, target, xml.GetText());
        else
            f.setInt(target, xml.GetInt());
    }
}

// Reads a zone's or a message's values from the children of the current
// element, all found in one pass.
template <typename T>
void ReadChildFields(CMarkupMSXML& xml, const QList<Field<T>>& fields, T& target)
{
    const ElementNames& names = Utf8Names(fields);
    if (xml.FindChildren(names.psz.constData(), int(names.psz.size())) == 0)
        return;
    for (int i = 0; i < int(fields.size()); ++i)
    {
        const Field<T>& f = fields[i];
        if (!xml.IsFound(i))
            continue;
        if (f.setText)
            ApplyText(f, target, xml.GetFoundText(i));
        else
            f.setInt(target, xml.GetFoundInt(i));
    }
}

// Writes the values of a record as elements of the current level.
template <typename T>
void WriteFields(CMarkupMSXML& xml, const QList<Field<T>>& fields, const T& source)
{
    const ElementNames& names = Utf8Names(fields);
    for (qsizetype i = 0; i < fields.size(); ++i)
    {
        const Field<T>& f = fields[i];
        if (f.Omitted(source))
            continue;
        if (f.getText)
            xml.AppendElem(names.psz[i], f.getText(source));
        else
            xml.AppendElem(names.psz[i], f.getInt(source));
    }
}

void StartWithDefaultCard(CKxProject& project)
{
    project.RemoveAllCards();
    project.AddCard(new CGsmCard(project.NewCardName()));
    project.SetProjectVer(0);
}

// Moves a file that could not be used out of the way, so that saving at exit
// cannot overwrite what may be the user's only copy of the project.
QString KeepAside(const QString& strPath, QString* pError)
{
    const QString strBase =
        strPath + QStringLiteral(".unreadable-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile file(strPath);
    for (int n = 0; n < 100; ++n)
    {
        const QString strTarget = n == 0 ? strBase : strBase + u'-' + QString::number(n);
        if (QFileInfo::exists(strTarget))
            continue;
        if (file.rename(strTarget))
            return strTarget;
        break;
    }
    *pError = file.errorString();
    return QString();
}

void ReadCard(CMarkupMSXML& xml, CGsmCard* pCard)
{
    ReadFields(xml, CProjectFields::Card(), *pCard);

    // The new card's default zone is not part of the project.
    pCard->RemoveAllZones();
    while (xml.FindNext("zone"))
    {
        auto* pZone = new CDivObj;
        pCard->AddZone(pZone);
        ReadChildFields(xml, CProjectFields::Zone(), *pZone);
    }

    pCard->RemoveAllPages();
    while (xml.FindNext("gsmpage"))
    {
        // Created before it is appended, so its default name counts the
        // messages loaded before it.
        auto* pPage = new CGsmPage(pCard);
        pCard->AddPage(pPage);
        ReadChildFields(xml, CProjectFields::Page(), *pPage);
    }
}
} // namespace

namespace
{
// Reads the file as XML and finds its project element; false and *pError
// when the file cannot be used as a project.
bool ReadProjectDocument(CMarkupMSXML& xml, const QString& strPath, QString* pError,
                         KxProjectLoad* pLoad = nullptr)
{
    if (!xml.LoadFile(strPath))
    {
        *pError = xml.m_strError.trimmed();
        if (pLoad)
        {
            pLoad->strDetail = *pError;
            switch (xml.m_eLoadError)
            {
            case CMarkupMSXML::TooLarge:
                pLoad->eReason = KxProjectLoad::TooLarge;
                break;
            case CMarkupMSXML::Empty:
                pLoad->eReason = KxProjectLoad::Empty;
                break;
            case CMarkupMSXML::NotXml:
                pLoad->eReason = KxProjectLoad::NotXml;
                break;
            default:
                pLoad->eReason = KxProjectLoad::CannotRead;
                break;
            }
        }
        return false;
    }
    if (!xml.FindNext(QStringLiteral("project")))
    {
        *pError = QStringLiteral("The file has no \"project\" element.");
        if (pLoad)
            pLoad->eReason = KxProjectLoad::NotProject;
        return false;
    }
    return true;
}
} // namespace

bool IsReadableProject(const QString& strPath, QString* pError)
{
    CMarkupMSXML xml;
    QString strError;
    const bool bReadable = ReadProjectDocument(xml, strPath, &strError);
    if (pError)
        *pError = strError;
    return bReadable;
}

KxProjectLoad LoadProject(CKxProject& project, const QString& strPath, bool bKeepAside)
{
    // Reading a project is no edit of it.
    CKxProject::CHoldChanges hold(project);
    project.SetModified(false);
    KxProjectLoad result;
    const KxProjectFileKind kind = ExamineProjectFile(strPath);
    if (kind == KxProjectFileKind::Missing)
    {
        // First run: nothing to tell the user.
        result.eStatus = KxProjectLoad::Missing;
        StartWithDefaultCard(project);
        return result;
    }
    if (kind != KxProjectFileKind::Project)
    {
        // Named by mistake (a folder, a text file): not ours to read or move.
        result.eStatus = KxProjectLoad::NotAProject;
        result.strError = NotAProjectReason(strPath, kind);
        StartWithDefaultCard(project);
        return result;
    }

    CMarkupMSXML xml;
    if (!ReadProjectDocument(xml, strPath, &result.strError, &result))
    {
        result.eStatus = KxProjectLoad::Unreadable;
        QString strWhy;
        if (bKeepAside)
            result.strKeptAs = KeepAside(strPath, &strWhy);
        if (bKeepAside && result.strKeptAs.isEmpty())
        {
            result.strAsideError = strWhy;
            result.strError += QStringLiteral(" It could not be kept aside: %1").arg(strWhy);
        }
        StartWithDefaultCard(project);
        return result;
    }

    project.SetProjectVer(KxStrToInt(xml.GetAttr(QStringLiteral("ver"))));
    xml.Enter();
    project.RemoveAllCards();
    while (xml.FindNext("gsmcard"))
    {
        xml.Enter();
        // A card whose file names it not is named for its place.
        auto* pCard = new CGsmCard(project.NewCardName());
        project.AddCard(pCard);
        ReadCard(xml, pCard);
        xml.Leave();
    }
    xml.Leave();
    result.eStatus = KxProjectLoad::Loaded;
    return result;
}

namespace
{
// The whole project as one document, as the file holds it.
void BuildDocument(CMarkupMSXML& xml, const QList<CGsmCard*>& cards, int nVer)
{
    xml.AddDeclaration(QStringLiteral("xml version = \"1.0\""));
    xml.AppendElem("project");
    xml.SetAttr(QStringLiteral("ver"), nVer);
    xml.Enter();
    for (const CGsmCard* pCard : cards)
    {
        xml.AppendElem("gsmcard");
        xml.Enter();
        WriteFields(xml, CProjectFields::Card(), *pCard);
        for (const CDivObj* pZone : pCard->GetZoneList())
        {
            xml.AppendElem("zone");
            xml.Enter();
            WriteFields(xml, CProjectFields::Zone(), *pZone);
            xml.Leave();
        }
        for (const CGsmPage* pPage : pCard->GetPageList())
        {
            xml.AppendElem("gsmpage");
            xml.Enter();
            WriteFields(xml, CProjectFields::Page(), *pPage);
            xml.Leave();
        }
        xml.Leave();
    }
    xml.Leave();
}
} // namespace

QByteArray ProjectToBytes(const QList<CGsmCard*>& cards, int nVer)
{
    CMarkupMSXML xml;
    BuildDocument(xml, cards, nVer);
    return xml.SaveToBytes();
}

QByteArray ProjectToBytes(const CKxProject& project)
{
    return ProjectToBytes(project.GetCardList(), project.GetProjectVer());
}

bool SaveProject(CKxProject& project, const QString& strPath, QString* pError)
{
    CMarkupMSXML xml;
    BuildDocument(xml, project.GetCardList(), project.GetProjectVer());
    if (xml.SaveFile(strPath))
    {
        if (!project.GetPath().isEmpty() && QFileInfo(strPath).absoluteFilePath() ==
                                                QFileInfo(project.GetPath()).absoluteFilePath())
            project.SetModified(false);
        return true;
    }
    if (pError)
        *pError = xml.m_strError;
    return false;
}

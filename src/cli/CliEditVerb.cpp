/*
 * Runs the verbs that change a project: check the line, find the project path, refuse a path that
 * is no project, take the lock, load, let the subclass Edit, then save. The helpers split
 * FIELD=VALUE operands and apply them to a card or a message through CFieldEdit. Any refusal
 * becomes a usage error naming the card and message positions, while dropped parts only raise a
 * warning. The lock is a local of Run, so it is held through both Edit and Save and released when
 * Run returns.
 */
#include "CliEditVerb.h"

#include "DivObj.h"
#include "FieldEdit.h"
#include "FieldRules.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxProject.h"
#include "ProjectFile.h"
#include "ProjectLock.h"

#include <QFileInfo>

#include <climits>

int CCliEditVerb::Run(const QCommandLineParser& parser)
{
    // The line is checked before any file is touched, so a usage error leaves no lock file behind.
    int nExit = CheckLine(parser);
    if (nExit != CCliContext::kExitOk)
        return nExit;
    TakeProject(parser);
    const QString strPath = m_context.ProjectPath();

    // As the GUI does: a project another program holds is not ours to
    // change, and nothing writes a project without holding its lock.
    if (!m_context.CheckProjectKind(&nExit))
        return nExit;
    CProjectLock lock;
    if (!m_context.LockForWriting(lock, strPath, &nExit))
        return nExit;
    // A verb that can start from nothing goes on when the file is missing: Edit works on the empty
    // project and Save creates the file.
    if (NeedsProject() || QFileInfo::exists(strPath))
    {
        if (!m_context.LoadProjectOrSay(&nExit))
            return nExit;
    }
    nExit = Edit(parser);
    // Only an edit that ends in kExitOk is saved; any other exit leaves the file on disk as it
    // was.
    return nExit == CCliContext::kExitOk ? Save() : nExit;
}

int CCliEditVerb::Save()
{
    const QString strPath = m_context.ProjectPath();
    QString strError;
    if (!SaveProject(m_context.Project(), strPath, &strError))
        return m_context.CannotSave(strPath, strError);
    return CCliContext::kExitOk;
}

int CCliEditVerb::NeedCard(const QCommandLineParser& parser)
{
    // Only the presence of --card is checked here; TakeCard checks its value.
    if (!parser.isSet(QStringLiteral("card")))
        return m_context.Usage(QStringLiteral("%1 needs --card N").arg(Name()));
    return CCliContext::kExitOk;
}

bool CCliEditVerb::TakeAssignments(const QStringList& operands, int* pExit)
{
    // Clearing first keeps a second call from carrying assignments over from an earlier one.
    m_fields.clear();
    for (const QString& strOperand : operands)
    {
        const qsizetype nEq = strOperand.indexOf(u'=');
        // Values below 1 refuse a missing "=" (-1) and an empty field ("=5", 0). "a=b=c" splits at
        // the first "=", giving field a with value "b=c", and "a=" gives an empty value.
        if (nEq <= 0)
        {
            *pExit = m_context.Usage(
                QStringLiteral("%1 takes FIELD=VALUE, not %2").arg(Name(), strOperand));
            return false;
        }
        m_fields.append({strOperand.left(nEq), strOperand.mid(nEq + 1)});
    }
    return true;
}

bool CCliEditVerb::SetCardFields(CGsmCard& card, int nCard, const QList<Assignment>& fields,
                                 int* pExit)
{
    bool bSize = false;
    for (const Assignment& a : fields)
    {
        QString strWhy;
        QString strDropped;
        if (!CFieldEdit::Set(card, a.first, a.second, &strWhy, &strDropped))
        {
            *pExit = m_context.Usage(QStringLiteral("card %1: %2").arg(nCard).arg(strWhy));
            return false;
        }
        if (!strDropped.isEmpty())
            m_context.Warn(QStringLiteral("card %1: %2")
                               .arg(nCard)
                               .arg(CFieldEdit::DroppedWarning(a.first, strDropped)));
        // Only nw and nh change the screen size, so only they trigger the zone check below.
        bSize = bSize || a.first == QLatin1String("nw") || a.first == QLatin1String("nh");
    }
    // A screen made smaller must still hold the card's zones.
    for (int i = 0; bSize && i < card.GetZoneCount(); ++i)
    {
        QString strWhy;
        if (!CFieldRules::CheckZone(*card.GetZoneList()[i], card.GetWidth(), card.GetHeight(),
                                    &strWhy))
        {
            *pExit = m_context.Usage(
                QStringLiteral("card %1: zone %2 %3").arg(nCard).arg(i).arg(strWhy));
            return false;
        }
    }
    return true;
}

bool CCliEditVerb::SetPageFields(CGsmPage& page, int nCard, int nPage,
                                 const QList<Assignment>& fields, int* pExit)
{
    bool bCaption = false;
    for (const Assignment& a : fields)
    {
        QString strWhy;
        QString strDropped;
        // The card's zone count is passed so that a message's fields can be checked against the
        // zones that exist.
        if (!CFieldEdit::Set(page, a.first, a.second, page.GetCard()->GetZoneCount(), &strWhy,
                             &strDropped))
        {
            *pExit = m_context.Usage(
                QStringLiteral("card %1 message %2: %3").arg(nCard).arg(nPage).arg(strWhy));
            return false;
        }
        if (!strDropped.isEmpty())
            m_context.Warn(QStringLiteral("card %1 message %2: %3")
                               .arg(nCard)
                               .arg(nPage)
                               .arg(CFieldEdit::DroppedWarning(a.first, strDropped)));
        bCaption = bCaption || a.first == QLatin1String("sum");
    }
    // As the message editor does after every change, unless the caption
    // itself was given.
    if (!fields.isEmpty() && !bCaption)
        page.UpdateCaption();
    return true;
}

CGsmCard* CCliEditVerb::TakeCard(const QCommandLineParser& parser, int* pCard, int* pExit)
{
    if (!IntOption(parser, QStringLiteral("card"), 0, INT_MAX,
                   QStringLiteral("takes a card position from 0"), pCard, pExit))
        return nullptr;
    return m_context.PickCard(*pCard, pExit);
}

CGsmPage* CCliEditVerb::TakePage(const QCommandLineParser& parser, CGsmCard& card, int nCard,
                                 int* pPage, int* pExit)
{
    if (!IntOption(parser, QStringLiteral("message"), 0, INT_MAX,
                   QStringLiteral("takes a message position from 0"), pPage, pExit))
        return nullptr;
    // IntOption has already enforced the lower bound of 0; the upper bound depends on the card, so
    // it is checked here.
    if (*pPage >= card.GetPageCount())
    {
        *pExit = m_context.Usage(QStringLiteral("--message %1: card %2 has %3 message(s)")
                                     .arg(*pPage)
                                     .arg(nCard)
                                     .arg(card.GetPageCount()));
        return nullptr;
    }
    return card.GetPageList()[*pPage];
}

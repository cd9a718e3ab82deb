#include "ProjectDocument.h"

#include "DialogTexts.h"
#include "Global.h"
#include "GsmCard.h"
#include "KxLinkText.h"
#include "KxMsgBox.h"
#include "KxProject.h"
#include "KxStr.h"
#include "LanguageList.h"
#include "LanguageManager.h"
#include "ProjectAutosave.h"
#include "ProjectFile.h"
#include "ProjectFileKind.h"
#include "ProjectRecovery.h"
#include "Settings.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace
{
// Switches on the language the settings ask for (nAsked: the last file of
// that id, as the language menu takes it); the settings keep the saved
// choice, so the window still tells a language file that could not be read.
void SwitchOnSavedLanguage(const QStringList& dirs, int nAsked)
{
    // The built-in language, or none saved yet (0, or the first run's 2):
    // the files are left for the window to read.
    if (nAsked == 0 || nAsked == 2 || nAsked == kBuiltinLanguageId)
        return;
    ScanLanguageFolders(dirs);
    int nCommand = 0;
    for (auto it = g_langMap.cbegin(); it != g_langMap.cend(); ++it)
        if (it.value().nId == nAsked)
            nCommand = it.key();
    if (nCommand)
        g_langManager.ActivateLanguage(nCommand);
}

QString Native(const QString& strPath)
{
    return QDir::toNativeSeparators(strPath);
}

// Why a project file could not be read, in the user's words; the system's
// or the parser's own words follow in brackets.
QString UnreadableText(const QString& strPath, const KxProjectLoad& load)
{
    QString strWhy;
    switch (load.eReason)
    {
    case KxProjectLoad::Empty:
        strWhy = KxUiText(u"文件是空的", "the file is empty");
        break;
    case KxProjectLoad::TooLarge:
        strWhy = KxUiText(u"文件太大", "the file is too large");
        break;
    case KxProjectLoad::NotXml:
        strWhy = KxUiText(u"文件已损坏，不是有效的 XML 文档（%1）",
                          "the file is damaged: it is no valid XML document (%1)")
                     .arg(load.strDetail);
        break;
    case KxProjectLoad::NotProject:
        strWhy = KxUiText(u"文件中没有项目", "the file holds no project");
        break;
    default:
        strWhy = KxUiText(u"文件无法打开（%1）", "the file could not be opened (%1)")
                     .arg(load.strDetail);
        break;
    }
    QString strText;
    if (!load.strKeptAs.isEmpty())
        strText =
            KxUiText(u"项目文件 %1 无法读取：%2。\n原文件已保留为 %3，程序以一张新的控制卡开始。",
                     "The project file %1 could not be read: %2.\nIt was kept as %3; the "
                     "program starts with one new card.")
                .arg(Native(strPath), strWhy, Native(load.strKeptAs));
    else
        strText = KxUiText(u"项目文件 %1 无法读取：%2。程序以一张新的控制卡开始。",
                           "The project file %1 could not be read: %2. The program starts with "
                           "one new card.")
                      .arg(Native(strPath), strWhy);
    if (!load.strAsideError.isEmpty())
        strText += u'\n' + KxUiText(u"原文件也无法保留在一旁（%1）。",
                                    "It could not be kept aside either (%1).")
                               .arg(load.strAsideError);
    return strText;
}

QString AbsolutePath(const QString& strPath)
{
    return QFileInfo(strPath).absoluteFilePath();
}

// A file dialog on *.gsmprj that tests and screen readers can drive like
// any other window.
QString AskForProjectFile(QWidget* pParent, bool bSave, const QString& strStart)
{
    QFileDialog dlg(pParent, bSave ? KxLinkString(KX_STR_SAVE_AS) : KxLinkString(KX_STR_OPEN),
                    strStart, KxLinkString(KX_STR_PROJECT_FILTER));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(bSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("gsmprj"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return AbsolutePath(dlg.selectedFiles().first());
}

// Moves a recovery copy out of the autosave's way (it writes to the same
// name) and out of the offer, never deleting it: "<copy>.<mark>-<time>".
// Empty when it could not be moved.
QString SetAside(const QString& strRecovery, const QString& strMark)
{
    const QString strAside =
        strRecovery + u'.' + strMark + u'-' +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    return QFile::rename(strRecovery, strAside) ? strAside : QString();
}

// A folder or somebody else's file named as the project: it stays as it is.
QString NotAProjectText(const QString& strPath, KxProjectFileKind kind)
{
    const QString strNative = Native(strPath);
    if (kind == KxProjectFileKind::NotAFile && QFileInfo(strPath).isDir())
        return KxUiText(u"%1 是一个文件夹，不是项目文件；它保持原样。",
                        "%1 is a folder, not a project file; it was left as it is.")
            .arg(strNative);
    return KxUiText(u"%1 不是项目文件；它保持原样。",
                    "%1 is not a project file; it was left as it is.")
        .arg(strNative);
}

void AddLine(QString* pReport, const QString& strLine)
{
    if (!pReport->isEmpty())
        *pReport += u'\n';
    *pReport += strLine;
}
} // namespace

CProjectDocument::CProjectDocument(CKxSettings& settings, QObject* pParent)
    : QObject(pParent), m_settings(settings), m_pProject(std::make_unique<CKxProject>()),
      m_pAutosave(std::make_unique<CProjectAutosave>(*m_pProject))
{
    CKxProject& project = *m_pProject;
    connect(&project, &CKxProject::pathChanged, this, &CProjectDocument::titleChanged);
    // The copy that guards the work against a crash cannot be written (a
    // full disk, a folder without rights): the user should know, once, and
    // not with a box at every pause in typing.
    connect(m_pAutosave.get(), &CProjectAutosave::failed, this,
            [this](const QString& strRecovery, const QString& strReason)
            {
                if (std::exchange(m_bRecoveryFailureTold, true))
                    return;
                KxMessageBox(KxUiText(u"无法写入恢复副本 %1：%2",
                                      "The recovery copy %1 could not be written: %2")
                                 .arg(Native(strRecovery), strReason),
                             KxMsgIcon::Warning);
            });
    connect(m_pAutosave.get(), &CProjectAutosave::written, this,
            [this]() { m_bRecoveryFailureTold = false; });
}

CProjectDocument::~CProjectDocument() = default;

const QStringList& CProjectDocument::GetRecentProjects() const
{
    return m_settings.m_lstRecentProjects;
}

bool CProjectDocument::OpenAtStart(const QString& strRequested, const QString& strDefault,
                                   QString* pReport)
{
    QString strPath = strDefault;
    if (!strRequested.isEmpty())
    {
        const KxProjectFileKind kind = ExamineProjectFile(strRequested);
        if (kind == KxProjectFileKind::Project)
            strPath = AbsolutePath(strRequested);
        else if (kind == KxProjectFileKind::Missing)
            TellAtStart(pReport, [strRequested]
                        { return KxLinkString(KX_STR_PROJECT_MISSING).arg(Native(strRequested)); });
        else
            TellAtStart(pReport,
                        [strRequested, kind]
                        {
                            return NotAProjectText(strRequested, kind) + u' ' +
                                   KxUiText(u"将打开默认项目。", "The default project opens.");
                        });
    }
    const KxProjectFileKind kind = ExamineProjectFile(strPath);
    if (kind == KxProjectFileKind::NotAFile || kind == KxProjectFileKind::NotAProject)
    {
        // Not even the default project is one: a new project without a file,
        // so nothing is ever written over what is there.
        TellAtStart(pReport,
                    [strPath, kind]
                    {
                        return NotAProjectText(strPath, kind) + u' ' +
                               KxUiText(u"程序以一个未命名的新项目开始。",
                                        "The program starts with a new project without a file.");
                    });
        m_lock.Unlock();
        m_pProject->SetReadOnly(false);
        Load(QString(), pReport);
        Replaced();
        return true;
    }
    // An installed program's first run: the user's data folder is made now,
    // so the default project is locked before anything is edited, not only
    // once the first save has made the folder.
    if (strPath == strDefault)
        QDir().mkpath(QFileInfo(strPath).absolutePath());
    const Lock lock = TakeLock(strPath, true, nullptr);
    if (lock == Lock::Refused)
        return false;
    m_pProject->SetReadOnly(lock == Lock::ReadOnly);
    emit projectAboutToBeReplaced();
    Load(strPath, pReport);
    if (!strRequested.isEmpty() && strPath != strDefault)
        AddRecent(strPath);
    Replaced();
    return true;
}

CProjectDocument::Lock CProjectDocument::TakeLock(const QString& strPath, bool bAtStart,
                                                  QWidget* pParent)
{
    if (m_lock.Holds(strPath))
        return Lock::Ok;
    // Tried on its own, so the open project keeps its lock when the user
    // turns the other one down.
    CProjectLock lock;
    switch (lock.Lock(strPath))
    {
    case CProjectLock::Locked:
        m_lock = std::move(lock);
        m_strHolder.clear();
        return Lock::Ok;
    case CProjectLock::NotPossible:
        // Opened without a lock for now; nothing is written before it is
        // held (HoldLock).
        m_lock.Unlock();
        m_strHolder.clear();
        return Lock::Ok;
    case CProjectLock::HeldByOther:
        break;
    }
    // At start the project is read before the language is on: the question
    // is asked in the saved language all the same, and the built-in texts
    // are back for the rest of the reading.
    const bool bOwnLanguage =
        bAtStart && !m_startLanguageDirs.isEmpty() && g_langManager.GetStringCount() == 0;
    QString strHolder = lock.Holder();
    if (bOwnLanguage)
    {
        SwitchOnSavedLanguage(m_startLanguageDirs, m_settings.m_nLang);
        // The holder was named in the built-in language; named again.
        QString strNamed;
        if (CProjectLock::IsHeldByOther(strPath, &strNamed))
            strHolder = strNamed;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KX_GSM"),
                    KxLinkString(KX_STR_PROJECT_LOCKED).arg(Native(strPath), strHolder),
                    QMessageBox::NoButton, pParent);
    QPushButton* pReadOnly =
        box.addButton(KxLinkString(KX_STR_OPEN_READ_ONLY), QMessageBox::AcceptRole);
    QAbstractButton* pOther = bAtStart ? static_cast<QAbstractButton*>(box.addButton(
                                             KxLinkString(KX_STR_QUIT), QMessageBox::RejectRole))
                                       : box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(pReadOnly);
    box.setEscapeButton(pOther);
    box.setAccessibleName(box.text());
    box.exec();
    if (bOwnLanguage)
        g_langManager.ClearStrings();
    if (box.clickedButton() != pReadOnly)
        return Lock::Refused;
    m_lock.Unlock();
    m_strHolder = strHolder;
    return Lock::ReadOnly;
}

bool CProjectDocument::HoldLock(const QString& strPath, QString* pWhy)
{
    if (m_lock.Holds(strPath))
        return true;
    CProjectLock lock;
    switch (lock.Lock(strPath))
    {
    case CProjectLock::Locked:
        m_lock = std::move(lock);
        return true;
    case CProjectLock::HeldByOther:
        *pWhy = KxUiText(u"它已被 %1 打开；请另存为其他名字。",
                         "it is open in %1; save it under another name.")
                    .arg(lock.Holder());
        return false;
    case CProjectLock::NotPossible:
        *pWhy = lock.Reason();
        return false;
    }
    return false;
}

void CProjectDocument::Load(const QString& strPath, QString* pReport)
{
    CKxProject& project = *m_pProject;
    project.SetPath(strPath);
    const KxProjectLoad load = LoadProject(project, strPath, !project.IsReadOnly());
    if (load.eStatus == KxProjectLoad::NotAProject)
    {
        // Checked before, so only a file replaced in the meantime: the
        // project has no file, and nothing is written there.
        AddLine(pReport, NotAProjectText(strPath, ExamineProjectFile(strPath)));
        project.SetPath(QString());
        return;
    }
    if (load.eStatus != KxProjectLoad::Unreadable)
        return;
    m_strUnreadablePath = strPath;
    m_unreadable = load;
    if (!pReport->isEmpty())
        *pReport += u'\n';
    *pReport += UnreadableText(strPath, load);
}

void CProjectDocument::TellAtStart(QString* pReport, std::function<QString()> fnLine)
{
    AddLine(pReport, fnLine());
    m_lstStartLines.append(std::move(fnLine));
}

QString CProjectDocument::StartReport() const
{
    QStringList lines;
    for (const auto& fnLine : m_lstStartLines)
        lines << fnLine();
    if (!m_strUnreadablePath.isEmpty())
        lines << UnreadableText(m_strUnreadablePath, m_unreadable);
    return lines.join(u'\n');
}

void CProjectDocument::OfferRecovery(QWidget* pParent)
{
    CKxProject& project = *m_pProject;
    if (project.GetPath().isEmpty() || project.IsReadOnly())
        return;
    const QString strRecovery = PendingRecovery(project.GetPath());
    if (strRecovery.isEmpty())
        return;
    OfferCopy(strRecovery,
              KxLinkString(KX_STR_RESTORE).arg(Native(project.GetPath()), Native(strRecovery)),
              false, pParent);
}

void CProjectDocument::OfferUntitledRecovery(QWidget* pParent)
{
    // Only in place of a project that holds nothing unsaved, and not in a
    // second program (the first may be the one still writing the copy).
    CKxProject& project = *m_pProject;
    if (project.IsModified() || project.IsReadOnly())
        return;
    const QString strRecovery = PendingRecovery(QString());
    if (strRecovery.isEmpty())
        return;
    const QString strWhen =
        QLocale().toString(QFileInfo(strRecovery).lastModified(), QLocale::ShortFormat);
    OfferCopy(strRecovery,
              KxUiText(u"一个从未保存过的新项目（最后修改于 %1）保存在恢复文件中：\n%2\n"
                       u"要恢复它吗？选择“否”时，恢复文件将被保留在一旁。",
                       "A new project that was never saved (last changed %1) was kept in a "
                       "recovery file:\n%2\nRestore it? With \"No\" the recovery file is kept "
                       "aside.")
                  .arg(strWhen, Native(strRecovery)),
              true, pParent);
}

void CProjectDocument::OfferCopy(const QString& strRecovery, const QString& strQuestion,
                                 bool bUntitled, QWidget* pParent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("KX_GSM"), strQuestion,
                    QMessageBox::Yes | QMessageBox::No, pParent);
    // The work is what the user wants back in nearly every case.
    box.setDefaultButton(QMessageBox::Yes);
    box.setAccessibleName(box.text());
    if (box.exec() != QMessageBox::Yes)
    {
        // Declined: kept aside, never deleted, and out of the autosave's way.
        SetAside(strRecovery, QStringLiteral("kept"));
        return;
    }
    QString strError;
    if (!IsReadableProject(strRecovery, &strError))
    {
        // Reading it would leave one default card in place of the project,
        // and the exit would save that over the file: the project stays as
        // it is, and the damaged copy is kept for whoever can mend it.
        const QString strAside = SetAside(strRecovery, QStringLiteral("unreadable"));
        KxMessageBox(
            KxUiText(u"恢复文件 %1 无法读取（%2），项目保持不变。\n恢复文件已保留为 %3。",
                     "The recovery file %1 could not be read (%2); the project stays as it "
                     "was.\nThe recovery file was kept as %3.")
                .arg(Native(strRecovery), strError,
                     Native(strAside.isEmpty() ? strRecovery : strAside)),
            KxMsgIcon::Warning);
        return;
    }
    CKxProject& project = *m_pProject;
    emit projectAboutToBeReplaced();
    if (bUntitled)
    {
        // In place of the open project, which is saved and stays as it is.
        m_lock.Unlock();
        project.SetPath(QString());
    }
    // Read as the project (its own file stays as it was until saved), and
    // marked changed, so the exit saves it (or asks where, for a new one).
    LoadProject(project, strRecovery, false);
    project.MarkChanged();
    Replaced();
}

void CProjectDocument::Replaced()
{
    emit projectReplaced();
    emit titleChanged();
}

bool CProjectDocument::SaveBeforeReplacing(QWidget* pParent)
{
    if (!KeepReadOnlyChanges(pParent))
        return false;
    const CKxProject& project = *m_pProject;
    if (project.GetPath().isEmpty() && project.IsModified() && !project.IsReadOnly())
    {
        // A file dialog out of the blue on New or Open would puzzle: say why
        // first. Cancelled, nothing is replaced and the work stays open as
        // it is; there is nothing to report.
        KxMessageBox(KxUiText(u"当前的新项目有尚未保存的更改。请先选择保存它的文件，"
                              u"然后再打开其他项目。",
                              "The new project has changes that were never saved. Choose a "
                              "file to save it in first; then the other project opens."),
                     KxMsgIcon::Information);
        return SaveAs(pParent);
    }
    const QString strReport = SaveAtExit(pParent, true);
    if (strReport.isEmpty())
        return true;
    KxMessageBox(strReport, KxMsgIcon::Error);
    return false;
}

bool CProjectDocument::New(QWidget* pParent)
{
    if (!SaveBeforeReplacing(pParent))
        return false;
    m_pAutosave->Discard();
    m_lock.Unlock();
    CKxProject& project = *m_pProject;
    project.SetReadOnly(false);
    project.SetPath(QString());
    emit projectAboutToBeReplaced();
    {
        // A fresh start: one new card, as on a first run.
        CKxProject::CHoldChanges hold(project);
        project.RemoveAllCards();
        project.AddCard(new CGsmCard(project.NewCardName()));
        project.SetProjectVer(0);
    }
    project.SetModified(false);
    Replaced();
    // A new project of an earlier session that was never saved: the user
    // asking for a new one is the moment to have it back.
    OfferUntitledRecovery(pParent);
    return true;
}

bool CProjectDocument::OpenWithDialog(QWidget* pParent)
{
    const QString strStart = QFileInfo(m_pProject->GetPath()).absolutePath();
    const QString strPath = AskForProjectFile(pParent, false, strStart);
    return !strPath.isEmpty() && Open(strPath, pParent);
}

bool CProjectDocument::Open(const QString& strPath, QWidget* pParent)
{
    const QString strAbsolute = AbsolutePath(strPath);
    const KxProjectFileKind kind = ExamineProjectFile(strAbsolute);
    if (kind == KxProjectFileKind::NotAFile || kind == KxProjectFileKind::NotAProject)
    {
        KxMessageBox(NotAProjectText(strAbsolute, kind), KxMsgIcon::Error);
        return false;
    }
    if (kind == KxProjectFileKind::Missing)
    {
        m_settings.m_lstRecentProjects.removeAll(strAbsolute);
        KxMessageBox(KxUiText(u"找不到项目文件 %1。", "The project file %1 does not exist.")
                         .arg(Native(strAbsolute)),
                     KxMsgIcon::Error);
        return false;
    }
    if (!SaveBeforeReplacing(pParent))
        return false;
    m_pAutosave->Discard();
    CKxProject& project = *m_pProject;
    const Lock lock = TakeLock(strAbsolute, false, pParent);
    if (lock == Lock::Refused)
        return false; // the project stays as it was, with its own lock
    project.SetReadOnly(lock == Lock::ReadOnly);
    QString strReport;
    emit projectAboutToBeReplaced();
    Load(strAbsolute, &strReport);
    AddRecent(strAbsolute);
    Replaced();
    if (!strReport.isEmpty())
        KxMessageBox(strReport, KxMsgIcon::Warning);
    OfferRecovery(pParent);
    return true;
}

bool CProjectDocument::Save(QWidget* pParent)
{
    CKxProject& project = *m_pProject;
    if (project.GetPath().isEmpty() || project.IsReadOnly())
        return SaveAs(pParent);
    return WriteTo(project.GetPath());
}

bool CProjectDocument::SaveAs(QWidget* pParent)
{
    CKxProject& project = *m_pProject;
    const QString strStart = project.GetPath().isEmpty() ? QDir::homePath() : project.GetPath();
    const QString strPath = AskForProjectFile(pParent, true, strStart);
    if (strPath.isEmpty())
        return false;
    // Whatever the name, the project's own one included when it is open
    // read-only: a file another program holds is not ours to write.
    QString strWhy;
    if (!HoldLock(strPath, &strWhy))
    {
        KxMessageBox(KxLinkString(KX_STR_SAVE_FAILED).arg(Native(strPath), strWhy),
                     KxMsgIcon::Error);
        return false;
    }
    m_strHolder.clear();
    m_pAutosave->Discard();
    project.SetReadOnly(false);
    project.SetPath(strPath);
    project.MarkChanged(); // the new file does not hold it yet
    const bool bSaved = WriteTo(strPath);
    AddRecent(strPath);
    emit titleChanged();
    return bSaved;
}

bool CProjectDocument::WriteTo(const QString& strPath)
{
    QString strError;
    if (!HoldLock(strPath, &strError) || !SaveProject(*m_pProject, strPath, &strError))
    {
        KxMessageBox(KxLinkString(KX_STR_SAVE_FAILED).arg(Native(strPath), strError),
                     KxMsgIcon::Error);
        return false;
    }
    m_pAutosave->Discard();
    return true;
}

QString CProjectDocument::SaveAtExit(QWidget* pParent, bool bInteractive)
{
    CKxProject& project = *m_pProject;
    if (project.IsReadOnly())
    {
        // Never written into the file another program holds. The user was
        // asked what to do with the changes (KeepReadOnlyChanges); with
        // nobody there to ask, they go where a new project's work goes.
        if (bInteractive || !project.IsModified())
            return QString();
    }
    else if (project.GetPath().isEmpty())
    {
        // A new project without a file: nothing to lose while it is unchanged.
        if (!project.IsModified())
            return QString();
        if (bInteractive && SaveAs(pParent))
            return QString();
    }
    else
    {
        QString strError;
        const bool bLocked = HoldLock(project.GetPath(), &strError);
        if (bLocked && SaveProject(project, project.GetPath(), &strError))
        {
            m_pAutosave->Discard();
            return QString();
        }
        // Opened without a lock and taken by another program since: with
        // no change there is nothing to keep, and the file is the other's.
        if (!bLocked && !project.IsModified())
            return QString();
        QString strText = KxLinkString(KX_STR_SAVE_FAILED).arg(Native(project.GetPath()), strError);
        m_pAutosave->WaitForWrites();
        QString strRecoveryError;
        const QString strRecovery = SaveRecovery(project, project.GetPath(), &strRecoveryError);
        if (!strRecovery.isEmpty())
            strText += u'\n' + KxLinkString(KX_STR_RECOVERY_SAVED).arg(Native(strRecovery));
        else
            strText += u'\n' + strRecoveryError;
        return strText;
    }
    // The new project's work still goes somewhere safe, where the next start
    // (or the next New) offers it back.
    m_pAutosave->WaitForWrites();
    QString strRecoveryError;
    const QString strRecovery = SaveRecovery(*m_pProject, QString(), &strRecoveryError);
    return strRecovery.isEmpty() ? strRecoveryError
                                 : KxLinkString(KX_STR_RECOVERY_SAVED).arg(Native(strRecovery));
}

QString CProjectDocument::GetTitle() const
{
    const CKxProject& project = *m_pProject;
    const QString strName = project.GetPath().isEmpty() ? KxLinkString(KX_STR_UNTITLED)
                                                        : QFileInfo(project.GetPath()).fileName();
    if (project.IsReadOnly())
        return strName + QStringLiteral(" (") + KxLinkString(KX_STR_READ_ONLY) + u')';
    return strName + QStringLiteral("[*]");
}

QString CProjectDocument::GetReadOnlyNote() const
{
    const CKxProject& project = *m_pProject;
    if (!project.IsReadOnly())
        return QString();
    const QString strHolder =
        m_strHolder.isEmpty() ? KxUiText(u"另一个程序", "another program") : m_strHolder;
    return KxUiText(u"只读：项目 %1 已被 %2 打开，这里的修改不会保存到它。"
                    u"要保留修改，请用“项目”菜单的“另存为…”保存为其他名字。",
                    "Read-only: the project %1 is open in %2, and changes made here are not "
                    "saved to it. To keep them, use Save As… in the Project menu and give "
                    "another name.")
        .arg(QFileInfo(project.GetPath()).fileName(), strHolder);
}

bool CProjectDocument::KeepReadOnlyChanges(QWidget* pParent)
{
    CKxProject& project = *m_pProject;
    if (!project.IsReadOnly() || !project.IsModified())
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("KX_GSM"),
                    KxUiText(u"项目 %1 是只读的，这里的修改不能保存到它。\n"
                             u"要把修改另存为其他名字，还是放弃修改？",
                             "The project %1 is read-only; the changes made here cannot be "
                             "saved to it.\nSave them under another name, or discard them?")
                        .arg(Native(project.GetPath())),
                    QMessageBox::NoButton, pParent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* pSaveAs = box.addButton(KxLinkString(KX_STR_SAVE_AS), QMessageBox::AcceptRole);
    QPushButton* pDiscard =
        box.addButton(KxUiText(u"放弃修改", "Discard changes"), QMessageBox::DestructiveRole);
    QPushButton* pCancel = box.addButton(QMessageBox::Cancel);
    // Enter keeps the work; Escape goes back to it.
    box.setDefaultButton(pSaveAs);
    box.setEscapeButton(pCancel);
    box.setAccessibleName(box.text());
    box.exec();
    if (box.clickedButton() == pDiscard)
        return true;
    return box.clickedButton() == pSaveAs && SaveAs(pParent);
}

void CProjectDocument::AddRecent(const QString& strPath)
{
    QStringList& recent = m_settings.m_lstRecentProjects;
    recent.removeAll(strPath);
    recent.prepend(strPath);
    while (recent.size() > CKxSettings::kMaxRecentProjects)
        recent.removeLast();
}

bool CProjectDocument::OpenCopy(const QString& strCopy, QWidget* pParent)
{
    QString strError;
    if (!IsReadableProject(strCopy, &strError))
    {
        KxMessageBox(KxUiText(u"副本 %1 无法读取（%2）。", "The copy %1 could not be read (%2).")
                         .arg(Native(strCopy), strError),
                     KxMsgIcon::Warning);
        return false;
    }
    if (!SaveBeforeReplacing(pParent))
        return false;
    m_pAutosave->Discard();
    // The new project's work will go to the untitled copy: one there now
    // (perhaps the very copy chosen) is kept aside first, not written over.
    QString strRead = strCopy;
    const QString strUntitled = RecoveryPathFor(QString());
    if (QFileInfo::exists(strUntitled))
    {
        const QString strAside = SetAside(strUntitled, QStringLiteral("kept"));
        if (QFileInfo(strCopy) == QFileInfo(strUntitled) && !strAside.isEmpty())
            strRead = strAside;
    }
    m_lock.Unlock();
    CKxProject& project = *m_pProject;
    project.SetReadOnly(false);
    project.SetPath(QString());
    emit projectAboutToBeReplaced();
    LoadProject(project, strRead, false);
    project.MarkChanged();
    Replaced();
    return true;
}

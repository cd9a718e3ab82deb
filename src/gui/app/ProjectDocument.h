#pragma once

#include "ProjectFile.h"
#include "ProjectLock.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CKxProject;
class CKxSettings;
class CProjectAutosave;
class QWidget;

// The open project as the user handles it, as a document: which file it is,
// opening another one, New, Save and Save As, the projects opened last, the
// recovery copy kept while it is edited (and offered back after a crash),
// and the lock that keeps a second program from writing the same file. The
// document owns the open project (CKxProject, which holds the cards) and
// hands it to the window that shows it; opening another project fills the
// same object anew. This class decides when and where the cards are read
// and written, and asks the user what only the user can decide.
class CProjectDocument : public QObject
{
    Q_OBJECT

public:
    // The settings are the run's: the document keeps the projects opened
    // last in them, and asks them for the saved language.
    explicit CProjectDocument(CKxSettings& settings, QObject* pParent = nullptr);
    ~CProjectDocument() override;

    // Opens the project at start: strRequested (named on the command line)
    // or else strDefault. A requested file that does not exist, a folder or
    // a file that is no project is told and left as it is, and the default
    // one opens instead. False when the user chose to quit rather than open
    // a project another program holds. *pReport collects what the user must
    // be told once the window is up.
    bool OpenAtStart(const QString& strRequested, const QString& strDefault, QString* pReport);
    // The language folders, for the one question OpenAtStart may ask (the
    // project is held by another program): it comes before the window has
    // switched the language on, so it switches the saved language on for the
    // question itself, and off again for the rest of the start.
    void SetStartLanguageDirs(const QStringList& dirs) { m_startLanguageDirs = dirs; }
    // The same report worded anew in the language now active: at start the
    // project is read before the user's language is switched on, and the
    // box is shown once it is.
    QString StartReport() const;

    // The project menu. Each saves the current project first, as the exit
    // would, then replaces it; false when nothing was replaced.
    bool New(QWidget* pParent);
    bool OpenWithDialog(QWidget* pParent);
    bool Open(const QString& strPath, QWidget* pParent);
    // A recovery copy or a copy kept aside, opened as a new project without
    // a file (marked changed, so it is saved somewhere of the user's
    // choosing); the copy stays as it is. False when nothing was replaced.
    bool OpenCopy(const QString& strCopy, QWidget* pParent);
    bool Save(QWidget* pParent);
    bool SaveAs(QWidget* pParent);

    // The exit's save: without a question for a project with a file (a new
    // one without a file asks for one when bInteractive). A save that fails,
    // or finds the project held by another program, writes the recovery file
    // instead; so do the changes of a read-only project when nobody is there
    // to ask (!bInteractive). The result is what to tell the user, empty when
    // all went well.
    QString SaveAtExit(QWidget* pParent, bool bInteractive);

    // Offers back a recovery copy newer than the project (a crash, a power
    // cut, a save that failed at exit), in a question whose default answer
    // restores it; declined, the copy is kept aside, never deleted.
    // The copy is read first: one that cannot be read is told, kept aside,
    // and the project stays as it was.
    void OfferRecovery(QWidget* pParent);
    // Offers back the recovery copy of a new project that was never saved
    // (an earlier session ended or crashed with it), in place of an
    // unchanged project: at start and when New is chosen. Declined, it is
    // kept aside and not offered again.
    void OfferUntitledRecovery(QWidget* pParent);

    // "name[*]" or "name (read-only)" for the window title; "[*]" is where
    // the window shows that the project changed.
    QString GetTitle() const;
    // What the window says while the project is read-only: who holds it and
    // how to keep the changes made here; empty otherwise.
    QString GetReadOnlyNote() const;
    // Before the window closes or the project is replaced: a read-only
    // project with changes asks whether to save them under another name,
    // drop them or go back. False to go back (the changes stay).
    bool KeepReadOnlyChanges(QWidget* pParent);

    CProjectAutosave& GetAutosave() { return *m_pAutosave; }
    // The open project, for as long as the document lives.
    CKxProject& GetProject() const { return *m_pProject; }
    const CProjectLock& GetLock() const { return m_lock; }
    // The projects opened last, newest first.
    const QStringList& GetRecentProjects() const;

signals:
    // The open project's cards are about to be freed (another project takes
    // their place): whatever holds a pointer into them lets go now.
    void projectAboutToBeReplaced();
    // Another project took the place of the open one: everything that shows
    // it starts afresh.
    void projectReplaced();
    void titleChanged();

private:
    enum class Lock
    {
        Ok,
        ReadOnly,
        Refused
    };
    // Locks the file, asking what to do when another program holds it. A
    // folder that takes no lock file (yet) opens without one: every write
    // takes it first (HoldLock). Refused leaves the lock held as it was.
    Lock TakeLock(const QString& strPath, bool bAtStart, QWidget* pParent);
    // Holds the lock of strPath before a write onto it; false, with why in
    // *pWhy, when another program holds it or no lock can be made there.
    bool HoldLock(const QString& strPath, QString* pWhy);
    // Reads the file into the project; *pReport says what the user must know.
    void Load(const QString& strPath, QString* pReport);
    // Asks whether to restore a recovery copy and does so; bUntitled: the
    // copy is of a project without a file, which takes the open one's
    // place.
    void OfferCopy(const QString& strRecovery, const QString& strQuestion, bool bUntitled,
                   QWidget* pParent);
    bool SaveBeforeReplacing(QWidget* pParent);
    bool WriteTo(const QString& strPath);
    void AddRecent(const QString& strPath);
    void Replaced();
    // A line of the start's report, kept to be worded again (StartReport).
    void TellAtStart(QString* pReport, std::function<QString()> fnLine);

    CKxSettings& m_settings;
    CProjectLock m_lock;
    QString m_strHolder; // who holds the project opened read-only
    QStringList m_startLanguageDirs;
    std::unique_ptr<CKxProject> m_pProject; // before what watches it
    std::unique_ptr<CProjectAutosave> m_pAutosave;
    // The user was told that the recovery copy cannot be written; told
    // again only after it could be written once more.
    bool m_bRecoveryFailureTold = false;
    // What the start had to report, kept for wording it later.
    // What the start had to tell, made again in the language then on.
    QList<std::function<QString()>> m_lstStartLines;
    QString m_strUnreadablePath;
    KxProjectLoad m_unreadable;
};

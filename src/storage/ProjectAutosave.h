#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

class CKxProject;

// Keeps a copy of the open project in its recovery file while it is edited,
// so a crash or a power cut loses at most the last two seconds. The first
// change starts the clock and later changes ride along, so every change is
// on disk within the delay even while the user keeps typing. Only a copy of
// the cards is made on the caller's thread (the model is not shared between
// threads); the document is made from the copy and written on a thread of
// its own, so the window never waits on the disk. Never writes over the
// project file itself.
class CProjectAutosave : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultDelayMs = 2000;

    explicit CProjectAutosave(CKxProject& project, QObject* pParent = nullptr);
    ~CProjectAutosave() override; // waits for a write under way

    void SetDelay(int nMs) { m_timer.setInterval(nMs); }
    bool IsPending() const { return m_timer.isActive(); }

    // Writes the recovery file now (what the timer does; a project without a
    // file goes to the untitled one); false when there is nothing to write
    // (read-only, unchanged).
    bool SaveNow();
    // Blocks until every write handed to the writing thread is done.
    void WaitForWrites();

    // The project was saved or closed normally: stop, and remove its recovery
    // file once no write is under way.
    void Discard();

signals:
    void written(const QString& strRecoveryPath);
    void failed(const QString& strRecoveryPath, const QString& strReason);

private:
    void OnChanged();

    CKxProject& m_project;
    QTimer m_timer;
    QThreadPool m_writer; // one thread: writes land in the order they were made
};

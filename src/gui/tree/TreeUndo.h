#pragma once

#include <QObject>

class CKxProject;
class QUndoCommand;
class QUndoStack;

// The undo history of the project tree's edits. It belongs to the project
// rather than to the tree panel: a language switch makes the panel anew, and
// the history must outlive it. The project owns it as a child object (the
// project itself knows nothing of undo, which needs the GUI module). Its
// steps point at the project's cards and messages, so when every card is
// destroyed (another project is loaded) the history is cleared with them.
class CTreeUndo : public QObject
{
    Q_OBJECT

public:
    // The history of project, made on first use.
    static CTreeUndo& Of(CKxProject& project);

    CKxProject& GetProject() const { return m_project; }

    QUndoStack* GetStack() const { return m_pStack; }

    // Carries out a step and keeps it for undo.
    void Push(QUndoCommand* pCommand);
    // Forgets every step, freeing what the undone or removed ones still hold.
    void Clear();
    // Names every step in the active language.
    void Retranslate();

    // A step has just changed the project (done, undone or redone).
    void Applied(const void* pSelect);

signals:
    // The tree shows the project again as it now is and selects pSelect (a
    // card or a message).
    void applied(const void* pSelect);

private:
    explicit CTreeUndo(CKxProject& project);

    CKxProject& m_project;
    QUndoStack* m_pStack;
};

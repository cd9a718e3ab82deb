/*
 * Keeps one undo stack for each project as the project's child, found again by Of. It passes
 * pushed steps to the stack, empties it when the project reports its cards cleared, and turns each
 * step's Applied call into the applied signal.
 */
#include "TreeUndo.h"

#include "KxProject.h"
#include "TreeCommands.h"

#include <QUndoStack>

CTreeUndo& CTreeUndo::Of(CKxProject& project)
{
    // Owned by the project, so the steps (and the cards and messages they
    // hold) go with it.
    if (auto* pUndo = project.findChild<CTreeUndo*>(QString(), Qt::FindDirectChildrenOnly))
        return *pUndo;
    return *new CTreeUndo(project);
}

CTreeUndo::CTreeUndo(CKxProject& project)
    : QObject(&project), m_project(project), m_pStack(new QUndoStack(this))
{
    connect(&m_project, &CKxProject::cardsCleared, this, &CTreeUndo::Clear);
}

void CTreeUndo::Push(QUndoCommand* pCommand)
{
    m_pStack->push(pCommand);
}

void CTreeUndo::Clear()
{
    m_pStack->clear();
}

void CTreeUndo::Retranslate()
{
    // Only steps derived from CTreeStep carry a text id; other commands keep their text.
    for (int i = 0; i < m_pStack->count(); ++i)
        if (auto* pStep = dynamic_cast<CTreeStep*>(const_cast<QUndoCommand*>(m_pStack->command(i))))
            pStep->Retranslate();
}

void CTreeUndo::Applied(const void* pSelect)
{
    emit applied(pSelect);
}

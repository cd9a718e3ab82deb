#include "TreeUndo.h"

#include "ObjectData/KxProject.h"
#include "TreeCommands.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUndoStack>

CTreeUndo& CTreeUndo::Instance()
{
    // Owned by the application, so the steps (and the cards and messages
    // they hold) are freed while Qt is still there, not at static
    // destruction.
    static QPointer<CTreeUndo> s_pUndo;
    if (!s_pUndo)
        s_pUndo = new CTreeUndo(QCoreApplication::instance());
    return *s_pUndo;
}

CTreeUndo::CTreeUndo(QObject* pParent) : QObject(pParent), m_pStack(new QUndoStack(this))
{
    connect(&CKxProject::Instance(), &CKxProject::cardsCleared, this, &CTreeUndo::Clear);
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
    for (int i = 0; i < m_pStack->count(); ++i)
        if (auto* pStep = dynamic_cast<CTreeStep*>(const_cast<QUndoCommand*>(m_pStack->command(i))))
            pStep->Retranslate();
}

void CTreeUndo::Applied(const void* pSelect)
{
    emit applied(pSelect);
}

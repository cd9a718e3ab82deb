/*
 * Keeps the one open project's path, its modified flag and its change count. Every model edit
 * reaches MarkChanged through KxModelTouched, which bumps the generation, marks the project
 * modified and signals, unless a CHoldChanges object is alive. The setters signal only on a real
 * change.
 */
#include "ObjectData/KxProject.h"

#include "ObjectData/Global.h"

CKxProject& CKxProject::Instance()
{
    // Made on first use, so g_cardList can be bound to it during start-up.
    static CKxProject* s_pProject = new CKxProject;
    return *s_pProject;
}

void CKxProject::SetPath(const QString& strPath)
{
    if (m_strPath == strPath)
        return;
    m_strPath = strPath;
    emit pathChanged(m_strPath);
}

void CKxProject::SetModified(bool bModified)
{
    if (m_bModified == bModified)
        return;
    m_bModified = bModified;
    emit modifiedChanged(m_bModified);
}

void CKxProject::SetReadOnly(bool bReadOnly)
{
    m_bReadOnly = bReadOnly;
}

void CKxProject::MarkChanged()
{
    // Changes made while held are dropped, not replayed when the hold ends.
    if (m_nHeld > 0)
        return;
    ++m_nGeneration;
    SetModified(true);
    emit changed();
}

CKxProject::CHoldChanges::CHoldChanges()
{
    ++Instance().m_nHeld;
}

CKxProject::CHoldChanges::~CHoldChanges()
{
    --Instance().m_nHeld;
}

void KxModelTouched()
{
    CKxProject::Instance().MarkChanged();
}

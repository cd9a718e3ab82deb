/*
 * Presents one row of a tick tree to assistive tools, or the tree's header when made with a null
 * item. It has no children of its own and gives the tree's interface as its parent. Each call
 * finds the row again from the model index taken at construction, so text, bounds and state come
 * from the live item. A row that Item() cannot find reports empty text and the invalid state. Rows
 * also expose an action interface whose Toggle flips the tick box and whose SetFocus makes the row
 * current.
 */
#include "TickTreeItemAccessible.h"

#include "TickTreeAccessible.h"

#include <QHeaderView>
#include <QTreeWidget>

CTickTreeItemAccessible::CTickTreeItemAccessible(QTreeWidget* pTree, QTreeWidgetItem* pItem)
    : m_pTree(pTree), m_index(pItem ? pTree->indexFromItem(pItem) : QModelIndex()),
      m_bHeader(pItem == nullptr)
{
}

QTreeWidgetItem* CTickTreeItemAccessible::Item() const
{
    if (!m_pTree || !m_index.isValid())
        return nullptr;
    return m_pTree->itemFromIndex(m_index);
}

bool CTickTreeItemAccessible::isValid() const
{
    // The header stays valid without an index; CTickTreeAccessible::RowInterface checks this,
    // together with Item(), before it reuses a kept interface.
    return m_pTree && (m_bHeader || m_index.isValid());
}

QObject* CTickTreeItemAccessible::object() const
{
    // Returning null is how CTickTreeAccessible::indexOfChild tells a row or the header apart from
    // the editor widget.
    return nullptr;
}

QWindow* CTickTreeItemAccessible::window() const
{
    return m_pTree ? m_pTree->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CTickTreeItemAccessible::parent() const
{
    return m_pTree ? QAccessible::queryAccessibleInterface(m_pTree) : nullptr;
}

QAccessibleInterface* CTickTreeItemAccessible::child(int) const
{
    return nullptr;
}

int CTickTreeItemAccessible::childCount() const
{
    return 0;
}

int CTickTreeItemAccessible::indexOfChild(const QAccessibleInterface*) const
{
    return -1;
}

QAccessibleInterface* CTickTreeItemAccessible::childAt(int, int) const
{
    return nullptr;
}

QString CTickTreeItemAccessible::text(QAccessible::Text t) const
{
    if (m_bHeader)
        return t == QAccessible::Name && m_pTree ? m_pTree->headerItem()->text(0) : QString();
    const QTreeWidgetItem* pItem = Item();
    if (!pItem)
        return QString();
    switch (t)
    {
    case QAccessible::Name:
        return pItem->text(0);
    case QAccessible::Description:
        return pItem->toolTip(0);
    default:
        return QString();
    }
}

void CTickTreeItemAccessible::setText(QAccessible::Text, const QString&)
{
    // Renaming goes through the editor, which is an undo step of its own.
}

QRect CTickTreeItemAccessible::rect() const
{
    QTreeWidgetItem* pItem = Item();
    if (!pItem)
        return QRect();
    const QRect rc = m_pTree->visualItemRect(pItem);
    // visualItemRect is in viewport coordinates; only the top left corner is mapped to global, and
    // the size is kept.
    return QRect(m_pTree->viewport()->mapToGlobal(rc.topLeft()), rc.size());
}

QAccessible::Role CTickTreeItemAccessible::role() const
{
    return m_bHeader ? QAccessible::ColumnHeader : QAccessible::TreeItem;
}

QAccessible::State CTickTreeItemAccessible::state() const
{
    QAccessible::State st;
    if (m_bHeader)
    {
        // The header reports only its visibility, and is invisible while the tree hides it.
        st.invisible = m_pTree && m_pTree->isHeaderHidden();
        return st;
    }
    const QTreeWidgetItem* pItem = Item();
    if (!pItem)
    {
        st.invalid = true;
        return st;
    }
    st.focusable = true;
    st.selectable = true;
    st.selected = pItem->isSelected();
    st.focused = m_pTree->hasFocus() && m_pTree->currentItem() == pItem;
    st.active = m_pTree->currentItem() == pItem;
    st.disabled = !(pItem->flags() & Qt::ItemIsEnabled);
    if (pItem->flags() & Qt::ItemIsUserCheckable)
    {
        st.checkable = true;
        // A partially checked box sets checkStateMixed instead of checked.
        st.checked = pItem->checkState(0) == Qt::Checked;
        st.checkStateMixed = pItem->checkState(0) == Qt::PartiallyChecked;
    }
    if (pItem->childCount() > 0)
    {
        st.expandable = true;
        st.expanded = pItem->isExpanded();
        st.collapsed = !pItem->isExpanded();
    }
    st.editable = pItem->flags() & Qt::ItemIsEditable;
    const QRect rc = m_pTree->visualItemRect(pItem);
    // Offscreen also covers a row scrolled out of the viewport while the tree itself is shown.
    st.offscreen = !m_pTree->isVisible() || !m_pTree->viewport()->rect().intersects(rc);
    st.invisible = !m_pTree->isVisible();
    return st;
}

void* CTickTreeItemAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The header offers no actions; for a row, the cast returns this object as its action
    // interface.
    if (t == QAccessible::ActionInterface && !m_bHeader)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList CTickTreeItemAccessible::actionNames() const
{
    QStringList names;
    const QTreeWidgetItem* pItem = Item();
    if (!pItem)
        return names;
    // Toggle is listed only for checkable rows, and SetFocus for every row that is found.
    if (pItem->flags() & Qt::ItemIsUserCheckable)
        names << toggleAction();
    names << setFocusAction();
    return names;
}

void CTickTreeItemAccessible::doAction(const QString& strAction)
{
    QTreeWidgetItem* pItem = Item();
    // Rows that are disabled or can no longer be found ignore every action.
    if (!pItem || !(pItem->flags() & Qt::ItemIsEnabled))
        return;
    // Any state but Checked becomes Checked, so a partially checked box gets ticked; Checked
    // becomes Unchecked.
    if (strAction == toggleAction() && (pItem->flags() & Qt::ItemIsUserCheckable))
    {
        // As Space on the row: the tree reports the change like any other.
        pItem->setCheckState(0, pItem->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    else if (strAction == setFocusAction())
    {
        // Focus is given before the row is made current, so the change of current item happens in
        // a tree that already has focus.
        m_pTree->setFocus(Qt::OtherFocusReason);
        m_pTree->setCurrentItem(pItem);
    }
}

QStringList CTickTreeItemAccessible::keyBindingsForAction(const QString& strAction) const
{
    // Space is reported for Toggle only, the key that ticks a row's box in the tree itself.
    if (strAction == toggleAction())
        return QStringList(QStringLiteral("Space"));
    return QStringList();
}

/*
 * Gives a QTreeWidget marked by SetWanted an accessible interface of its own, through a factory
 * that Qt asks for each object. That interface lists a header child at index 0, then the shown
 * rows from the top, then the rename editor when one is open. Indexes are worked out again from
 * the tree on every call, not cached. Row interfaces are CTickTreeItemAccessible objects
 * registered with Qt and remembered by id per item, so repeated queries return the same object
 * until the row behind it changes. SetWanted also hooks itemChanged, so a tick change is announced
 * with the row's child index.
 */
#include "TickTreeAccessible.h"

#include "TickTreeItemAccessible.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace
{
// Dynamic property that SetWanted sets to true; the factory only takes trees that carry it, so an
// unmarked tree keeps Qt's own interface.
const char kWantedProperty[] = "kxTickTreeAccessible";

QAccessibleInterface* Factory(const QString& strClass, QObject* pObject)
{
    auto* pTree = qobject_cast<QTreeWidget*>(pObject);
    // Returning null for any other class or for an unmarked tree lets Qt fall back to its default
    // interface.
    if (strClass == QLatin1String("QTreeWidget") && pTree &&
        pTree->property(kWantedProperty).toBool())
        return new CTickTreeAccessible(pTree);
    return nullptr;
}

} // namespace

CTickTreeAccessible::CTickTreeAccessible(QTreeWidget* pTree)
    : QAccessibleWidget(pTree, QAccessible::Tree)
{
}

CTickTreeAccessible::~CTickTreeAccessible()
{
    // Made here, registered with Qt: gone with the tree.
    for (QAccessible::Id id : std::as_const(m_rowIds))
        if (QAccessible::accessibleInterface(id))
            QAccessible::deleteAccessibleInterface(id);
    if (m_headerId && QAccessible::accessibleInterface(m_headerId))
        QAccessible::deleteAccessibleInterface(m_headerId);
}

void CTickTreeAccessible::Install()
{
    // The static flag keeps the factory from being installed a second time when several trees are
    // marked.
    static bool bInstalled = false;
    if (!bInstalled)
        QAccessible::installFactory(Factory);
    bInstalled = true;
}

void CTickTreeAccessible::SetWanted(QTreeWidget* pTree)
{
    Install();
    pTree->setProperty(kWantedProperty, true);
    // With the bus on, Qt made the tree's interface as the tree was made,
    // before it could be marked; that one goes, ours is made when next asked.
    QAccessibleInterface* pOld = QAccessible::queryAccessibleInterface(pTree);
    // Only a foreign interface is dropped; if ours already exists it is kept as is, so marking the
    // same tree again changes nothing.
    if (pOld && !dynamic_cast<CTickTreeAccessible*>(pOld))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(pOld));
    // A box ticked by any means (Space, a click, undo) is told, so a screen
    // reader says the new state of the row it is on.
    QObject::connect(pTree, &QTreeWidget::itemChanged, pTree,
                     [pTree](QTreeWidgetItem* pItem)
                     {
                         if (!QAccessible::isActive())
                             return;
                         auto* pIface = dynamic_cast<CTickTreeAccessible*>(
                             QAccessible::queryAccessibleInterface(pTree));
                         const int nIndex = pIface ? pIface->IndexOfItem(pItem) : -1;
                         // A row that is hidden or inside a collapsed item has no child index, and
                         // neither does a tree whose interface is not ours yet; in those cases
                         // nothing is sent.
                         if (nIndex < 0)
                             return;
                         // Only the checked flag is marked as changed; the reader then asks the
                         // row's state for the new value.
                         QAccessible::State changed;
                         changed.checked = true;
                         QAccessibleStateChangeEvent event(pTree, changed);
                         event.setChild(nIndex);
                         QAccessible::updateAccessibility(&event);
                     });
}

QTreeWidget* CTickTreeAccessible::Tree() const
{
    return static_cast<QTreeWidget*>(widget());
}

QList<QTreeWidgetItem*> CTickTreeAccessible::ShownItems() const
{
    QList<QTreeWidgetItem*> items;
    const QTreeWidget* pTree = Tree();
    // itemBelow walks in display order, so the children of a collapsed item are not visited;
    // hidden items are skipped as well.
    for (QTreeWidgetItem* pItem = pTree->topLevelItem(0); pItem; pItem = pTree->itemBelow(pItem))
        if (!pItem->isHidden())
            items.append(pItem);
    return items;
}

QWidget* CTickTreeAccessible::OpenEditor() const
{
    // The rename box the tree opens over a row.
    const QList<QLineEdit*> editors = Tree()->viewport()->findChildren<QLineEdit*>();
    // The first visible line edit inside the viewport is taken to be the rename editor.
    for (QLineEdit* pEdit : editors)
        if (pEdit->isVisible())
            return pEdit;
    return nullptr;
}

QAccessibleInterface* CTickTreeAccessible::RowInterface(QTreeWidgetItem* pItem) const
{
    // operator[] inserts a zero id for an item seen for the first time, and the reference lets the
    // new id be written back below; the header uses the separate m_headerId.
    QAccessible::Id& id = pItem ? m_rowIds[pItem] : m_headerId;
    if (id)
    {
        // A row deleted and another made at its address: the old interface
        // is stale.
        auto* pRow = static_cast<CTickTreeItemAccessible*>(QAccessible::accessibleInterface(id));
        if (pRow && pRow->isValid() && pRow->Item() == pItem)
            return pRow;
        QAccessible::deleteAccessibleInterface(id);
    }
    auto* pRow = new CTickTreeItemAccessible(Tree(), pItem);
    // Registering hands the object to Qt's registry; the destructor later removes it by this id.
    id = QAccessible::registerAccessibleInterface(pRow);
    return pRow;
}

int CTickTreeAccessible::IndexOfItem(const QTreeWidgetItem* pItem) const
{
    const int nRow = ShownItems().indexOf(const_cast<QTreeWidgetItem*>(pItem));
    // Shifted by one for the header: the third shown row (list index 2) is child 3, and a row not
    // found stays -1.
    return nRow < 0 ? -1 : nRow + 1;
}

int CTickTreeAccessible::childCount() const
{
    // Header plus rows plus editor: 4 shown rows with the rename box open give 6 children, the
    // editor being child 5.
    return 1 + int(ShownItems().size()) + (OpenEditor() ? 1 : 0);
}

QAccessibleInterface* CTickTreeAccessible::child(int nIndex) const
{
    if (nIndex == 0)
        return RowInterface(nullptr);
    const QList<QTreeWidgetItem*> items = ShownItems();
    if (nIndex >= 1 && nIndex <= items.size())
        return RowInterface(items.at(nIndex - 1));
    if (nIndex == items.size() + 1)
        if (QWidget* pEditor = OpenEditor())
            return QAccessible::queryAccessibleInterface(pEditor);
    return nullptr;
}

int CTickTreeAccessible::indexOfChild(const QAccessibleInterface* pChild) const
{
    if (!pChild)
        return -1;
    // Row and header interfaces return no object, so one that has an object can only be the editor
    // here; any other widget is not counted as a child.
    if (pChild->object())
    {
        QWidget* pEditor = OpenEditor();
        return pEditor && pChild->object() == pEditor ? int(ShownItems().size()) + 1 : -1;
    }
    if (pChild->role() == QAccessible::ColumnHeader)
        return 0;
    // Anything else that reaches this point is taken to be one of this tree's row interfaces.
    const auto* pRow = static_cast<const CTickTreeItemAccessible*>(pChild);
    return pRow->Item() ? IndexOfItem(pRow->Item()) : -1;
}

QAccessibleInterface* CTickTreeAccessible::focusChild() const
{
    QTreeWidget* pTree = Tree();
    // A focused editor wins over the current row, because the row under it stays current while it
    // is being renamed.
    if (QWidget* pEditor = OpenEditor())
        if (pEditor->hasFocus())
            return QAccessible::queryAccessibleInterface(pEditor);
    if (pTree->hasFocus() && pTree->currentItem())
        return RowInterface(pTree->currentItem());
    return nullptr;
}

QAccessibleInterface* CTickTreeAccessible::childAt(int x, int y) const
{
    QTreeWidget* pTree = Tree();
    // x and y are global screen coordinates, while itemAt and the editor's geometry work in
    // viewport coordinates.
    const QPoint pt = pTree->viewport()->mapFromGlobal(QPoint(x, y));
    // The editor is tested first because it lies over the row that is being renamed.
    if (QWidget* pEditor = OpenEditor())
        if (pEditor->geometry().contains(pt))
            return QAccessible::queryAccessibleInterface(pEditor);
    QTreeWidgetItem* pItem = pTree->itemAt(pt);
    return pItem ? RowInterface(pItem) : nullptr;
}

#pragma once

#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

class QTreeWidget;
class QTreeWidgetItem;

// One row of a tree with tick boxes on the accessibility bus (see
// CTickTreeAccessible), or the tree's hidden header when made without an
// item. Toggle ticks or clears the row's box, as Space does; SetFocus makes
// it the current row. It keeps the row by its model index, so a row removed
// from the tree leaves an interface that reports itself invalid.
class CTickTreeItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    CTickTreeItemAccessible(QTreeWidget* pTree, QTreeWidgetItem* pItem);

    // The row shown, or null for the header or a row gone.
    QTreeWidgetItem* Item() const;

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int nIndex) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* pChild) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& strText) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    QStringList actionNames() const override;
    void doAction(const QString& strAction) override;
    QStringList keyBindingsForAction(const QString& strAction) const override;

private:
    QPointer<QTreeWidget> m_pTree;
    QPersistentModelIndex m_index;
    bool m_bHeader;
};

#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QTreeWidget;
class QTreeWidgetItem;

// What a screen reader sees of a tree whose rows carry tick boxes. Qt's own
// view gives each row a Toggle action that selects the row, so through the
// accessibility bus a box could not be ticked, and the in-place editor was
// out of reach. Here the rows are listed as Qt lists them (a hidden header
// first, then every shown row from the top, so Qt's focus and selection
// events name the right row), each row's Toggle ticks its box, and an open
// editor follows the rows. Install() puts it on every tree that asks for it
// with SetWanted().
class CTickTreeAccessible : public QAccessibleWidget
{
public:
    explicit CTickTreeAccessible(QTreeWidget* pTree);
    ~CTickTreeAccessible() override;

    // Registers the factory once, before the first tree that wants it is
    // made.
    static void Install();
    // Marks a tree to be shown as this class shows it.
    static void SetWanted(QTreeWidget* pTree);

    QTreeWidget* Tree() const;
    // The row's place among the children (the header is 0), -1 if hidden.
    int IndexOfItem(const QTreeWidgetItem* pItem) const;

    int childCount() const override;
    QAccessibleInterface* child(int nIndex) const override;
    int indexOfChild(const QAccessibleInterface* pChild) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    // The shown rows from the top, as the view counts them.
    QList<QTreeWidgetItem*> ShownItems() const;
    QWidget* OpenEditor() const;
    // The row's interface (the header's for null), made once and kept by
    // Qt's registry, so a screen reader that holds one meets it again.
    QAccessibleInterface* RowInterface(QTreeWidgetItem* pItem) const;

    mutable QHash<const QTreeWidgetItem*, QAccessible::Id> m_rowIds;
    mutable QAccessible::Id m_headerId = 0;
};

#pragma once

#include <QStyledItemDelegate>

// Draws the project tree's rows as usual, all of one height: a row of
// Chinese text would otherwise stand taller than a row of Latin letters (the
// Chinese glyphs come from a taller fallback font), and the tree would look
// uneven. Every row is as tall as one that holds both scripts. The box that
// renames a card in place is named for a screen reader.
class CTreeRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};

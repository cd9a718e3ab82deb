/*
 * Gives rows drawn by this delegate one height and names the in-place rename editor for screen
 * readers. sizeHint keeps the base class's width but takes its height from the style's measure of
 * the row's options with a fixed sample text, so the row's own text no longer changes the height.
 */
#include "TreeRowDelegate.h"

#include "DialogTexts.h"

#include <QApplication>
#include <QStyle>

QSize CTreeRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The row's own decorations (its tick box) with a text of both scripts.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text = QStringLiteral("Ag\u56fd\u5b57");
    const QWidget* pWidget = opt.widget;
    // A row with no widget in its options is measured by the application style.
    const QStyle* pStyle = pWidget ? pWidget->style() : QApplication::style();
    size.setHeight(
        pStyle->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), pWidget).height());
    return size;
}

QWidget* CTreeRowDelegate::createEditor(QWidget* pParent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* pEditor = QStyledItemDelegate::createEditor(pParent, option, index);
    if (pEditor)
        pEditor->setAccessibleName(KxUiText(u"控制卡名称", "Card name"));
    return pEditor;
}

/*
 * Wires each combo box's popup selection so that a row selected while the popup is hidden becomes
 * the box's entry and is reported through activated and textActivated. The filter attaches boxes
 * as they are polished and lets every event through.
 */
#include "ComboBusChoice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QVariant>

namespace
{
const char kAttachedProperty[] = "kxBusChoice";
} // namespace

void CComboBusChoice::Attach(QComboBox* pCombo)
{
    // The property is set before the view is checked, so a box with no selection model is skipped
    // once and not tried again.
    if (!pCombo || pCombo->property(kAttachedProperty).toBool())
        return;
    pCombo->setProperty(kAttachedProperty, true);
    QAbstractItemView* pView = pCombo->view();
    QItemSelectionModel* pSelection = pView ? pView->selectionModel() : nullptr;
    if (!pSelection)
        return;
    QObject::connect(pSelection, &QItemSelectionModel::selectionChanged, pCombo,
                     [pCombo, pView](const QItemSelection& selected)
                     {
                         // Open, the popup is the user's own to move in; the
                         // box takes the entry when they pick it.
                         if (pView->isVisible() || selected.indexes().isEmpty())
                             return;
                         const QModelIndex index = selected.indexes().constFirst();
                         // Skips rows under another root, the current entry and disabled rows, so
                         // selecting the current entry again reports nothing.
                         if (index.parent() != pCombo->rootModelIndex() ||
                             index.row() == pCombo->currentIndex() ||
                             !(index.flags() & Qt::ItemIsEnabled))
                             return;
                         pCombo->setCurrentIndex(index.row());
                         emit pCombo->activated(index.row());
                         emit pCombo->textActivated(pCombo->currentText());
                     });
}

bool CComboBusChoice::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Polish)
        if (auto* pCombo = qobject_cast<QComboBox*>(pWatched))
            Attach(pCombo);
    return false;
}

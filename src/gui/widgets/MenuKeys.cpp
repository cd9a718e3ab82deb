#include "MenuKeys.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

void KxHighlightFirstEntry(QMenu* pMenu)
{
    const QList<QAction*> actions = pMenu->actions();
    for (QAction* pAction : actions)
        if (pAction->isEnabled() && pAction->isVisible() && !pAction->isSeparator())
        {
            pMenu->setActiveAction(pAction);
            return;
        }
}

void KxExecMenuUnder(QMenu* pMenu, const QWidget* pButton, bool bFromMouse)
{
    // Once the menu is up: before, it has not laid out its entries.
    if (!bFromMouse)
        QTimer::singleShot(0, pMenu, [pMenu]() { KxHighlightFirstEntry(pMenu); });
    pMenu->exec(pButton->mapToGlobal(QPoint(0, pButton->height())));
}

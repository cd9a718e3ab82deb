#include "WindowPlacer.h"

#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QVariant>
#include <QWidget>

namespace
{
const char kPlacedProperty[] = "kxPlaced";
} // namespace

void CWindowPlacer::CentreOver(QWidget* pWindow, const QWidget* pOwner)
{
    const QWidget* pOwnerWindow = pOwner ? pOwner->window() : nullptr;
    if (!pWindow || !pOwnerWindow || !pOwnerWindow->isVisible())
        return;
    const QRect rcOwner = pOwnerWindow->frameGeometry();
    QRect rc = pWindow->frameGeometry();
    rc.moveCenter(rcOwner.center());
    // Whole on the owner's screen, its title bar first.
    if (const QScreen* pScreen = pOwnerWindow->screen())
    {
        const QRect rcScreen = pScreen->availableGeometry();
        rc.moveRight(qMin(rc.right(), rcScreen.right()));
        rc.moveBottom(qMin(rc.bottom(), rcScreen.bottom()));
        rc.moveLeft(qMax(rc.left(), rcScreen.left()));
        rc.moveTop(qMax(rc.top(), rcScreen.top()));
    }
    pWindow->move(rc.topLeft());
}

bool CWindowPlacer::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    const QEvent::Type eType = pEvent->type();
    if ((eType != QEvent::Show && eType != QEvent::Paint) || !pWatched->isWidgetType())
        return false;
    auto* pWidget = static_cast<QWidget*>(pWatched);
    if (!pWidget->isWindow() || !qobject_cast<QDialog*>(pWidget) || !pWidget->parentWidget())
        return false;
    if (eType == QEvent::Show)
    {
        if (pWidget->property(kPlacedProperty).isValid())
            return false;
        // Placed now with the size it has; a dialog may still size itself
        // as it shows (a message box to its text, a progress dialog to its
        // label), so once more at its first paint, when its size is settled.
        pWidget->setProperty(kPlacedProperty, false);
        CentreOver(pWidget, pWidget->parentWidget());
        return false;
    }
    if (pWidget->property(kPlacedProperty) == QVariant(false))
    {
        pWidget->setProperty(kPlacedProperty, true);
        CentreOver(pWidget, pWidget->parentWidget());
    }
    return false;
}

#pragma once

#include <QObject>

class QWidget;

// Opens every box and dialog of the program centred over the window it
// belongs to. Qt leaves the placing of a new dialog to the window manager on
// some desktops, and without one (or when it ignores the hint) a message box
// or a progress dialog opened at the screen's top-left corner, far from the
// window the user was looking at. Installed once on the application; each
// window is placed the first time it is shown, so a window the user moved
// (the preview, shown again with F5) stays where they put it.
class CWindowPlacer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Centres pWindow over pOwner's window, kept on pOwner's screen.
    static void CentreOver(QWidget* pWindow, const QWidget* pOwner);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};

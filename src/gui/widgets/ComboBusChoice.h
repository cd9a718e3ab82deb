#pragma once

#include <QObject>

class QComboBox;

// Lets a screen reader choose an entry of a closed drop-down list. The bus
// shows the entries as the rows of the list's (hidden) popup, each with a
// Toggle action, but Qt 6.4 only selects that row: the box kept its entry.
// Here a row selected while the popup is closed becomes the box's entry, as
// if the user had picked it (the box reports it as activated). Installed
// once on the application, it takes every box as it is first shown.
class CComboBusChoice : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Takes one box (done by the filter for every box shown).
    static void Attach(QComboBox* pCombo);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};

#pragma once

class QMenu;
class QWidget;

// Highlights the menu's first entry that can be chosen, so the arrow keys
// and Enter work at once and a screen reader is told where the user is (a
// menu with nothing highlighted tells the accessibility bus nothing).
void KxHighlightFirstEntry(QMenu* pMenu);

// Runs the menu under its button, wherever the mouse pointer is. Opened from
// the keyboard or through the accessibility bus (bFromMouse false), its
// first entry is highlighted.
void KxExecMenuUnder(QMenu* pMenu, const QWidget* pButton, bool bFromMouse);

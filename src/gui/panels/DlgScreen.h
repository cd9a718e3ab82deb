#pragma once

#include "KxClockTimer.h"
#include "KxPanel.h"

#include <memory>

namespace Ui
{
class CKxProject;
class CDlgScreen;
} // namespace Ui

// The screen parameters panel: edits the current card's screen parameters,
// shows the screen command and sends it, and keeps the card's DTU target
// numbers. A typed size settles one second after the last keystroke in its
// own field; each field settles on its own clock, so the width settling never
// rewrites the height the user has moved on to type.
class CDlgScreen : public CKxPanel
{
    Q_OBJECT

public:
    static constexpr int kSettleMs = 1000;

    explicit CDlgScreen(CKxProject& project, QWidget* pParent = nullptr);
    ~CDlgScreen() override;

    // Fills the five screen lists (colour type, OE and data polarity, row
    // order, scan mode) of a panel that has them under their template ids;
    // the information panel shows the same lists.
    static void FillScreenLists(QWidget* pPanel);

public slots:
    // The main window shows the panel: reload everything from the card.
    void OnShowPanel();

protected:
    void hideEvent(QHideEvent* pEvent) override;

private:
    void LoadFromCard();
    void ApplyListsToCard();
    void UpdateCommandPreview();
    enum SizeField
    {
        kWidthField = 1,
        kHeightField = 2
    };
    // Settles the fields named (rounding to whole modules within limits),
    // stores them in the card and writes them back; the other field is left
    // as the user has it.
    void SettleSize(int nFields);
    void OnSizeTimer(int nField);
    void SendScreenCommand();
    void SaveTargets();

    std::unique_ptr<Ui::CDlgScreen> m_pUi;
    CKxClockTimer m_widthTimer{[this] { OnSizeTimer(kWidthField); }};
    CKxClockTimer m_heightTimer{[this] { OnSizeTimer(kHeightField); }};
    int m_bReady = 0;
};

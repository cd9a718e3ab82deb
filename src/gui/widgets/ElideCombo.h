#pragma once

#include <QComboBox>

// A drop-down list whose entries may be longer than the box, as translated
// option texts often are. Closed, it shows the chosen entry cut at its end
// with an ellipsis and names the entry whole in its tooltip (a screen reader
// reads the whole entry anyway); open, the list is as wide as its widest
// entry.
class CElideCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit CElideCombo(QWidget* pParent = nullptr);

    // Whether the chosen entry is too long for the closed box.
    bool IsElided() const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    // The room the closed box gives its text.
    int TextWidth() const;
    void UpdateToolTip();
};

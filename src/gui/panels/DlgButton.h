#pragma once

#include <QWidget>

#include <array>
#include <memory>

class QPushButton;

namespace Ui
{
class CDlgButton;
}

// The card settings bar of the settings view: back to the main view, the
// four settings panels of the current card, and the GSM modem's dialog.
// Each button only asks the main window for its view or dialog.
class CDlgButton : public QWidget
{
    Q_OBJECT

public:
    explicit CDlgButton(QWidget* pParent = nullptr);
    ~CDlgButton() override;

signals:
    // The view id: 1000 back, 1001 screen parameters, 1002 zones,
    // 1003 number binding, 1004 more settings.
    void showPanel(int wParam, int lParam);
    // The modem's settings and test.
    void modemDialog();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    // Gives each button the width its text needs (at least the template's)
    // and centres the row in the bar.
    void LayoutButtons();

    std::unique_ptr<Ui::CDlgButton> m_pUi;
    // The template's five, then the modem's.
    std::array<QPushButton*, 6> m_arrButtons{};
    std::array<int, 6> m_arrTemplateWidths{};
    int m_nTemplateGap = 0;
};

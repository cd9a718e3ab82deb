#pragma once

#include "KxPanel.h"

#include <memory>

class CKxProject;
class QCheckBox;
class QLineEdit;

namespace Ui
{
class CDlgBind;
}

// The number binding panel: up to eight phone numbers to bind to the
// current card, or to cancel the binding of. The numbers stay as typed while
// the program runs; the ticked ones go into the card at every click and
// every keystroke.
class CDlgBind : public CKxPanel
{
    Q_OBJECT

public:
    static constexpr int kPhoneCount = 8;
    static constexpr int kMaxPhoneLength = 18; // characters of one number used

    explicit CDlgBind(CKxProject& project, QWidget* pParent = nullptr);
    ~CDlgBind() override;

public slots:
    // Nothing is reloaded on show: the fields hold what the user typed.
    void OnShowPanel() {}

private:
    void OnSelectAll(bool bChecked);
    void UpdateCommandPreview();
    void SendBindCommand();

    std::unique_ptr<Ui::CDlgBind> m_pUi;
    QCheckBox* m_pChecks[kPhoneCount] = {};
    QLineEdit* m_pPhones[kPhoneCount] = {};
};

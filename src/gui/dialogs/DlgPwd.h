#pragma once

#include <QDialog>

#include <memory>

namespace Ui
{
class CDlgPwd;
}

// The gate in front of the screen parameters and number binding panels:
// true when the panel may be shown. *pbUnlocked is the run's flag, set once
// the access code has been entered; it lasts for the run and is never saved,
// so the code is asked for only until then.
bool CheckPassword(bool* pbUnlocked, QWidget* pParent = nullptr);

// Asks for the access code. OK with the right code closes with Accepted; a
// wrong code says so and lets the user try again with the text kept.
class CDlgPwd : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgPwd(QWidget* pParent = nullptr);
    ~CDlgPwd() override;

    void accept() override;

private:
    std::unique_ptr<Ui::CDlgPwd> m_pUi;
};

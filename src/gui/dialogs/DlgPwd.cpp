/*
 * Asks for the access code before a gated panel opens and remembers for the run that it was given.
 * CheckPassword shows the dialog only while the caller's flag is false and stores in it whether
 * the dialog closed with Accepted; the dialog's accept override lets it close only when the typed
 * text equals the code.
 */
#include "DlgPwd.h"

#include "DialogTexts.h"
#include "KxMsgBox.h"
#include "KxStr.h"
#include "ui_DlgPwd.h"

namespace
{
const int kPasswordGroup = 9;
const int kMaxCodeLength = 16;
const QString kAccessCode = QStringLiteral("735");
} // namespace

bool CheckPassword(bool* pbUnlocked, QWidget* pParent)
{
    // Once unlocked, no dialog is shown again for the rest of the run.
    if (*pbUnlocked)
        return true;
    CDlgPwd dlg(pParent);
    *pbUnlocked = dlg.exec() == QDialog::Accepted;
    return *pbUnlocked;
}

CDlgPwd::CDlgPwd(QWidget* pParent) : QDialog(pParent), m_pUi(std::make_unique<Ui::CDlgPwd>())
{
    m_pUi->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(size());
    m_pUi->edtPassword->setMaxLength(kMaxCodeLength);
    // The texts are applied before the accessible name is taken, so the field is named by the
    // prompt as worded for the user's language.
    ApplyDialogTexts(this, kPasswordGroup);
    m_pUi->edtPassword->setAccessibleName(m_pUi->lblPrompt->text());
    connect(m_pUi->btnOk, &QPushButton::clicked, this, &CDlgPwd::accept);
    connect(m_pUi->btnCancel, &QPushButton::clicked, this, &CDlgPwd::reject);
    m_pUi->edtPassword->setFocus();
}

CDlgPwd::~CDlgPwd() = default;

void CDlgPwd::accept()
{
    // The whole text, case and blanks included, must be the code.
    if (m_pUi->edtPassword->text() == kAccessCode)
    {
        QDialog::accept();
        return;
    }
    KxMessageBox(CKxStr(42034), KxMsgIcon::Error);
    // The dialog stays open with the typed text kept, and focus goes back to the field so the user
    // can retype at once.
    m_pUi->edtPassword->setFocus();
}

#include "DlgInst.h"

#include "DialogTexts.h"
#include "KxLinkText.h"
#include "ui_DlgInst.h"

namespace
{
const int kExportGroup = 12;
}

CDlgInst::CDlgInst(int* pOnlySelected, QWidget* pParent)
    : QDialog(pParent), m_pUi(std::make_unique<Ui::CDlgInst>()), m_pOnlySelected(pOnlySelected)
{
    m_pUi->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ApplyDialogTexts(this, kExportGroup);
    m_pUi->grpForm->setTitle(KxLinkString(KX_STR_EXPORT_FORM));
    m_pUi->rdoListing->setText(KxLinkString(KX_STR_FORM_LISTING));
    m_pUi->rdoQr->setText(KxLinkString(KX_STR_FORM_QR));
    // A language's texts may be longer than the template's: the choices, the
    // box of the form and the dialog grow to show them whole.
    for (QRadioButton* pRadio : {m_pUi->rdoListing, m_pUi->rdoQr})
    {
        pRadio->resize(qMax(pRadio->width(), pRadio->sizeHint().width()), pRadio->height());
        m_pUi->grpForm->resize(
            qMax(m_pUi->grpForm->width(), pRadio->geometry().right() + pRadio->x()),
            m_pUi->grpForm->height());
    }
    int nRight = width();
    for (QRadioButton* pRadio : {m_pUi->rdoSelected, m_pUi->rdoAll})
    {
        pRadio->resize(qMax(pRadio->width(), pRadio->sizeHint().width()), pRadio->height());
        nRight = qMax(nRight, pRadio->geometry().right() + pRadio->x());
    }
    nRight = qMax(nRight, m_pUi->grpForm->geometry().right() + m_pUi->grpForm->x());
    setFixedSize(nRight, height());
    // The box of the form spans the dialog, its margins even on both sides.
    m_pUi->grpForm->resize(nRight - 2 * m_pUi->grpForm->x(), m_pUi->grpForm->height());
    // Exporting only what is checked is the default.
    m_pUi->rdoSelected->setChecked(true);
    connect(m_pUi->btnOk, &QPushButton::clicked, this, &CDlgInst::accept);
    connect(m_pUi->btnCancel, &QPushButton::clicked, this, &CDlgInst::reject);
}

CDlgInst::~CDlgInst() = default;

void CDlgInst::accept()
{
    if (m_pOnlySelected)
        *m_pOnlySelected = m_pUi->rdoSelected->isChecked() ? 1 : 0;
    QDialog::accept();
}

bool CDlgInst::QrSheetChosen() const
{
    return m_pUi->rdoQr->isChecked();
}

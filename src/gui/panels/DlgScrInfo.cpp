/*
 * Fills the read-only screen summary. The constructor loads the shared screen lists and wires the
 * more button to a toolbar command. ShowCard copies a card's values into the lists and size
 * fields, and OnShowPanel does the same for the project's current card or blanks every control
 * when there is none.
 */
#include "DlgScrInfo.h"

#include "DialogTexts.h"
#include "DlgScreen.h"
#include "Global.h"
#include "GsmCard.h"
#include "ui_DlgScrInfo.h"

namespace
{
const int kGroupScrInfo = 10;
}

CDlgScrInfo::CDlgScrInfo(CKxProject& project, QWidget* pParent)
    : CKxPanel(project, pParent), m_pUi(std::make_unique<Ui::CDlgScrInfo>())
{
    m_pUi->setupUi(this);
    ApplyDialogTexts(this, kGroupScrInfo);

    CDlgScreen::FillScreenLists(this);

    // The panel only emits the command with no second value; whatever is connected to
    // toolbarCommand acts on it.
    connect(m_pUi->btnMore, &QPushButton::clicked, this,
            [this]() { emit toolbarCommand(kMoreSettingsCommand, 0); });
}

CDlgScrInfo::~CDlgScrInfo() = default;

void CDlgScrInfo::ShowCard(CGsmCard* pCard)
{
    Q_ASSERT(pCard);
    if (!pCard)
        return;
    m_pUi->cboColorType->setCurrentIndex(pCard->GetColorType());
    m_pUi->cboOe->setCurrentIndex(pCard->GetOePolarity());
    m_pUi->cboRowOrder->setCurrentIndex(pCard->GetRowOrder());
    m_pUi->cboDataPolarity->setCurrentIndex(pCard->GetDataPolarity());
    m_pUi->cboScan->setCurrentIndex(pCard->GetScanMode());
    m_pUi->edtWidth->setText(QString::number(pCard->GetWidth()));
    m_pUi->edtHeight->setText(QString::number(pCard->GetHeight()));
}

void CDlgScrInfo::OnShowPanel()
{
    if (CurCard())
    {
        ShowCard(CurCard());
        return;
    }
    // Index -1 selects no entry, so no earlier card's values stay visible.
    for (QComboBox* pList : {m_pUi->cboColorType, m_pUi->cboOe, m_pUi->cboRowOrder,
                             m_pUi->cboDataPolarity, m_pUi->cboScan})
        pList->setCurrentIndex(-1);
    m_pUi->edtWidth->clear();
    m_pUi->edtHeight->clear();
}

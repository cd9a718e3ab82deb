/*
 * Edits the current card's screen parameters using a guard flag and two settling timers. A list
 * change writes into the card and refreshes the command preview. Each keystroke in a size field
 * restarts that field's timer, and when the timer fires SettleSize rounds, clamps, stores and
 * writes the value back. m_bReady is cleared whenever the panel writes its own controls, so those
 * writes neither reach the card nor settle early.
 */
#include "DlgScreen.h"

#include "ComboFill.h"
#include "CtrlId.h"
#include "DialogTexts.h"
#include "Global.h"
#include "GsmCard.h"
#include "KxMsgBox.h"
#include "KxNumber.h"
#include "KxStr.h"
#include "ui_DlgScreen.h"

#include <QHideEvent>
#include <QRegularExpressionValidator>

namespace
{
const int kGroupScreen = 5;
const int kMinWidth = CGsmCard::kMinWidth;
const int kMaxWidth = CGsmCard::kMaxWidth;
const int kMinHeight = CGsmCard::kMinHeight;
const int kMaxHeight = CGsmCard::kMaxHeight;
const int kGrid = CGsmCard::kSizeStep;
const int kMaxTargets = CGsmCard::kMaxDtuPhones;

// A size as the card takes it: whole modules of 16 pixels within limits.
int SettleDimension(const QString& strText, int nMin, int nMax)
{
    // Integer division rounds down to a whole step before clamping: with a step of 16, "100" gives
    // 6 * 16 = 96, and anything below the minimum is raised to it.
    const int n = KxStrToInt(strText) / kGrid * kGrid;
    return qBound(nMin, n, nMax);
}
} // namespace

CDlgScreen::CDlgScreen(CKxProject& project, QWidget* pParent)
    : CKxPanel(project, pParent), m_pUi(std::make_unique<Ui::CDlgScreen>())
{
    m_pUi->setupUi(this);
    ApplyDialogTexts(this, kGroupScreen);

    FillScreenLists(this);

    // Number fields take digits only.
    auto* pDigits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    m_pUi->edtWidth->setValidator(pDigits);
    m_pUi->edtHeight->setValidator(pDigits);

    m_pUi->spnWidth->SetBuddy(m_pUi->edtWidth);
    m_pUi->spnWidth->SetRange(kMinWidth, kMaxWidth);
    m_pUi->spnWidth->SetAccel(16, 16);
    m_pUi->spnHeight->SetBuddy(m_pUi->edtHeight);
    m_pUi->spnHeight->SetRange(kMinHeight, kMaxHeight);
    m_pUi->spnHeight->SetAccel(16, 16);
    m_pUi->spnId->SetBuddy(m_pUi->edtId);
    // Ids run from 1 to 9 and start at 1; the spin button itself is disabled.
    m_pUi->spnId->SetRange(1, 9);
    m_pUi->spnId->SetPos(1);
    m_pUi->spnId->setEnabled(false);
    m_pUi->spnWidth->setAccessibleName(m_pUi->lblWidth->text());
    m_pUi->spnHeight->setAccessibleName(m_pUi->lblHeight->text());
    m_pUi->spnId->setAccessibleName(m_pUi->lblId->text());

    for (QComboBox* pCombo : {m_pUi->cboColorType, m_pUi->cboOe, m_pUi->cboRowOrder,
                              m_pUi->cboDataPolarity, m_pUi->cboScan})
        connect(pCombo, &QComboBox::currentIndexChanged, this,
                [this]() { UpdateCommandPreview(); });
    // The field's timer restarts on every change, so a size settles kSettleMs after the last
    // keystroke in that field only.
    connect(m_pUi->edtWidth, &QLineEdit::textChanged, this,
            [this]() { m_widthTimer.Start(kSettleMs); });
    connect(m_pUi->edtHeight, &QLineEdit::textChanged, this,
            [this]() { m_heightTimer.Start(kSettleMs); });
    connect(m_pUi->btnSet, &QPushButton::clicked, this, [this]() { SendScreenCommand(); });
    connect(m_pUi->btnSave, &QPushButton::clicked, this, [this]() { SaveTargets(); });
}

CDlgScreen::~CDlgScreen() = default;

void CDlgScreen::FillScreenLists(QWidget* pPanel)
{
    // Each row gives a combo box's control id, the text resource holding its entries, and a number
    // passed to CKxStr with that resource. FindCtrl looks in whichever panel is passed, so this
    // panel and the information panel share the lists.
    const struct
    {
        int nCtrl;
        int nList;
        int nCapacity;
    } lists[] = {{1021, 42006, 256},
                 {1042, 42009, 256},
                 {1043, 42007, 256},
                 {1044, 42008, 256},
                 {1045, 42010, 512}};
    for (const auto& l : lists)
        FillComboFromList(qobject_cast<QComboBox*>(FindCtrl(pPanel, l.nCtrl)),
                          CKxStr(l.nList, l.nCapacity).GetText());
}

void CDlgScreen::OnShowPanel()
{
    // Cleared while loading: each setCurrentIndex fires currentIndexChanged, and without the guard
    // UpdateCommandPreview would write the lists back into the card while only some of them hold
    // its values.
    m_bReady = 0;
    LoadFromCard();
    m_bReady = 1;
    UpdateCommandPreview();
}

void CDlgScreen::LoadFromCard()
{
    CGsmCard* pCard = CurCard();
    // Without a current card the controls keep what they showed.
    if (!pCard)
        return;
    m_pUi->cboColorType->setCurrentIndex(pCard->GetColorType());
    m_pUi->cboRowOrder->setCurrentIndex(pCard->GetRowOrder());
    m_pUi->cboDataPolarity->setCurrentIndex(pCard->GetDataPolarity());
    m_pUi->cboOe->setCurrentIndex(pCard->GetOePolarity());
    m_pUi->cboScan->setCurrentIndex(pCard->GetScanMode());
    m_pUi->edtWidth->setText(QString::number(pCard->GetWidth()));
    m_pUi->edtHeight->setText(QString::number(pCard->GetHeight()));
    m_pUi->edtId->setText(QString::number(pCard->GetId()));
    m_pUi->edtDtu->setText(pCard->GetDtuPhones());
    // Writing the sizes counts as a change even when the text stayed the
    // same, so the loaded size is settled like a typed one.
    m_widthTimer.Start(kSettleMs);
    m_heightTimer.Start(kSettleMs);
}

void CDlgScreen::ApplyListsToCard()
{
    CGsmCard* pCard = CurCard();
    if (!pCard)
        return;
    pCard->SetColorType(m_pUi->cboColorType->currentIndex());
    pCard->SetRowOrder(m_pUi->cboRowOrder->currentIndex());
    pCard->SetDataPolarity(m_pUi->cboDataPolarity->currentIndex());
    pCard->SetOePolarity(m_pUi->cboOe->currentIndex());
    pCard->SetScanMode(m_pUi->cboScan->currentIndex());
}

void CDlgScreen::UpdateCommandPreview()
{
    if (!m_bReady)
        return;
    // Off while the card is written, so any change handler reached from inside the write does
    // nothing.
    m_bReady = 0;
    ApplyListsToCard();
    m_bReady = 1;
    QString strCmd;
    // When the card builds no command, the field keeps its previous text.
    if (CurCard() && CurCard()->BuildScreenCommand(&strCmd) > 0)
        m_pUi->edtCommand->setText(strCmd);
}

void CDlgScreen::OnSizeTimer(int nField)
{
    // A tick while the panel fills itself starts the timer again; the next
    // one settles.
    if (m_bReady)
        SettleSize(nField);
    else
        (nField == kWidthField ? m_widthTimer : m_heightTimer).Start(kSettleMs);
}

void CDlgScreen::SettleSize(int nFields)
{
    CGsmCard* pCard = CurCard();
    // Cleared so the write-back counts as the panel's own change; setText still restarts the
    // field's timer through textChanged, hence the Stop.
    m_bReady = 0;
    if (nFields & kWidthField)
    {
        const int nWidth = SettleDimension(m_pUi->edtWidth->text(), kMinWidth, kMaxWidth);
        if (pCard)
            pCard->SetWidth(nWidth);
        m_pUi->edtWidth->setText(QString::number(nWidth));
        // Writing the field back restarted its timer; this settling is final.
        m_widthTimer.Stop();
    }
    if (nFields & kHeightField)
    {
        const int nHeight = SettleDimension(m_pUi->edtHeight->text(), kMinHeight, kMaxHeight);
        if (pCard)
            pCard->SetHeight(nHeight);
        m_pUi->edtHeight->setText(QString::number(nHeight));
        m_heightTimer.Stop();
    }
    m_bReady = 1;
    // A single preview after both fields, with the new sizes already in the card.
    UpdateCommandPreview();
}

void CDlgScreen::hideEvent(QHideEvent* pEvent)
{
    // A size typed just before leaving the panel belongs to this card: settle
    // it now, before another card can become the current one.
    if (!pEvent->spontaneous() && m_bReady)
    {
        // The mask of fields still waiting: only the width pending gives 1, both give 3.
        const int nPending = (m_widthTimer.IsActive() ? kWidthField : 0) |
                             (m_heightTimer.IsActive() ? kHeightField : 0);
        if (nPending)
            SettleSize(nPending);
    }
    CKxPanel::hideEvent(pEvent);
}

void CDlgScreen::SendScreenCommand()
{
    CGsmCard* pCard = CurCard();
    if (!pCard)
        return;
    // The card takes the lists' current choices before the send.
    ApplyListsToCard();
    // Exactly the text shown is sent, even while a typed size is still
    // settling.
    SendShownCommand(m_pUi->edtCommand->text());
}

void CDlgScreen::SaveTargets()
{
    CGsmCard* pCard = CurCard();
    if (!pCard)
        return;
    // Only the first kMaxTargets characters of the DTU field are stored.
    pCard->SetDtuPhones(m_pUi->edtDtu->text().left(kMaxTargets));
    pCard->SetId(KxStrToInt(m_pUi->edtId->text()));
    KxMessageBox(CKxStr(42017).GetText(), KxMsgIcon::Information);
}

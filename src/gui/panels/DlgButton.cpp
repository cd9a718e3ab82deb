#include "DlgButton.h"

#include "CtrlId.h"
#include "DialogTexts.h"
#include "KxLinkText.h"
#include "ui_DlgButton.h"

#include <QPushButton>

namespace
{
const int kBarGroup = 2;
}

CDlgButton::CDlgButton(QWidget* pParent)
    : QWidget(pParent), m_pUi(std::make_unique<Ui::CDlgButton>())
{
    m_pUi->setupUi(this);
    ApplyDialogTexts(this, kBarGroup);
    m_nTemplateGap = m_pUi->btnScreen->x() - m_pUi->btnBack->x() - m_pUi->btnBack->width();
    for (int nId = 1000; nId <= 1004; ++nId)
    {
        auto* pButton = qobject_cast<QPushButton*>(FindCtrl(this, nId));
        m_arrButtons[size_t(nId - 1000)] = pButton;
        m_arrTemplateWidths[size_t(nId - 1000)] = pButton->width();
        // Enter in a settings panel must not switch the view.
        pButton->setAutoDefault(false);
        connect(pButton, &QPushButton::clicked, this, [this, nId]() { emit showPanel(nId, 0); });
    }
    // The modem's button has no template of its own: it is made like the
    // others and stands last.
    auto* pModem = new QPushButton(KxLinkString(KX_STR_MODEM_DIALOG), this);
    pModem->setObjectName(QStringLiteral("btnModem"));
    pModem->setAccessibleName(pModem->text());
    pModem->setGeometry(m_pUi->btnMore->geometry());
    pModem->setAutoDefault(false);
    m_arrButtons.back() = pModem;
    m_arrTemplateWidths.back() = pModem->width();
    setTabOrder(m_pUi->btnMore, pModem);
    connect(pModem, &QPushButton::clicked, this, &CDlgButton::modemDialog);
    LayoutButtons();
}

CDlgButton::~CDlgButton() = default;

void CDlgButton::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    LayoutButtons();
}

void CDlgButton::LayoutButtons()
{
    // The template's widths suit the built-in texts; a translated text may
    // need more, and is never cut. The gaps shrink before the bar overflows.
    const int nGapMin = 6;
    int nTotal = 0;
    for (size_t i = 0; i < m_arrButtons.size(); ++i)
    {
        QPushButton* pButton = m_arrButtons[i];
        pButton->resize(qMax(m_arrTemplateWidths[i], pButton->sizeHint().width()),
                        pButton->height());
        nTotal += pButton->width();
    }
    const int nGaps = int(m_arrButtons.size()) - 1;
    const int nGap = qBound(nGapMin, (width() - nTotal) / (nGaps + 2), m_nTemplateGap);
    int x = qMax(0, (width() - nTotal - nGaps * nGap) / 2);
    for (QPushButton* pButton : m_arrButtons)
    {
        pButton->move(x, pButton->y());
        x += pButton->width() + nGap;
    }
}

#include "ElideCombo.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>

CElideCombo::CElideCombo(QWidget* pParent) : QComboBox(pParent)
{
    connect(this, &QComboBox::currentIndexChanged, this, &CElideCombo::UpdateToolTip);
}

int CElideCombo::TextWidth() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect rc =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // The style draws the label one pixel in from either side.
    return rc.width() - 2;
}

bool CElideCombo::IsElided() const
{
    return !isEditable() && fontMetrics().horizontalAdvance(currentText()) > TextWidth();
}

void CElideCombo::UpdateToolTip()
{
    setToolTip(IsElided() ? currentText() : QString());
}

void CElideCombo::showPopup()
{
    QAbstractItemView* pView = view();
    int nWidth = pView->sizeHintForColumn(0) + 2 * pView->frameWidth();
    if (count() > maxVisibleItems())
        nWidth += pView->verticalScrollBar()->sizeHint().width();
    // Never narrower than a width the panel asked for itself.
    if (pView->minimumWidth() < nWidth)
        pView->setMinimumWidth(nWidth);
    QComboBox::showPopup();
}

void CElideCombo::paintEvent(QPaintEvent*)
{
    // As the plain list paints itself, with the entry cut to the room there
    // is instead of clipped in the middle of a word.
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    if (currentIndex() < 0 && !placeholderText().isEmpty())
    {
        opt.palette.setBrush(QPalette::ButtonText, opt.palette.placeholderText());
        opt.currentText = placeholderText();
    }
    if (IsElided())
        opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, TextWidth());
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

void CElideCombo::resizeEvent(QResizeEvent* pEvent)
{
    QComboBox::resizeEvent(pEvent);
    UpdateToolTip();
}

void CElideCombo::changeEvent(QEvent* pEvent)
{
    QComboBox::changeEvent(pEvent);
    if (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange)
        UpdateToolTip();
}

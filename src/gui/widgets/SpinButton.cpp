/*
 * Gives a line-edit "buddy" up and down arrows that step its number. Pressing an arrow restarts
 * the hold timer, and each click, repeated while the arrow is held, calls Step. Key presses on the
 * buddy reach eventFilter, which also restarts the timer and calls Step. Step reads the buddy
 * through GetPos, adds the increment that CurrentIncrement picks from the acceleration list for
 * the time held, and writes the result back through SetPos.
 */
#include "SpinButton.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

CSpinButton::CSpinButton(QWidget* pParent)
    : QWidget(pParent), m_pUp(new QToolButton(this)), m_pDown(new QToolButton(this))
{
    for (QToolButton* pArrow : {m_pUp, m_pDown})
    {
        // The arrows take no focus: the keyboard steps through the buddy.
        pArrow->setFocusPolicy(Qt::NoFocus);
        // Auto-repeat makes a held arrow emit clicked again and again, 400 ms after the press and
        // then every 60 ms, so each repeat is one more Step.
        pArrow->setAutoRepeat(true);
        pArrow->setAutoRepeatDelay(400);
        pArrow->setAutoRepeatInterval(60);
        connect(pArrow, &QToolButton::pressed, this, &CSpinButton::OnPressed);
    }
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown->setArrowType(Qt::DownArrow);
    m_pUp->setAccessibleName(QStringLiteral("+"));
    m_pDown->setAccessibleName(QStringLiteral("-"));
    connect(m_pUp, &QToolButton::clicked, this, [this]() { Step(1); });
    connect(m_pDown, &QToolButton::clicked, this, [this]() { Step(-1); });
}

void CSpinButton::SetBuddy(QLineEdit* pEdit)
{
    // The old buddy's filter is removed so that its keys stop stepping this widget.
    if (m_pBuddy)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = pEdit;
    if (m_pBuddy)
        m_pBuddy->installEventFilter(this);
}

void CSpinButton::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
}

void CSpinButton::SetPos(int nPos)
{
    // qMax keeps an inverted range from breaking qBound; SetRange(10, 5) followed by SetPos(7)
    // gives qBound(10, 7, 10) = 10.
    m_nPos = qBound(m_nLower, nPos, qMax(m_nLower, m_nUpper));
    if (m_pBuddy)
        m_pBuddy->setText(QString::number(m_nPos));
}

int CSpinButton::GetPos() const
{
    int nPos = m_nPos;
    if (m_pBuddy)
    {
        bool bOk = false;
        // Surrounding spaces are ignored, so " 42 " reads as 42; text that is not a number, such
        // as "abc", falls back to the last position written.
        const int n = m_pBuddy->text().trimmed().toInt(&bOk);
        if (bOk)
            nPos = n;
    }
    return qBound(m_nLower, nPos, qMax(m_nLower, m_nUpper));
}

void CSpinButton::SetAccel(int nSec, int nInc)
{
    // Replaces the whole list with this single entry.
    m_accel = {Accel{nSec, nInc}};
}

int CSpinButton::CurrentIncrement() const
{
    if (m_accel.isEmpty())
        return 1;
    // The first entry holds from the first press; later ones take over as
    // their time passes.
    const qint64 nHeld = m_held.isValid() ? m_held.elapsed() / 1000 : 0;
    // The first entry's nSec is never compared, so its increment applies from the first step.
    int nInc = m_accel.first().nInc;
    for (int i = 1; i < m_accel.size(); ++i)
        if (nHeld >= m_accel[i].nSec)
            nInc = m_accel[i].nInc;
    return nInc;
}

void CSpinButton::OnPressed()
{
    m_held.start();
}

void CSpinButton::Step(int nDirection)
{
    // A disabled widget ignores both clicks and keys.
    if (!isEnabled())
        return;
    // Done in 64 bits so that a position near the int limits plus a large increment cannot
    // overflow. Only the sign of nDirection counts. With a range of 0..100, position 98 and
    // increment 5, this gives 103, which is bounded to 100.
    const qint64 nNext = qint64(GetPos()) + (nDirection > 0 ? 1 : -1) * CurrentIncrement();
    SetPos(int(qBound<qint64>(qint64(m_nLower), nNext, qint64(qMax(m_nLower, m_nUpper)))));
    // Emitted even when the position is already at an end and did not change.
    emit positionStepped(m_nPos);
}

QSize CSpinButton::sizeHint() const
{
    return QSize(18, 24);
}

bool CSpinButton::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == m_pBuddy && pEvent->type() == QEvent::KeyPress && isEnabled())
    {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        if (pKey->key() == Qt::Key_Up || pKey->key() == Qt::Key_Down)
        {
            // A repeated key press keeps the hold timer running, so holding the key accelerates
            // the step.
            if (!pKey->isAutoRepeat())
                m_held.start();
            Step(pKey->key() == Qt::Key_Up ? 1 : -1);
            // The key is consumed, so the line edit never moves its cursor on it.
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CSpinButton::resizeEvent(QResizeEvent* pEvent)
{
    // The down arrow takes the odd pixel; a height of 25 gives up 12 and down 13.
    const int nHalf = height() / 2;
    m_pUp->setGeometry(0, 0, width(), nHalf);
    m_pDown->setGeometry(0, nHalf, width(), height() - nHalf);
    QWidget::resizeEvent(pEvent);
}

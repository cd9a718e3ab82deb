#include "SignView.h"

#include "LedScale.h"
#include "SignRenderer.h"

#include <QDateTime>
#include <QPainter>

namespace
{
// About 30 frames a second: smooth for a scroll of one LED per step.
const int kTickMs = 33;
} // namespace

CSignView::CSignView(QWidget* pParent) : QWidget(pParent)
{
    m_pRenderer = std::make_unique<CSignRenderer>(m_screen, QList<CSignMessage>());
    m_timer.setInterval(kTickMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CSignView::OnTick);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // No Tab stop: the picture does nothing with keys (the play button and
    // the time slider beside it do); a screen reader reads it by its name
    // and description without the focus.
    setFocusPolicy(Qt::NoFocus);
    m_clock.start();
}

CSignView::~CSignView() = default;

void CSignView::SetSign(const CSignScreen& screen, const QList<CSignMessage>& messages,
                        bool bKeepTime)
{
    const qint64 nMs = bKeepTime ? TimeMs() : 0;
    m_screen = screen;
    m_pRenderer = std::make_unique<CSignRenderer>(screen, messages);
    SetTimeMs(nMs);
}

qint64 CSignView::CycleMs() const
{
    return qMax<qint64>(1000, m_pRenderer->LongestCycleMs());
}

qint64 CSignView::TimeMs() const
{
    const qint64 nMs = m_bPlaying ? m_nBaseMs + m_clock.elapsed() : m_nBaseMs;
    return nMs % CycleMs();
}

void CSignView::SetTimeMs(qint64 nMs)
{
    m_nBaseMs = qBound<qint64>(0, nMs, CycleMs());
    m_clock.restart();
    update();
    emit timeChanged(TimeMs());
}

void CSignView::SetPlaying(bool bPlay)
{
    if (bPlay == m_bPlaying)
        return;
    m_nBaseMs = TimeMs();
    m_bPlaying = bPlay;
    m_clock.restart();
    UpdateTimer();
    // The paused moment is the one shown and on the time line.
    update();
    emit timeChanged(TimeMs());
}

void CSignView::UpdateTimer()
{
    if (m_bPlaying && isVisible())
        m_timer.start();
    else
        m_timer.stop();
}

void CSignView::OnTick()
{
    update();
    emit timeChanged(TimeMs());
}

void CSignView::showEvent(QShowEvent* pEvent)
{
    QWidget::showEvent(pEvent);
    UpdateTimer();
}

void CSignView::hideEvent(QHideEvent* pEvent)
{
    QWidget::hideEvent(pEvent);
    UpdateTimer();
}

QImage CSignView::Frame() const
{
    return m_pRenderer->Frame(TimeMs(), QDateTime::currentDateTime());
}

QImage CSignView::ShownFrame() const
{
    QImage frame;
    m_pRenderer->RenderShown(&frame, QDateTime::currentDateTime());
    return frame;
}

int CSignView::Scale() const
{
    const QSize s = m_pRenderer->Size();
    return qBound(1, qMin(width() / s.width(), height() / s.height()), 32);
}

QImage CSignView::ShownImage() const
{
    return EnlargeLeds(Frame(), Scale());
}

QSize CSignView::sizeHint() const
{
    return m_pRenderer->Size() * 4;
}

void CSignView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    QImage image = ShownImage();
    // A screen wider than the widget even at one pixel per LED is shrunk,
    // never cut: the whole sign stays in view.
    if (image.width() > width() || image.height() > height())
        image = image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage((width() - image.width()) / 2, (height() - image.height()) / 2, image);
}

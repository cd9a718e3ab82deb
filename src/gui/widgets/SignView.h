#pragma once

#include "SignContent.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

class CSignRenderer;

// A sign drawn as it looks: the renderer's frame enlarged with round LED
// dots to fill the widget, played in real time. The timer only runs while
// the widget is visible and playing, so a hidden preview costs nothing.
class CSignView : public QWidget
{
    Q_OBJECT

public:
    explicit CSignView(QWidget* pParent = nullptr);
    ~CSignView() override;

    // A new sign: the renderer lays its text out once, so every change of
    // the card or a message comes through here. The time starts again at 0
    // unless bKeepTime (the window's slider stays where the user put it).
    void SetSign(const CSignScreen& screen, const QList<CSignMessage>& messages,
                 bool bKeepTime = false);

    bool IsPlaying() const { return m_bPlaying; }
    void SetPlaying(bool bPlay);
    qint64 TimeMs() const;
    void SetTimeMs(qint64 nMs);
    // Where the time line wraps: the longest round of the zones (at least
    // one second, so a sign without messages still has a time line).
    qint64 CycleMs() const;

    // The frame at the current time, one pixel per LED, and as shown
    // (enlarged with LED dots at Scale()).
    QImage Frame() const;
    QImage ShownImage() const;
    // Every zone with its first message shown whole, whatever the time.
    QImage ShownFrame() const;
    int Scale() const;

    QSize sizeHint() const override;

signals:
    void timeChanged(qint64 nMs);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    void UpdateTimer();
    void OnTick();

    CSignScreen m_screen;
    std::unique_ptr<CSignRenderer> m_pRenderer;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_nBaseMs = 0; // the time when m_clock started (or the paused time)
    bool m_bPlaying = true;
};

#pragma once

#include "SignContent.h"
#include "SignEffect.h"

#include <QDateTime>
#include <QImage>
#include <QList>

#include <map>
#include <memory>
#include <vector>

class CLedFont;

// Draws a sign: its screen at one image pixel per LED, every zone playing
// its own messages one after another, round and round, all zones at once. A
// text with more lines than its zone holds plays page by page, each page
// with the message's effect and stay.
// Text is laid out once when the renderer is made, so a frame costs little
// more than copying the lit LEDs: a window can ask for one 30 or 60 times a
// second (make a new renderer when the card or a message changes).
class CSignRenderer
{
public:
    CSignRenderer(const CSignScreen& screen, const QList<CSignMessage>& messages);
    ~CSignRenderer();
    CSignRenderer(const CSignRenderer&) = delete;
    CSignRenderer& operator=(const CSignRenderer&) = delete;

    QSize Size() const { return QSize(m_screen.nWidth, m_screen.nHeight); }

    // The frame nMs after the sign started, its clocks at clock (the sign's
    // clock at that moment). pFrame is made the screen's size (RGB32) if it
    // is not; it is left null when the memory for it cannot be had.
    void Render(QImage* pFrame, qint64 nMs, const QDateTime& clock);
    // Every zone with its first message shown whole: the picture a person
    // sees once the messages have come in.
    void RenderShown(QImage* pFrame, const QDateTime& clock);
    QImage Frame(qint64 nMs, const QDateTime& clock);

    int MessageCount() const { return int(m_items.size()); }
    // Length of message i (all its pages), and the moment after its start
    // when its first page is whole.
    qint64 MessageMs(int i) const;
    int PageCount(int i) const;
    qint64 ShownAtMs(int i) const;
    // One round of a zone's messages; 0 for a zone without any.
    qint64 CycleMs(int nZone) const;
    // The longest round of all zones: where a player's time line can end.
    qint64 LongestCycleMs() const;

private:
    struct Item
    {
        CSignMessage message;
        QRect zone;
        QRect area; // the zone less its border
        QRgb color = 0;
        std::unique_ptr<CSignEffect> effect;
        QStringList lines; // a text's lines, page after page
        int nLinesPerPage = 1;
        int nPages = 1;
        QImage content; // the scroll's line, the page or the clock last drawn
        int nContentPage = -1;
        QString strContentKey;
    };

    void Prepare(Item* pItem);
    const QImage& Content(Item* pItem, int nPage, const QDateTime& clock);
    void DrawItem(QImage* pFrame, Item* pItem, qint64 nMs, const QDateTime& clock);
    void DrawBorder(QImage* pFrame, const Item& item, qint64 nMs) const;
    const CLedFont& Font(int nHeight, bool bSans);
    // False when the memory for the frame cannot be had.
    static bool StartFrame(QImage* pFrame, QSize size);

    CSignScreen m_screen;
    std::vector<std::unique_ptr<Item>> m_items;
    QList<QList<int>> m_zoneItems; // item indexes of each zone, in order
    std::map<int, std::unique_ptr<CLedFont>> m_fonts;
};

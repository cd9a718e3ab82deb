#include "SignRenderer.h"

#include "LedFont.h"
#include "SignTimeFormat.h"

#include <QPainter>
#include <QtMath>

namespace
{
const int kClockFontHeight = 16; // clocks are drawn in the 16-dot font

// Lit where the mask is, in the colour.
QImage Colored(const QImage& mask, QRgb color)
{
    QImage out(mask.size(), QImage::Format_ARGB32);
    if (out.isNull())
        return out; // no memory: nothing lit rather than a crash
    for (int y = 0; y < mask.height(); ++y)
    {
        const uchar* pIn = mask.constScanLine(y);
        QRgb* pOut = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            pOut[x] = pIn[x] ? (0xff000000u | color) : 0;
    }
    return out;
}

// Lines centred, the block of them centred in the area (from the top when
// even one line is taller than the area).
QImage Page(const CLedFont& font, const QStringList& lines, QSize area, QRgb color)
{
    QImage page(area, QImage::Format_ARGB32);
    if (page.isNull())
        return page;
    page.fill(0);
    QPainter painter(&page);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int nBlock = int(lines.size()) * font.Height();
    int y = nBlock <= area.height() ? (area.height() - nBlock) / 2 : 0;
    for (const QString& line : lines)
    {
        if (y >= area.height())
            break;
        const QImage art = Colored(font.Line(line), color);
        painter.drawImage((area.width() - art.width()) / 2, y, art);
        y += font.Height();
    }
    return page;
}

quint32 SeedOf(const CSignMessage& m)
{
    quint32 h = CSignEffect::Hash(quint32(m.nZone), quint32(m.nType), quint32(m.strBody.size()));
    for (QChar c : m.strBody)
        h = CSignEffect::Hash(h, c.unicode());
    return h;
}
} // namespace

CSignRenderer::CSignRenderer(const CSignScreen& screen, const QList<CSignMessage>& messages)
    : m_screen(screen)
{
    // Cards drive at most 1600 x 128; a damaged project must not make us
    // allocate without bound.
    m_screen.nWidth = qBound(1, m_screen.nWidth, 2048);
    m_screen.nHeight = qBound(1, m_screen.nHeight, 256);
    m_zoneItems.resize(m_screen.zones.size());
    for (const CSignMessage& message : messages)
    {
        // A message of a zone the card does not have shows nowhere.
        if (message.nZone < 0 || message.nZone >= m_screen.zones.size())
            continue;
        auto pItem = std::make_unique<Item>();
        pItem->message = message;
        Prepare(pItem.get());
        m_zoneItems[message.nZone].append(int(m_items.size()));
        m_items.push_back(std::move(pItem));
    }
}

CSignRenderer::~CSignRenderer() = default;

const CLedFont& CSignRenderer::Font(int nHeight, bool bSans)
{
    const int nKey = nHeight * 2 + (bSans ? 1 : 0);
    auto it = m_fonts.find(nKey);
    if (it == m_fonts.end())
        it = m_fonts.emplace(nKey, std::make_unique<CLedFont>(nHeight, bSans)).first;
    return *it->second;
}

void CSignRenderer::Prepare(Item* pItem)
{
    const CSignMessage& m = pItem->message;
    // The card refuses a zone off its screen; what a project still holds of
    // one (after the screen was made smaller) is drawn on the screen only.
    pItem->zone =
        m_screen.zones[m.nZone].intersected(QRect(0, 0, m_screen.nWidth, m_screen.nHeight));
    pItem->area = pItem->zone;
    if (m.nBorder > 0 && pItem->zone.width() > 2 && pItem->zone.height() > 2)
        pItem->area = pItem->zone.adjusted(1, 1, -1, -1);
    pItem->color = SignLedColor(m.nColor, m_screen.nColorType);

    const QSize area = pItem->area.size();
    int nContentWidth = area.width();
    if (m.nType == 0 && !area.isEmpty())
    {
        const CLedFont& font = Font(SignFontHeight(m.nFont, m_screen.nCardType),
                                    SignFontIsSans(m.nFont, m_screen.nCardType));
        const bool bScroll = m.nEffect == CSignEffect::kContinuousScroll;
        if (bScroll)
        {
            // One line, however long, through the middle of the zone.
            QString line = m.strBody;
            line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            line.replace(u'\n', u' ');
            line.replace(u'\r', u' ');
            const QImage art = Colored(font.Line(line), pItem->color);
            QImage content(art.width(), area.height(), QImage::Format_ARGB32);
            if (content.isNull())
                content = QImage(1, area.height(), QImage::Format_ARGB32);
            content.fill(0);
            QPainter painter(&content);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(0, (area.height() - font.Height()) / 2, art);
            painter.end();
            pItem->content = content;
            nContentWidth = content.width();
        }
        else
        {
            // A text taller than its zone is shown a zoneful of lines at a
            // time, each page entering with the effect and staying.
            pItem->lines = font.Wrap(m.strBody, area.width());
            pItem->nLinesPerPage = qMax(1, area.height() / font.Height());
            pItem->nPages =
                int((pItem->lines.size() + pItem->nLinesPerPage - 1) / pItem->nLinesPerPage);
            pItem->nPages = qMax(1, pItem->nPages);
        }
    }
    pItem->effect =
        std::make_unique<CSignEffect>(m.nEffect, m.nSpeed, m.nStay, area, nContentWidth, SeedOf(m));
}

const QImage& CSignRenderer::Content(Item* pItem, int nPage, const QDateTime& clock)
{
    const CSignMessage& m = pItem->message;
    const QSize area = pItem->area.size();
    if (area.isEmpty() || (m.nType == 0 && pItem->lines.isEmpty()))
        return pItem->content; // the scroll's line, laid out once
    if (m.nType == 0)
    {
        // Pages are drawn when they come up, so a long text costs no memory.
        if (nPage == pItem->nContentPage && !pItem->content.isNull())
            return pItem->content;
        pItem->nContentPage = nPage;
        const CLedFont& font = Font(SignFontHeight(m.nFont, m_screen.nCardType),
                                    SignFontIsSans(m.nFont, m_screen.nCardType));
        pItem->content = Page(
            font, pItem->lines.mid(qsizetype(nPage) * pItem->nLinesPerPage, pItem->nLinesPerPage),
            area, pItem->color);
        return pItem->content;
    }

    // Clocks change once a second; draw them again only then.
    const QString strKey = clock.toString(QStringLiteral("yyyyMMddHHmmss"));
    if (strKey == pItem->strContentKey && !pItem->content.isNull())
        return pItem->content;
    pItem->strContentKey = strKey;

    if (m.nType == 2)
    {
        const CLedFont& font = Font(kClockFontHeight, false);
        pItem->content = Page(font, font.Wrap(SignFormatTime(m.strBody, clock), area.width()), area,
                              pItem->color);
        return pItem->content;
    }

    QImage content(area, QImage::Format_ARGB32);
    if (content.isNull())
        return pItem->content; // no memory: the face drawn last, if any
    content.fill(0);
    QPainter painter(&content);
    painter.setRenderHint(QPainter::Antialiasing, false);
    {
        // A round face in the middle of the zone: twelve hour marks and the
        // hour, minute and second hands.
        const int nSide = qMin(area.width(), area.height());
        const QPointF centre((area.width() - 1) / 2.0, (area.height() - 1) / 2.0);
        const double r = (nSide - 1) / 2.0;
        const QColor color = QColor::fromRgb(pItem->color);
        const int nMark = nSide >= 48 ? 2 : 1;
        for (int i = 0; i < 12; ++i)
        {
            const double a = i * M_PI / 6;
            const QPoint at = (centre + QPointF(std::sin(a), -std::cos(a)) * r).toPoint();
            painter.fillRect(QRect(at.x() - (nMark - 1), at.y() - (nMark - 1), nMark, nMark),
                             color);
        }
        const QTime t = clock.time();
        auto hand = [&](double dTurns, double dLength, int nWidth)
        {
            const double a = dTurns * 2 * M_PI;
            QPen pen(color, nWidth);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(centre, centre + QPointF(std::sin(a), -std::cos(a)) * r * dLength);
        };
        const int nThick = nSide >= 32 ? 2 : 1;
        hand(((t.hour() % 12) + t.minute() / 60.0) / 12.0, 0.5, nThick);
        hand((t.minute() + t.second() / 60.0) / 60.0, 0.75, nThick);
        hand(t.second() / 60.0, 0.85, 1);
    }
    painter.end();
    // Every LED on or off, in the message's colour.
    for (int y = 0; y < content.height(); ++y)
    {
        QRgb* p = reinterpret_cast<QRgb*>(content.scanLine(y));
        for (int x = 0; x < content.width(); ++x)
            p[x] = qAlpha(p[x]) >= 128 ? (0xff000000u | pItem->color) : 0;
    }
    pItem->content = content;
    return pItem->content;
}

void CSignRenderer::DrawBorder(QImage* pFrame, const Item& item, qint64 nMs) const
{
    const int b = item.message.nBorder;
    if (b < 1 || b > 54 || item.area == item.zone)
        return;
    // Style 1..9: fast clockwise, medium anticlockwise, slow blinking; red,
    // green, yellow. Variant 1..6: chains of that many lit dots and as many
    // dark ones.
    const int nStyle = (b - 1) / 6;
    const int nRun = (b - 1) % 6 + 1;
    const int nMotion = nStyle % 3;
    const QRgb color = SignLedColor(nStyle / 3, m_screen.nColorType);
    qint64 nShift = 0;
    if (nMotion == 0)
        nShift = -(nMs / 40);
    else if (nMotion == 1)
        nShift = nMs / 100;
    else if ((nMs / 500) % 2 == 1)
        return; // the dark half of a blink

    // The ring of the zone, clockwise from the top-left corner.
    const QRect& z = item.zone;
    const int w = z.width();
    const int h = z.height();
    const int nRing = 2 * (w + h) - 4;
    const QRect frame = pFrame->rect();
    for (int i = 0; i < nRing; ++i)
    {
        const qint64 nPhase = ((i + nShift) % (2 * nRun) + 2 * nRun) % (2 * nRun);
        if (nPhase >= nRun)
            continue;
        int x, y;
        if (i < w)
            x = i, y = 0;
        else if (i < w + h - 1)
            x = w - 1, y = i - w + 1;
        else if (i < 2 * w + h - 2)
            x = w - 1 - (i - (w + h - 2)), y = h - 1;
        else
            x = 0, y = h - 1 - (i - (2 * w + h - 3));
        const QPoint at(z.x() + x, z.y() + y);
        if (frame.contains(at))
            reinterpret_cast<QRgb*>(pFrame->scanLine(at.y()))[at.x()] = 0xff000000u | color;
    }
}

void CSignRenderer::DrawItem(QImage* pFrame, Item* pItem, qint64 nMs, const QDateTime& clock)
{
    if (pItem->area.isEmpty())
        return;
    const qint64 nPageMs = pItem->effect->DurationMs();
    const int nPage = int(qBound<qint64>(0, nMs / nPageMs, qint64(pItem->nPages) - 1));
    pItem->effect->Draw(pFrame, pItem->area, Content(pItem, nPage, clock), pItem->color,
                        nMs - nPage * nPageMs);
    DrawBorder(pFrame, *pItem, nMs);
}

bool CSignRenderer::StartFrame(QImage* pFrame, QSize size)
{
    if (pFrame->size() != size || pFrame->format() != QImage::Format_RGB32)
        *pFrame = QImage(size, QImage::Format_RGB32);
    pFrame->fill(0xff000000u);
    return !pFrame->isNull();
}

void CSignRenderer::Render(QImage* pFrame, qint64 nMs, const QDateTime& clock)
{
    if (!StartFrame(pFrame, Size()))
        return;
    nMs = qMax<qint64>(0, nMs);
    for (int z = 0; z < m_zoneItems.size(); ++z)
    {
        const qint64 nCycle = CycleMs(z);
        if (nCycle <= 0)
            continue;
        qint64 t = nMs % nCycle;
        for (int i : m_zoneItems[z])
        {
            const qint64 nLength = MessageMs(i);
            if (t < nLength)
            {
                DrawItem(pFrame, m_items[size_t(i)].get(), t, clock);
                break;
            }
            t -= nLength;
        }
    }
}

void CSignRenderer::RenderShown(QImage* pFrame, const QDateTime& clock)
{
    if (!StartFrame(pFrame, Size()))
        return;
    for (const QList<int>& items : std::as_const(m_zoneItems))
        if (!items.isEmpty())
            DrawItem(pFrame, m_items[size_t(items.first())].get(), ShownAtMs(items.first()), clock);
}

QImage CSignRenderer::Frame(qint64 nMs, const QDateTime& clock)
{
    QImage frame;
    Render(&frame, nMs, clock);
    return frame;
}

qint64 CSignRenderer::MessageMs(int i) const
{
    if (i < 0 || size_t(i) >= m_items.size())
        return 0;
    const Item& item = *m_items[size_t(i)];
    return item.effect->DurationMs() * item.nPages;
}

int CSignRenderer::PageCount(int i) const
{
    return i >= 0 && size_t(i) < m_items.size() ? m_items[size_t(i)]->nPages : 0;
}

qint64 CSignRenderer::ShownAtMs(int i) const
{
    return i >= 0 && size_t(i) < m_items.size() ? m_items[size_t(i)]->effect->ShownAtMs() : 0;
}

qint64 CSignRenderer::CycleMs(int nZone) const
{
    qint64 n = 0;
    if (nZone >= 0 && nZone < m_zoneItems.size())
        for (int i : m_zoneItems[nZone])
            n += MessageMs(i);
    return n;
}

qint64 CSignRenderer::LongestCycleMs() const
{
    qint64 n = 0;
    for (int z = 0; z < m_zoneItems.size(); ++z)
        n = qMax(n, CycleMs(z));
    return n;
}

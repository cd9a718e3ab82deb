// The sign renderer on small screens: where LEDs light and in what colour,
// the rows of each font, the effects' motion and end, borders, clocks and
// the enlarged picture.
#include "LedScale.h"
#include "SignRenderer.h"
#include "SignTimeFormat.h"

#include <QtTest>

namespace
{
const QDateTime kClock(QDate(2024, 1, 2), QTime(15, 0, 0)); // a Tuesday

CSignScreen Screen(int w, int h, const QList<QRect>& zones, int nColorType = 1, int nCardType = 0)
{
    CSignScreen screen;
    screen.nWidth = w;
    screen.nHeight = h;
    screen.nColorType = nColorType;
    screen.nCardType = nCardType;
    screen.zones = zones;
    return screen;
}

CSignMessage Text(const QString& strText, int nEffect = 1, int nColor = 0, int nFont = 0)
{
    CSignMessage m;
    m.strBody = strText;
    m.nEffect = nEffect;
    m.nColor = nColor;
    m.nFont = nFont;
    return m;
}

QImage Shown(const CSignScreen& screen, const QList<CSignMessage>& messages)
{
    CSignRenderer renderer(screen, messages);
    QImage frame;
    renderer.RenderShown(&frame, kClock);
    return frame;
}

QRgb At(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xffffffu;
}

// The rectangle around every lit LED; empty when none is lit.
QRect LitBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (At(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}
} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void litOnlyInsideTheZoneInTheMessageColour_data()
    {
        QTest::addColumn<int>("colorType");
        QTest::addColumn<int>("color");
        QTest::addColumn<QRect>("zone");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("dual, red") << 1 << 0 << QRect(16, 16, 32, 16) << QRgb(0xff0000);
        QTest::newRow("dual, green") << 1 << 1 << QRect(0, 0, 48, 16) << QRgb(0x00ff00);
        QTest::newRow("full, yellow") << 2 << 2 << QRect(32, 0, 32, 32) << QRgb(0xffff00);
        QTest::newRow("single colour shows red")
            << 0 << 1 << QRect(0, 16, 64, 16) << QRgb(0xff0000);
        QTest::newRow("unknown colour is red") << 1 << 7 << QRect(0, 0, 32, 16) << QRgb(0xff0000);
    }
    void litOnlyInsideTheZoneInTheMessageColour()
    {
        QFETCH(int, colorType);
        QFETCH(int, color);
        QFETCH(QRect, zone);
        QFETCH(QRgb, expected);
        // Zone 1 is the one under test; zone 0 has no message and stays dark.
        const CSignScreen screen = Screen(64, 32, {QRect(0, 0, 16, 16), zone}, colorType);
        CSignMessage m = Text(QStringLiteral("国国国国国"), 1, color);
        m.nZone = 1;
        const QImage frame = Shown(screen, {m});
        QCOMPARE(frame.size(), QSize(64, 32));
        int nLit = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const QRgb c = At(frame, x, y);
                if (!c)
                    continue;
                ++nLit;
                QVERIFY2(zone.contains(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                QCOMPARE(c, expected); // fully on, never a shade
            }
        QVERIFY(nLit > 40);
    }

    void glyphHeightOfEachFont_data()
    {
        QTest::addColumn<int>("cardType");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("rows");
        QTest::newRow("font 0") << 0 << 0 << 16;
        QTest::newRow("font 1") << 0 << 1 << 32;
        QTest::newRow("font 2, RI-ZOR-O21") << 0 << 2 << 16;
        QTest::newRow("font 3, RI-ZOR-O21") << 0 << 3 << 32;
        QTest::newRow("font 2, VI-DAD-A21") << 1 << 2 << 48;
        QTest::newRow("font 3, VI-DAD-A21") << 1 << 3 << 64;
    }
    void glyphHeightOfEachFont()
    {
        QFETCH(int, cardType);
        QFETCH(int, font);
        QFETCH(int, rows);
        const CSignScreen screen = Screen(128, 64, {QRect(0, 0, 128, 64)}, 1, cardType);
        // A character that fills its square: its lit rows are the font's
        // height, give or take the face's margin.
        const QRect glyph = LitBounds(Shown(screen, {Text(QStringLiteral("国"), 1, 0, font)}));
        QVERIFY2(glyph.height() <= rows && glyph.height() >= rows * 3 / 4,
                 qPrintable(QString::number(glyph.height())));
        QVERIFY(glyph.width() <= rows);
    }

    void theTwoFacesDiffer()
    {
        // Fonts 1 and 3 of a RI-ZOR-O21 are both 32 rows: the plain and the
        // bold face.
        const CSignScreen screen = Screen(64, 32, {QRect(0, 0, 64, 32)});
        QVERIFY(Shown(screen, {Text(QStringLiteral("欢迎"), 1, 0, 1)}) !=
                Shown(screen, {Text(QStringLiteral("欢迎"), 1, 0, 3)}));
    }

    void scrollMovesAColumnPerStep_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("steps");
        QTest::newRow("fastest, 5 steps") << 0 << 5;
        QTest::newRow("speed 1, 12 steps") << 1 << 12;
        QTest::newRow("speed z, 3 steps") << 35 << 3;
    }
    void scrollMovesAColumnPerStep()
    {
        QFETCH(int, speed);
        QFETCH(int, steps);
        const QRect zone(8, 0, 48, 16);
        const CSignScreen screen = Screen(64, 16, {zone});
        CSignMessage m = Text(QStringLiteral("AB CD"), 2);
        m.nSpeed = speed;
        CSignRenderer renderer(screen, {m});
        const qint64 nStep = 10 + 10 * speed;
        const qint64 t1 = 20 * nStep;
        const QImage a = renderer.Frame(t1, kClock);
        const QImage b = renderer.Frame(t1 + steps * nStep + nStep / 2, kClock);
        QVERIFY(!LitBounds(a).isEmpty());
        QCOMPARE(LitBounds(b).left(), LitBounds(a).left() - steps);
        for (int y = 0; y < 16; ++y)
            for (int x = zone.left(); x + steps <= zone.right(); ++x)
                QCOMPARE(At(b, x, y), At(a, x + steps, y));
        // Shown whole: the line's first column at the zone's left edge (the
        // letter's own margin aside).
        QCOMPARE(Shown(screen, {m}), renderer.Frame(zone.width() * nStep, kClock));
        QVERIFY(LitBounds(Shown(screen, {m})).left() - zone.left() <= 1);
    }

    void everyEffectEndsWithTheMessageWhole_data()
    {
        QTest::addColumn<int>("effect");
        for (int e = 0; e <= 44; ++e)
            if (e != 2)
                QTest::newRow(qPrintable(QStringLiteral("effect %1").arg(e))) << e;
    }
    void everyEffectEndsWithTheMessageWhole()
    {
        QFETCH(int, effect);
        const QRect zone(16, 8, 64, 32);
        const CSignScreen screen = Screen(96, 48, {zone});
        const CSignMessage shown = Text(QStringLiteral("欢迎光临"), 1, 1);
        CSignMessage m = shown;
        m.nEffect = effect;
        m.nStay = 2;
        CSignRenderer renderer(screen, {m});
        const QImage whole = Shown(screen, {shown});
        QCOMPARE(renderer.Frame(renderer.ShownAtMs(0), kClock), whole);
        QCOMPARE(renderer.Frame(renderer.ShownAtMs(0) + 1500, kClock), whole); // the stay
        QCOMPARE(renderer.MessageMs(0), renderer.ShownAtMs(0) + 2000);
        if (effect == 1)
            return;
        // A third of the way it is on its way in, and draws nowhere but its zone.
        const QImage half = renderer.Frame(renderer.ShownAtMs(0) / 3, kClock);
        QVERIFY(half != whole);
        const QRect lit = LitBounds(half);
        QVERIFY(lit.isEmpty() || zone.contains(lit));
    }

    void zonesPlayTheirMessagesInTurn()
    {
        const CSignScreen screen = Screen(32, 16, {QRect(0, 0, 32, 16)});
        CSignMessage a = Text(QStringLiteral("A"), 1);
        a.nStay = 1;
        CSignMessage b = Text(QStringLiteral("B"), 1, 1);
        b.nStay = 2;
        CSignRenderer renderer(screen, {a, b});
        QCOMPARE(renderer.CycleMs(0), 3000);
        QCOMPARE(renderer.Frame(500, kClock), Shown(screen, {a}));
        QCOMPARE(renderer.Frame(1500, kClock), Shown(screen, {b}));
        QCOMPARE(renderer.Frame(3500, kClock), Shown(screen, {a})); // round again
    }

    void aLongTextPlaysPageByPage()
    {
        // Two characters a line, one line a page: three pages of a second.
        const CSignScreen screen = Screen(32, 16, {QRect(0, 0, 32, 16)});
        CSignMessage m = Text(QStringLiteral("一二三四五六"), 1);
        m.nStay = 1;
        CSignRenderer renderer(screen, {m});
        QCOMPARE(renderer.PageCount(0), 3);
        QCOMPARE(renderer.MessageMs(0), 3000);
        QCOMPARE(renderer.Frame(500, kClock), Shown(screen, {Text(QStringLiteral("一二"))}));
        QCOMPARE(renderer.Frame(1500, kClock), Shown(screen, {Text(QStringLiteral("三四"))}));
        QCOMPARE(renderer.Frame(2500, kClock), Shown(screen, {Text(QStringLiteral("五六"))}));
    }

    void borderRunsRoundTheZoneEdge()
    {
        const QRect zone(8, 4, 32, 16);
        const CSignScreen screen = Screen(48, 24, {zone});
        CSignMessage m = Text(QString(), 1);
        m.nStay = 5;
        m.nBorder = 1 + 6 * 3 + 1; // style 4: fast, clockwise, green; chains of 2
        CSignRenderer renderer(screen, {m});
        const QImage a = renderer.Frame(0, kClock);
        const QImage b = renderer.Frame(40, kClock);
        int nLit = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 48; ++x)
                if (At(a, x, y))
                {
                    ++nLit;
                    const bool bEdge = x == zone.left() || x == zone.right() || y == zone.top() ||
                                       y == zone.bottom();
                    QVERIFY(zone.contains(x, y) && bEdge);
                    QCOMPARE(At(a, x, y), QRgb(0x00ff00));
                }
        QCOMPARE(nLit, (2 * (32 + 16) - 4) / 2);
        // Clockwise: along the top edge the chain moves right by one.
        for (int x = zone.left() + 1; x < zone.right(); ++x)
            QCOMPARE(At(b, x, zone.top()), At(a, x - 1, zone.top()));

        m.nBorder = 1 + 6 * 2; // style 3: slow blinking red
        CSignRenderer blinking(screen, {m});
        QVERIFY(!LitBounds(blinking.Frame(100, kClock)).isEmpty());
        QVERIFY(LitBounds(blinking.Frame(600, kClock)).isEmpty());
    }

    void clockFaceAtThreeOClock()
    {
        const CSignScreen screen = Screen(64, 32, {QRect(32, 0, 32, 32)});
        CSignMessage m;
        m.nType = 1;
        m.nEffect = 1;
        m.nZone = 0;
        const QImage frame = Shown(screen, {m}); // 15:00:00
        const int cx = 32 + 16;
        const int cy = 16;
        // Hour hand to the right, minute and second hands straight up.
        QVERIFY(At(frame, cx + 5, cy) || At(frame, cx + 5, cy - 1));
        QVERIFY(At(frame, cx, cy - 9) || At(frame, cx - 1, cy - 9));
        // Nothing towards nine or six o'clock but the hour marks at the rim.
        for (int d = 3; d < 12; ++d)
        {
            QCOMPARE(At(frame, cx - d, cy), QRgb(0));
            QCOMPARE(At(frame, cx - 1, cy + d), QRgb(0));
        }
        QVERIFY(At(frame, cx - 15, cy) || At(frame, cx - 16, cy) || At(frame, cx - 15, cy - 1));
        QVERIFY(LitBounds(frame).left() >= 32);
    }

    void digitalClockShowsItsFormatAtTheClockTime()
    {
        const CSignScreen screen = Screen(64, 16, {QRect(0, 0, 64, 16)});
        CSignMessage m;
        m.nType = 2;
        m.nEffect = 1;
        m.nFont = 3; // a clock is drawn in 16 rows whatever the font
        m.strBody = QStringLiteral("%H:%m:%S");
        QCOMPARE(Shown(screen, {m}), Shown(screen, {Text(QStringLiteral("15:00:00"))}));
    }

    void timeFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("preset 1") << QStringLiteral("%Y年%M月%D日 星期%w %H:%m:%S")
                                  << QStringLiteral("24年01月02日 星期二 13:04:05");
        QTest::newRow("12 hours") << QStringLiteral("%h:%m %A") << QStringLiteral("01:04 PM");
        QTest::newRow("English day") << QStringLiteral("%We") << QStringLiteral("Tue");
        QTest::newRow("unknown codes stay")
            << QStringLiteral("%x %W 100%") << QStringLiteral("%x %W 100%");
    }
    void timeFormat()
    {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(SignFormatTime(format, QDateTime(QDate(2024, 1, 2), QTime(13, 4, 5))), text);
    }

    void enlargedLedsAreRoundDotsWithGaps()
    {
        QImage frame(2, 1, QImage::Format_RGB32);
        frame.setPixel(0, 0, qRgb(255, 0, 0));
        frame.setPixel(1, 0, qRgb(0, 0, 0));
        const QImage big = EnlargeLeds(frame, 8);
        QCOMPARE(big.size(), QSize(16, 8));
        QCOMPARE(At(big, 4, 4), QRgb(0xff0000));  // the lit LED's middle
        QCOMPARE(At(big, 0, 0), QRgb(0));         // the gap at its corner
        QCOMPARE(At(big, 7, 4), QRgb(0));         // and between two LEDs
        QCOMPARE(At(big, 12, 4), QRgb(0x282828)); // a dark LED, dimly seen
        QCOMPARE(EnlargeLeds(frame, 1), frame);
        // A picture past what an image can hold is a null image for the
        // caller to report, never a crash or a wrapped size.
        QVERIFY(EnlargeLeds(QImage(2048, 1, QImage::Format_RGB32), 1 << 19).isNull());
    }

    void damagedInputDrawsWithoutHarm()
    {
        // Zones off the screen, huge or negative, messages of missing zones.
        const CSignScreen screen =
            Screen(32, 16, {QRect(-50, -50, 40, 40), QRect(20, 10, 100000, 100000)});
        CSignMessage a = Text(QStringLiteral("x"), 40);
        CSignMessage b = Text(QStringLiteral("y"), 99);
        b.nZone = 1;
        b.nBorder = 99;
        CSignMessage c = Text(QStringLiteral("z"));
        c.nZone = 5;
        CSignMessage d = Text(QString(1000000, u'长'), 2); // a scroll of a million characters
        d.nZone = 1;
        CSignRenderer renderer(screen, {a, b, c, d});
        QCOMPARE(renderer.MessageCount(), 3);
        QCOMPARE(renderer.Frame(123, kClock).size(), QSize(32, 16));
        QVERIFY(renderer.CycleMs(1) > 0);

        CSignScreen huge = screen;
        huge.nWidth = 1 << 30;
        huge.nHeight = -5;
        QCOMPARE(CSignRenderer(huge, {a}).Size(), QSize(2048, 1));
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"

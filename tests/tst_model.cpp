// The project model: cards, zones, messages and the card list.
#include "DivObj.h"
#include "ExportList.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxProject.h"
#include "LanguageManager.h"
#include "ProjectFile.h"

#include <QtTest>

namespace
{
// A card whose every stored value differs from a new card's, with two zones
// and two messages that differ from each other and from the defaults.
CGsmCard* OddCard()
{
    // Returned raw: each caller hands it to a project through AddCard, and the project's cleanup
    // removes it along with the other cards.
    auto* pCard = new CGsmCard;
    pCard->SetName(QStringLiteral("原卡"));
    pCard->SetId(7);
    pCard->SetCardType(1);
    pCard->SetSendMode(3);
    pCard->SetChecked(0);
    pCard->SetWidth(160);
    pCard->SetHeight(48);
    pCard->SetColorType(2);
    pCard->SetRowOrder(1);
    pCard->SetDataPolarity(1);
    pCard->SetOePolarity(0);
    pCard->SetScanMode(5);
    pCard->SetBindPhones(QStringLiteral("13800000001|13800000002|"));
    pCard->SetDtuPhones(QStringLiteral("13900000001||13900000003"));
    // Only slot 2 of the brightness table and slot 3 of the power table are changed, so a copy
    // must reach past the first slot.
    pCard->GetBrightSlots()[2] = CBrightSlot{6, 18, 7, 1};
    pCard->GetPowerSlots()[3] = CPowerSlot{7, 30, 22, 15, 1};
    // The card's own first zone is moved too, so neither zone matches a default zone.
    pCard->GetZoneList().first()->SetX(16);
    auto* pZone = new CDivObj;
    pCard->AddZone(pZone);
    pZone->SetX(32);
    pZone->SetY(16);
    pZone->SetCx(48);
    pZone->SetCy(32);
    // Both messages take every value from i, so they differ from each other; page 0 points at zone
    // 1 and page 1 at zone 0.
    for (int i = 0; i < 2; ++i)
    {
        auto* pPage = new CGsmPage(pCard);
        pCard->AddPage(pPage);
        pPage->SetType(i + 1);
        pPage->SetEffect(30 + i);
        pPage->SetSpeed(20 + i);
        pPage->SetStay(12 + i);
        pPage->SetColor(2 + i);
        pPage->SetZone(1 - i);
        pPage->SetFont(1 + i);
        pPage->SetBorder(8 + i);
        pPage->SetChecked(i);
        pPage->SetTimeFormat(QStringLiteral("%H:%m #%1").arg(i));
        pPage->SetContent(QStringLiteral("第%1条内容").arg(i));
        pPage->SetName(QStringLiteral("消息%1").arg(i));
        pPage->SetCaption(QStringLiteral("标签%1").arg(i));
    }
    return pCard;
}

// The project file of a list that holds only this card.
QByteArray Saved(CGsmCard* pCard)
{
    // Saving a list that holds only this card lets two cards be compared as bytes.
    return ProjectToBytes(QList<CGsmCard*>{pCard}, 0);
}
} // namespace

// The cases share m_project; cleanup empties it and the language strings after each case, so card
// names count from 1 again and default names use the built-in text.
class TestModel : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        m_project.RemoveAllCards();
        g_langManager.ClearStrings();
    }

    void newCardDefaults()
    {
        CGsmCard card;
        QCOMPARE(card.GetName(), QStringLiteral("控制卡1"));
        QCOMPARE(card.IsChecked(), 1);
        QCOMPARE(card.GetId(), 1);
        QCOMPARE(card.GetSendMode(), 0);
        QCOMPARE(card.GetCardType(), 0);
        QCOMPARE(card.GetWidth(), 64);
        QCOMPARE(card.GetHeight(), 32);
        QCOMPARE(card.GetOePolarity(), 1);
        QCOMPARE(card.GetColorType() + card.GetRowOrder() + card.GetDataPolarity() +
                     card.GetScanMode(),
                 0);
        QCOMPARE(card.GetPageCount(), 0);
        QCOMPARE(card.GetDtuPhones(), QString());
        // An unset string gives an empty array here, while the "empty" row of dtuPhones shows that
        // setting "" gives one empty target.
        QVERIFY(card.GetDtuPhoneArray().isEmpty()); // never split until set
        QCOMPARE(card.GetBindPhones(), QString());

        // A new card starts with one zone of 32 by 16 at the origin with index 0, smaller than the
        // card's 64 by 32 screen.
        QCOMPARE(card.GetZoneCount(), 1);
        const CDivObj* z = card.GetZoneList().first();
        QCOMPARE(QList<int>({z->GetX(), z->GetY(), z->GetCx(), z->GetCy(), z->GetIndex()}),
                 QList<int>({0, 0, 32, 16, 0}));

        // Only slot 0 of each table is enabled, and it spans the whole day; the loop below checks
        // that every other slot is zero.
        const auto& b = card.GetBrightSlots();
        QCOMPARE(QList<int>({b[0].m_nStartHour, b[0].m_nEndHour, b[0].m_nLevel, b[0].m_bEnabled}),
                 QList<int>({0, 23, 0, 1}));
        const auto& p = card.GetPowerSlots();
        QCOMPARE(QList<int>({p[0].m_nStartHour, p[0].m_nStartMinute, p[0].m_nEndHour,
                             p[0].m_nEndMinute, p[0].m_bEnabled}),
                 QList<int>({0, 0, 23, 59, 1}));
        for (int i = 1; i < CGsmCard::kSlotCount; ++i)
        {
            QCOMPARE(b[i].m_bEnabled + b[i].m_nEndHour + b[i].m_nLevel, 0);
            QCOMPARE(p[i].m_bEnabled + p[i].m_nEndHour + p[i].m_nEndMinute, 0);
        }
    }

    void defaultNameCountsTheList()
    {
        // NewCardName counts the cards in the list, not their names: after the first card is
        // renamed to "shop", the third still gets 控制卡3.
        m_project.AddCard(new CGsmCard(m_project.NewCardName()));
        m_project.AddCard(new CGsmCard(m_project.NewCardName()));
        QCOMPARE(m_project.GetCardList()[1]->GetName(), QStringLiteral("控制卡2"));
        m_project.GetCardList().first()->SetName(QStringLiteral("shop"));
        auto* third = new CGsmCard(m_project.NewCardName());
        QCOMPARE(third->GetName(), QStringLiteral("控制卡3"));
        m_project.AddCard(third);
        QCOMPARE(m_project.GetCardCount(), 3);
    }

    void defaultNameFollowsTheLanguage()
    {
        // Language string 2035 replaces the built-in prefix of a default name, and the number is
        // appended to it, so "Card " gives "Card 1".
        g_langManager.SetString(2035, QStringLiteral("Card "));
        CGsmCard card;
        QCOMPARE(card.GetName(), QStringLiteral("Card 1"));
    }

    void rangeCheckedSetters()
    {
        CGsmCard card;
        // Range-checked setters return the value held before the call and keep it when the new
        // value is out of range: SetCardType(1) returns 0, SetCardType(0) returns 1, and 2 or -1
        // are refused.
        QCOMPARE(card.SetCardType(1), 0);
        QCOMPARE(card.SetCardType(0), 1);
        QCOMPARE(card.SetCardType(2), 0); // refused: keeps 0
        QCOMPARE(card.GetCardType(), 0);
        QCOMPARE(card.SetCardType(-1), 0);

        // Send modes 3 and 4 are accepted and 5 and -1 are refused, so the mode stays 3 until
        // SetSendMode(4).
        QCOMPARE(card.SetSendMode(3), 0);
        QCOMPARE(card.SetSendMode(5), 3);
        QCOMPARE(card.SetSendMode(-1), 3);
        QCOMPARE(card.GetSendMode(), 3);
        QCOMPARE(card.SetSendMode(4), 3); // SMS
        QCOMPARE(card.SetSendMode(3), 4);

        // SetId keeps the last positive id: 0 and -3 both leave 7 in place.
        card.SetId(7);
        card.SetId(0);
        card.SetId(-3);
        QCOMPARE(card.GetId(), 7);

        card.SetWidth(99999); // unchecked setters store anything
        QCOMPARE(card.GetWidth(), 99999);
    }

    void bindPhones()
    {
        CGsmCard card;
        // The one-character text and the empty text are both refused, so the first value stays; a
        // 200-character text is cut to its first 167 characters.
        card.SetBindPhones(QStringLiteral("13800000000|"));
        card.SetBindPhones(QStringLiteral("1"));
        card.SetBindPhones(QString());
        QCOMPARE(card.GetBindPhones(), QStringLiteral("13800000000|"));
        card.SetBindPhones(QString(200, u'7'));
        QCOMPARE(card.GetBindPhones(), QString(167, u'7'));
    }

    void dtuPhones_data()
    {
        // Each row gives the text set, the text stored and the targets split from it. A bar is
        // appended only when the text does not already end with one, and the split drops the part
        // after that last bar: "1||2" is stored as "1||2|" and gives "1", "" and "2"; "" is stored
        // as "|" and gives one empty target.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("targets");
        QTest::newRow("two") << "138|139"
                             << "138|139|" << QStringList{"138", "139"};
        QTest::newRow("closed") << "138|"
                                << "138|" << QStringList{"138"};
        QTest::newRow("empty") << ""
                               << "|" << QStringList{""};
        QTest::newRow("double bar") << "1||2"
                                    << "1||2|" << QStringList{"1", "", "2"};
    }
    void dtuPhones()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QStringList, targets);
        CGsmCard card;
        card.SetDtuPhones(text);
        QCOMPARE(card.GetDtuPhones(), stored);
        QCOMPARE(card.GetDtuPhoneArray(), targets);
    }

    void zoneNumbering()
    {
        CGsmCard card;
        // Three zones join the one a new card already has; AddZone(nullptr) is ignored, so the
        // count is 4.
        for (int i = 0; i < 3; ++i)
            card.AddZone(new CDivObj);
        card.AddZone(nullptr);
        QCOMPARE(card.GetZoneCount(), 4);
        QList<CDivObj*> zones = card.GetZoneList();
        // Each zone's index equals its place in the list, and x marks each zone so that the order
        // can be checked after a removal.
        for (int i = 0; i < 4; ++i)
        {
            QCOMPARE(zones[i]->GetIndex(), i);
            zones[i]->SetX(i * 100);
        }

        // Removing the first zone renumbers the rest 0 to 2 and keeps their order, as the x values
        // 100, 200 and 300 show.
        card.RemoveZone(zones[0]);
        QCOMPARE(card.GetZoneCount(), 3);
        for (int i = 0; i < 3; ++i)
        {
            QCOMPARE(card.GetZoneList()[i]->GetIndex(), i);
            QCOMPARE(card.GetZoneList()[i]->GetX(), (i + 1) * 100);
        }

        // A zone on the stack that was never added and a null pointer both leave the list as it
        // was.
        CDivObj stranger;
        card.RemoveZone(&stranger); // not the card's: nothing happens
        card.RemoveZone(nullptr);
        QCOMPARE(card.GetZoneCount(), 3);
    }

    void zoneTakesItsWindowAlong()
    {
        CGsmCard card;
        CDivObj* zone = card.GetZoneList().first();
        // QPointer becomes null when its object is deleted, so it shows that removing the zone
        // also deleted the attached window.
        QPointer<QObject> wnd = new QObject;
        zone->AttachWindow(wnd);
        card.RemoveZone(zone);
        QVERIFY(wnd.isNull());

        // A window that its parent already deleted is simply gone.
        auto* z2 = new CDivObj;
        card.AddZone(z2);
        // The window is deleted behind the zone's back; RemoveAllZones must still succeed and
        // leave no zones.
        z2->AttachWindow(new QObject);
        delete z2->GetWindow();
        card.RemoveAllZones();
        QCOMPARE(card.GetZoneCount(), 0);
    }

    // A zone brought onto the screen: at least 16 by 16, no larger than the
    // screen, and moved until it lies within it; any int goes in.
    void zoneKeptOnScreen_data()
    {
        using Ints = QList<int>;
        QTest::addColumn<Ints>("zone"); // x, y, cx, cy
        QTest::addColumn<Ints>("screen");
        QTest::addColumn<Ints>("kept");
        const int kMax = std::numeric_limits<int>::max();
        const int kMin = std::numeric_limits<int>::min();
        // Traced: past the right edge, 240 + 32 = 272 exceeds 256, so x moves to 256 - 32 = 224;
        // past the bottom, 90 + 16 = 106 exceeds 96, so y moves to 96 - 16 = 80.
        QTest::newRow("inside") << Ints{16, 16, 32, 16} << Ints{256, 96} << Ints{16, 16, 32, 16};
        QTest::newRow("wider than the screen")
            << Ints{0, 0, 300, 16} << Ints{256, 96} << Ints{0, 0, 256, 16};
        QTest::newRow("past the right edge")
            << Ints{240, 0, 32, 16} << Ints{256, 96} << Ints{224, 0, 32, 16};
        QTest::newRow("past the bottom")
            << Ints{0, 90, 32, 16} << Ints{256, 96} << Ints{0, 80, 32, 16};
        QTest::newRow("too small") << Ints{0, 0, 5, 0} << Ints{256, 96} << Ints{0, 0, 16, 16};
        QTest::newRow("negative") << Ints{-32, -8, 32, 16} << Ints{256, 96} << Ints{0, 0, 32, 16};
        // The largest ints are cut to the screen's 256 by 96, where the zone fits only at 0,0; the
        // smallest ints are raised to 16 by 16 and moved to 0,0.
        QTest::newRow("largest ints")
            << Ints{kMax, kMax, kMax, kMax} << Ints{256, 96} << Ints{0, 0, 256, 96};
        QTest::newRow("smallest ints")
            << Ints{kMin, kMin, kMin, kMin} << Ints{256, 96} << Ints{0, 0, 16, 16};
        // A screen smaller than 16 still gets a 16 by 16 zone at 0,0, because the minimum size
        // wins over the screen.
        QTest::newRow("screen below 16")
            << Ints{8, 8, 32, 32} << Ints{0, kMin} << Ints{0, 0, 16, 16};
    }
    void zoneKeptOnScreen()
    {
        QFETCH(QList<int>, zone);
        QFETCH(QList<int>, screen);
        QFETCH(QList<int>, kept);
        CDivObj z;
        z.SetX(zone[0]);
        z.SetY(zone[1]);
        z.SetCx(zone[2]);
        z.SetCy(zone[3]);
        // KeepOnScreen takes the screen's width and height and changes all four values in place.
        z.KeepOnScreen(screen[0], screen[1]);
        QCOMPARE((QList<int>{z.GetX(), z.GetY(), z.GetCx(), z.GetCy()}), kept);
    }

    void newPageDefaults()
    {
        CGsmCard card;
        // A page is created against its card, but only AddPage puts it into the card's list.
        auto* page = new CGsmPage(&card);
        QCOMPARE(page->GetCard(), &card);
        QCOMPARE(page->GetName(), QStringLiteral("文本1"));
        QCOMPARE(page->GetContent(), QStringLiteral("欢迎使用"));
        QCOMPARE(page->GetTimeFormat(), QStringLiteral("%H:%m:%S"));
        QCOMPARE(page->GetEffect(), 2);
        QCOMPARE(page->GetSpeed(), 1);
        QCOMPARE(page->GetType() + page->GetStay() + page->GetColor() + page->GetZone() +
                     page->GetFont() + page->GetBorder(),
                 0);
        QCOMPARE(page->GetCaption(), QString());
        QCOMPARE(page->IsChecked(), 1);
        QVERIFY(page->GetCommands().isEmpty());
        card.AddPage(page);
        card.AddPage(new CGsmPage(&card));
        // Default message names count the card's messages plus one, so after two are added the
        // next one is 文本3.
        QCOMPARE(card.GetPageList()[1]->GetName(), QStringLiteral("文本2"));
        auto* third = new CGsmPage(&card);
        QCOMPARE(third->GetName(), QStringLiteral("文本3"));
        delete third; // never appended: the creator owns it
    }

    void caption_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("caption");
        // The caption is the name followed by at most six content characters in brackets, with
        // "..." after the sixth when more follow; empty content gives an empty caption.
        QTest::newRow("six") << "一二三四五六"
                             << "文本1(一二三四五六)";
        QTest::newRow("seven") << "一二三四五六七"
                               << "文本1(一二三四五六...)";
        QTest::newRow("short") << "ab"
                               << "文本1(ab)";
        QTest::newRow("empty") << ""
                               << "";
    }
    void caption()
    {
        QFETCH(QString, content);
        QFETCH(QString, caption);
        CGsmCard card;
        CGsmPage page(&card);
        // The old caption is set first, so each row shows that UpdateCaption replaces it, even
        // with an empty one.
        page.SetCaption(QStringLiteral("old"));
        page.SetContent(content);
        page.UpdateCaption();
        QCOMPARE(page.GetCaption(), caption);
    }

    void pageList()
    {
        CGsmCard card;
        auto* a = new CGsmPage(&card);
        auto* b = new CGsmPage(&card);
        card.AddPage(a);
        // The null page is ignored, so two pages are counted.
        card.AddPage(nullptr);
        card.AddPage(b);
        QCOMPARE(card.GetPageCount(), 2);
        card.RemovePage(a);
        QCOMPARE(card.GetPageList(), QList<CGsmPage*>{b});
        // This page names the card but was never added, so removing it changes nothing.
        CGsmPage stranger(&card);
        card.RemovePage(&stranger);
        QCOMPARE(card.GetPageCount(), 1);
        card.RemoveAllPages();
        QCOMPARE(card.GetPageCount(), 0);
    }

    void cardList()
    {
        auto* a = new CGsmCard;
        m_project.AddCard(a);
        auto* b = new CGsmCard;
        m_project.AddCard(b);
        QPointer<QObject> wnd = new QObject;
        // b gets a window on its zone and a message, so removing b shows that both go with it.
        b->GetZoneList().first()->AttachWindow(wnd);
        b->AddPage(new CGsmPage(b));

        CGsmCard stranger;
        m_project.RemoveCard(&stranger);
        m_project.RemoveCard(nullptr);
        QCOMPARE(m_project.GetCardCount(), 2);

        // b is made current first, so removing it has to clear the current card.
        m_project.SetCurCard(b);
        m_project.RemoveCard(b); // its zones (and their windows) and messages go with it
        QCOMPARE(m_project.GetCardList(), QList<CGsmCard*>{a});
        QVERIFY(wnd.isNull());
        QCOMPARE(m_project.GetCurCard(), nullptr); // never left pointing at a deleted card

        m_project.RemoveAllCards();
        QVERIFY(m_project.GetCardList().isEmpty());
    }

    void cloneCopiesEveryStoredValue()
    {
        CGsmCard* pCard = OddCard();
        m_project.AddCard(pCard);
        m_project.AddCard(new CGsmCard);
        const quint64 nGeneration = m_project.GetGeneration();

        // Clone takes the copy's name from its caller and returns the copy outside any project;
        // with two cards in the project, NewCardName gives 控制卡3.
        const std::unique_ptr<CGsmCard> pCopy = pCard->Clone(m_project.NewCardName());
        // Nothing in the project changed yet, and the copy is not in it.
        QCOMPARE(m_project.GetGeneration(), nGeneration);
        QCOMPARE(m_project.GetCardCount(), 2);
        QCOMPARE(pCopy->GetProject(), nullptr);
        // Named as its maker says: here as a new card would be now.
        QCOMPARE(pCopy->GetName(), QStringLiteral("控制卡3"));

        // Everything the project file holds, apart from the name.
        const QByteArray original = Saved(pCard);
        QVERIFY(original != Saved(m_project.GetCardList()[1])); // the fixture is no default card
        // The name is copied over, so the byte comparison covers every other saved value.
        pCopy->SetName(pCard->GetName());
        QCOMPARE(Saved(pCopy.get()), original);

        // And what it does not hold.
        QCOMPARE(pCopy->GetDtuPhoneArray(), pCard->GetDtuPhoneArray());
        for (int i = 0; i < CGsmCard::kSlotCount; ++i)
        {
            const CBrightSlot& a = pCard->GetBrightSlots()[i];
            const CBrightSlot& b = pCopy->GetBrightSlots()[i];
            QCOMPARE(QList<int>({b.m_nStartHour, b.m_nEndHour, b.m_nLevel, b.m_bEnabled}),
                     QList<int>({a.m_nStartHour, a.m_nEndHour, a.m_nLevel, a.m_bEnabled}));
            const CPowerSlot& c = pCard->GetPowerSlots()[i];
            const CPowerSlot& d = pCopy->GetPowerSlots()[i];
            QCOMPARE(QList<int>({d.m_nStartHour, d.m_nStartMinute, d.m_nEndHour, d.m_nEndMinute,
                                 d.m_bEnabled}),
                     QList<int>({c.m_nStartHour, c.m_nStartMinute, c.m_nEndHour, c.m_nEndMinute,
                                 c.m_bEnabled}));
        }

        // The copy owns copies, never the original's records.
        QCOMPARE(pCopy->GetZoneCount(), 2);
        QCOMPARE(pCopy->GetPageCount(), 2);
        for (int i = 0; i < 2; ++i)
        {
            // Zones and pages are new objects: their pointers differ from the original's, each
            // zone keeps its index, and each page points back at the copy.
            QVERIFY(pCopy->GetZoneList()[i] != pCard->GetZoneList()[i]);
            QCOMPARE(pCopy->GetZoneList()[i]->GetIndex(), i);
            QVERIFY(pCopy->GetPageList()[i] != pCard->GetPageList()[i]);
            QCOMPARE(pCopy->GetPageList()[i]->GetCard(), pCopy.get());
        }
        // So the copy builds the same commands.
        for (int i = 0; i < 2; ++i)
        {
            QStringList a, b;
            // BuildCommands with the same arguments must give the same lines for a message and for
            // its copy.
            pCard->GetPageList()[i]->BuildCommands(&a, 0);
            pCopy->GetPageList()[i]->BuildCommands(&b, 0);
            QCOMPARE(b, a);
        }
    }

    void cloneOfAMessage()
    {
        CGsmCard* pCard = OddCard();
        m_project.AddCard(pCard);
        CGsmPage* pPage = pCard->GetPageList()[1];
        // CloneInto makes the card the copy's owner but leaves it out of the list; InsertPage at 2
        // then appends it after the two messages.
        std::unique_ptr<CGsmPage> pCopy = pPage->CloneInto(pCard);
        QCOMPARE(pCopy->GetCard(), pCard);
        QCOMPARE(pCard->GetPageCount(), 2); // the creator appends it

        // Stored the same as the original, name and caption included.
        pCard->InsertPage(2, std::move(pCopy));
        const QByteArray withCopy = Saved(pCard);
        QByteArrayList pages;
        // Each <gsmpage> element is cut from its start to its closing tag, and the search goes on
        // from one past the last start, so pages holds the three messages in order.
        for (qsizetype n = withCopy.indexOf("<gsmpage>"); n >= 0;
             n = withCopy.indexOf("<gsmpage>", n + 1))
            pages << withCopy.mid(n, withCopy.indexOf("</gsmpage>", n) - n);
        QCOMPARE(pages.size(), 3);
        // The copy, pages[2], must save exactly as pages[1], the message it was made from.
        QCOMPARE(pages[2], pages[1]);

        // A new message's name counts the card's messages.
        QCOMPARE(CGsmPage::NewName(pCard), QStringLiteral("文本4"));
        // Without a card there is nothing to count, so the name is 文本1.
        QCOMPARE(CGsmPage::NewName(nullptr), QStringLiteral("文本1"));
    }

    // The edits that undo and redo use: records leave their list alive and
    // come back in their place, and each step is an edit of the project.
    void takeAndInsertKeepRecordsAlive()
    {
        CKxProject& project = m_project;
        CGsmCard* pA = OddCard();
        project.AddCard(pA);
        auto* pB = new CGsmCard;
        project.AddCard(pB);
        CGsmPage* pPage = pA->GetPageList()[0];

        quint64 nGeneration = project.GetGeneration();
        // changed() reports whether the generation rose since its last call and then takes the
        // current generation as the new base, so each check sees only the step just before it.
        auto changed = [&]()
        {
            const bool b = project.GetGeneration() > nGeneration;
            nGeneration = project.GetGeneration();
            return b;
        };

        std::unique_ptr<CGsmPage> pTaken = pA->TakePage(pPage);
        QCOMPARE(pTaken.get(), pPage);
        QCOMPARE(pA->GetPageCount(), 1);
        QVERIFY(changed());
        // A page already taken is no longer in the list, so taking it again returns null.
        QVERIFY(!pA->TakePage(pPage));
        pA->InsertPage(0, std::move(pTaken));
        QCOMPARE(pA->GetPageList()[0], pPage);
        QVERIFY(changed());

        QVERIFY(pA->MovePage(0, 1));
        QCOMPARE(pA->GetPageList()[1], pPage);
        QVERIFY(changed());
        // With two pages, index 2 is out of range, and -1 is refused too; neither refused move
        // changes the generation.
        QVERIFY(!pA->MovePage(1, 2));
        QVERIFY(!pA->MovePage(-1, 0));
        QVERIFY(!changed());

        project.SetCurCard(pA);
        // pA is current when it is taken, so TakeCard must clear the current card.
        std::unique_ptr<CGsmCard> pCard = project.TakeCard(pA);
        QCOMPARE(pCard.get(), pA);
        QCOMPARE(project.GetCardList(), QList<CGsmCard*>{pB});
        QCOMPARE(project.GetCurCard(), nullptr); // never left pointing outside the list
        QVERIFY(changed());
        // Out of the project, its edits are nobody's.
        pCard->SetWidth(pCard->GetWidth() + 16);
        pCard->GetPageList()[0]->SetStay(7);
        pCard->GetZoneList()[0]->SetX(16);
        QVERIFY(!changed());
        // The card is out of the list, so a second take returns null.
        QVERIFY(!project.TakeCard(pA));
        // InsertCard puts the card back at position 0 with both of its messages.
        project.InsertCard(0, std::move(pCard));
        QCOMPARE(project.GetCardList(), (QList<CGsmCard*>{pA, pB}));
        QCOMPARE(pA->GetPageCount(), 2);
        QVERIFY(changed());
        // Back in, they are the project's again: the card's, a message's, a zone's.
        pA->SetWidth(pA->GetWidth() + 16);
        QVERIFY(changed());
        pA->GetPageList()[0]->SetStay(8);
        QVERIFY(changed());
        pA->GetZoneList()[0]->SetX(32);
        QVERIFY(changed());

        // Whatever holds cards learns when they all go.
        QSignalSpy cleared(&project, &CKxProject::cardsCleared);
        project.RemoveAllCards();
        QCOMPARE(cleared.size(), 1);
    }

    // Each build of a card's commands numbers from nothing: no list is kept
    // from one send or export to the next.
    void commandListStartsAfreshEachTime()
    {
        CGsmCard* pCard = OddCard();
        m_project.AddCard(pCard);
        int nMessages = 0;
        // Both builds use the same card and the same counter, and the second text must equal the
        // first.
        const QString strFirst = CardExportBlock(pCard, true, &nMessages);
        QCOMPARE(CardExportBlock(pCard, true, &nMessages), strFirst);
        QCOMPARE(nMessages, 4);
        QVERIFY(strFirst.contains(u'\n'));
    }

    // Two projects open side by side, as two documents or a document and a
    // command-line run: cards, current card, version, names and changes are
    // each project's own.
    void twoProjectsSideBySide()
    {
        CKxProject one;
        CKxProject two;
        // Names count each project's own list: one holds two cards and two holds one.
        one.AddCard(new CGsmCard(one.NewCardName()));
        one.AddCard(new CGsmCard(one.NewCardName()));
        two.AddCard(new CGsmCard(two.NewCardName()));
        QCOMPARE(one.NewCardName(), QStringLiteral("控制卡3"));
        QCOMPARE(two.NewCardName(), QStringLiteral("控制卡2"));
        one.SetProjectVer(3);
        // The version and current card set on one must not show on two.
        one.SetCurCard(one.GetCardList()[1]);
        QCOMPARE(two.GetProjectVer(), 0);
        QCOMPARE(two.GetCurCard(), nullptr);

        QSignalSpy oneChanged(&one, &CKxProject::changed);
        QSignalSpy twoChanged(&two, &CKxProject::changed);
        two.GetCardList()[0]->SetHeight(64);
        QCOMPARE(twoChanged.size(), 1);
        QCOMPARE(oneChanged.size(), 0);
        QVERIFY(two.IsModified());
        QVERIFY(!one.IsModified());

        // A card moved from one to the other reports to its new project.
        two.InsertCard(1, one.TakeCard(one.GetCardList()[0]));
        QCOMPARE(one.GetCardCount(), 1);
        QCOMPARE(two.GetCardCount(), 2);
        QCOMPARE(one.GetCurCard(), one.GetCardList()[0]); // the other card stays current
        const int nOne = int(oneChanged.size());
        const int nTwo = int(twoChanged.size());
        // The moved card now reports its changes to two alone.
        two.GetCardList()[1]->SetWidth(96);
        QCOMPARE(oneChanged.size(), nOne);
        QCOMPARE(twoChanged.size(), nTwo + 1);

        // Each saves and loads as itself.
        const QByteArray bytesOne = ProjectToBytes(one);
        // The version set on one appears in its saved bytes as ver="3".
        QVERIFY(bytesOne.contains("ver=\"3\""));
        QVERIFY(ProjectToBytes(two) != bytesOne);
        // Emptying one leaves two's cards in place, including the card moved over from one.
        one.RemoveAllCards();
        QCOMPARE(two.GetCardCount(), 2);
    }

private:
    CKxProject m_project;
};

QTEST_GUILESS_MAIN(TestModel)
#include "tst_model.moc"

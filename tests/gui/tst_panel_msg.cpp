// kx-gui-test: both command sets
// The message editor: lists, the live command field, the LED preview of the
// message on its card's screen, the type layout and the zone list.
#include "tst_panel_fixture.h"

#include "DlgMsg.h"
#include "FieldRules.h"
#include "KxLinkText.h"
#include "PreviewFont.h"
#include "SignContent.h"
#include "SignRenderer.h"
#include "SignView.h"

#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>

class TestPanelMsg : public QObject
{
    Q_OBJECT

    std::unique_ptr<CPanelFixture> m_pFix;
    std::unique_ptr<CDlgMsg> m_pDlg;
    CGsmPage* m_pPage = nullptr;

    QComboBox* Combo(int nId) { return Ctrl<QComboBox>(m_pDlg.get(), nId); }
    QString CommandField() { return Ctrl<QPlainTextEdit>(m_pDlg.get(), 1035)->toPlainText(); }
    QWidget* W(int nId) { return FindCtrl(m_pDlg.get(), nId); }
    // The preview with the message shown whole, one pixel per LED.
    QImage Shown() { return Ctrl<CSignView>(m_pDlg.get(), 1018)->ShownFrame(); }
    // The lit LEDs of a frame: their colours and the rows they span.
    struct Lit
    {
        QSet<QRgb> colors;
        int nTop = INT_MAX, nBottom = -1, nCount = 0;
    };
    static Lit LitOf(const QImage& frame)
    {
        Lit lit;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (const QRgb c = frame.pixel(x, y) & 0xffffff)
                {
                    lit.colors.insert(c);
                    lit.nTop = qMin(lit.nTop, y);
                    lit.nBottom = y;
                    ++lit.nCount;
                }
        return lit;
    }

    // The panel as the main window brings it up for a selected message.
    void Open(CGsmPage* pPage)
    {
        m_pDlg->SetPage(pPage);
        QVERIFY(BringUp(m_pDlg.get()));
    }

private slots:
    void init()
    {
        m_pFix = std::make_unique<CPanelFixture>();
        m_pPage = new CGsmPage(m_pFix->Card());
        m_pFix->Card()->AddPage(m_pPage);
        m_pDlg = std::make_unique<CDlgMsg>(m_pFix->Project(), nullptr);
        Open(m_pPage);
    }
    void cleanup()
    {
        m_pDlg.reset();
        m_pFix.reset();
    }

    void listsAndLoad()
    {
        // Entries of the active language's option lists, and the built lists.
        QCOMPARE(Combo(1019)->count(), 1); // a new card has one zone
        QCOMPARE(Combo(1019)->itemText(0), QStringLiteral("0"));
        QCOMPARE(Combo(1020)->count(), 4);
        QCOMPARE(Combo(1021)->count(), 3);
        QCOMPARE(Combo(1021)->itemText(2), QStringLiteral("黄色"));
        QCOMPARE(Combo(1022)->count(), 45);
        QCOMPARE(Combo(1022)->itemText(44), QStringLiteral("斜向左展"));
        QCOMPARE(Combo(1023)->count(), 34);
        QCOMPARE(Combo(1023)->itemText(33), QStringLiteral("125"));
        QCOMPARE(Combo(1024)->count(), 3);
        QCOMPARE(Combo(1025)->count(), 36);
        QCOMPARE(Combo(1025)->itemText(35), QStringLiteral("z"));
        QCOMPARE(Combo(1026)->count(), 55);
        QCOMPARE(Combo(1026)->itemText(54), QStringLiteral("慢速，闪烁，黄色 6"));
        QCOMPARE(Combo(1132)->count(), 3);

        // The default message, loaded, and its command: the example of the
        // command format in either set.
        QCOMPARE(Combo(1022)->currentIndex(), 2);
        QCOMPARE(Combo(1025)->currentIndex(), 1);
        QCOMPARE(Ctrl<QPlainTextEdit>(m_pDlg.get(), 1039)->toPlainText(),
                 QStringLiteral("欢迎使用"));
        QCOMPARE(Combo(1132)->currentText(), QStringLiteral("%H:%m:%S"));
        QCOMPARE(CommandField(), Cmd(CMD_MESSAGE, QStringLiteral("00002101000欢迎使用")));
        // The preview shows the loaded message: red LEDs on the dark screen.
        QCOMPARE(Shown().size(), QSize(64, 32));
        QCOMPARE(LitOf(Shown()).colors, QSet<QRgb>{0xff0000});
    }

    // An editor outside the GUI (the command line, a JSON project) takes
    // exactly the values these lists offer.
    void fieldRulesFollowTheLists()
    {
        const struct
        {
            int nId;
            const char* pszField;
        } lists[] = {{1019, "div"}, {1020, "ft"},   {1021, "clr"}, {1022, "eff"},
                     {1023, "dly"}, {1024, "type"}, {1025, "spd"}, {1026, "edg"}};
        const int nZones = m_pFix->Card()->GetZoneCount();
        for (const auto& l : lists)
        {
            const int nCount = Combo(l.nId)->count();
            QVERIFY2(CFieldRules::CheckPage(l.pszField, nCount - 1, nZones, nullptr), l.pszField);
            QVERIFY2(!CFieldRules::CheckPage(l.pszField, nCount, nZones, nullptr), l.pszField);
            QVERIFY2(!CFieldRules::CheckPage(l.pszField, -1, nZones, nullptr), l.pszField);
        }
    }

    void editsStoreIntoPage_data()
    {
        QTest::addColumn<int>("nId");
        QTest::addColumn<int>("nIndex");
        QTest::addColumn<QString>("strAttributes"); // after the ID

        QTest::newRow("stay 15 s is entry 11") << 1023 << 11 << "021B1000";
        QTest::newRow("effect 36") << 1022 << 36 << "0A101000";
        QTest::newRow("speed z") << 1025 << 35 << "02z01000";
        QTest::newRow("border last") << 1026 << 54 << "0210100S";
        QTest::newRow("colour yellow") << 1021 << 2 << "02103000";
        QTest::newRow("font 3") << 1020 << 3 << "02101030";
        QTest::newRow("clock face") << 1024 << 1 << "A2101000";
    }
    void editsStoreIntoPage()
    {
        QFETCH(int, nId);
        QFETCH(int, nIndex);
        QFETCH(QString, strAttributes);

        QSignalSpy refresh(m_pDlg.get(), &CDlgMsg::refreshItemLabel);
        ChooseByKeys(Combo(nId), nIndex);
        QCOMPARE(Combo(nId)->currentIndex(), nIndex);
        QVERIFY(refresh.count() >= 1);

        const QString strBody = nId == 1024 ? QString() : QStringLiteral("欢迎使用");
        QCOMPARE(CommandField(), Cmd(CMD_MESSAGE, QStringLiteral("000") + strAttributes + strBody));
        QCOMPARE(CommandField(), m_pPage->GetCommands().join(QString()));
        if (nId == 1023)
            QCOMPARE(m_pPage->GetStay(), 11);
    }

    void choosingWithTheMouse()
    {
        QVERIFY(ChooseByMouse(Combo(1022), 7));
        QCOMPARE(m_pPage->GetEffect(), 7);
        QCOMPARE(CommandField(), Cmd(CMD_MESSAGE, QStringLiteral("00007101000欢迎使用")));
    }

    void typingContent()
    {
        QSignalSpy refresh(m_pDlg.get(), &CDlgMsg::refreshItemLabel);
        auto* pEdit = Ctrl<QPlainTextEdit>(m_pDlg.get(), 1039);
        pEdit->setFocus();
        pEdit->selectAll();
        QTest::keyClicks(pEdit, QStringLiteral("Hello sign"));
        QCOMPARE(m_pPage->GetContent(), QStringLiteral("Hello sign"));
        QCOMPARE(m_pPage->GetCaption(), m_pPage->GetName() + QStringLiteral("(Hello ...)"));
        QVERIFY(refresh.count() >= 10); // every keystroke stores
        // The preview followed the typing: the sign now shows what a fresh
        // renderer draws of the stored message.
        CSignRenderer renderer(SignScreenOf(*m_pFix->Card()), {SignMessageOf(*m_pPage)});
        QImage expected;
        renderer.RenderShown(&expected, QDateTime::currentDateTime());
        QCOMPARE(Shown(), expected);
        QCOMPARE(CommandField(), Cmd(CMD_MESSAGE, QStringLiteral("00002101000Hello sign")));
    }

    // A paste with control characters: they are gone from the box and the
    // message, the cursor stays after the paste, and a note says what went.
    void pastedControlCharactersAreDropped()
    {
        auto* pEdit = Ctrl<QPlainTextEdit>(m_pDlg.get(), 1039);
        auto* pNote = m_pDlg->findChild<QLabel*>(QStringLiteral("lblContentNote"));
        QVERIFY(pNote);
        QVERIFY(!pNote->isVisible());
        pEdit->setFocus();
        pEdit->selectAll();
        QTest::keyClicks(pEdit, QStringLiteral("ab"));
        pEdit->moveCursor(QTextCursor::PreviousCharacter);
        QApplication::clipboard()->setText(QStringLiteral("1\x1b[0m\t2\r\n3\x07"));
        QTest::keyClick(pEdit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pEdit->toPlainText(), QStringLiteral("a1[0m\t2\n3b"));
        QCOMPARE(m_pPage->GetContent(), pEdit->toPlainText());
        QCOMPARE(pEdit->textCursor().position(), 9); // before the "b"

        QVERIFY(pNote->isVisible());
        QVERIFY2(pNote->text().contains(QStringLiteral("U+001B, U+0007")),
                 qPrintable(pNote->text()));
        QCOMPARE(pEdit->accessibleDescription(), pNote->text());
        // Typing on keeps the note; the next message starts without it.
        QTest::keyClicks(pEdit, QStringLiteral("c"));
        QVERIFY(pNote->isVisible());
        m_pDlg->SetPage(m_pPage);
        QVERIFY(!pNote->isVisible());
    }

    // What the sign cannot show of the message is said under its text in
    // the preview window's words: green on a single-colour screen, a 32-dot
    // font in the 16-row zone. Set right again, the line goes.
    void noteTellsWhatTheSignCannotShow()
    {
        auto* pEdit = Ctrl<QPlainTextEdit>(m_pDlg.get(), 1039);
        auto* pNote = m_pDlg->findChild<QLabel*>(QStringLiteral("lblContentNote"));
        pEdit->setFocus();
        QTest::keyClicks(pEdit, QStringLiteral("Hi"));
        QVERIFY(!pNote->isVisible());
        Combo(1020)->setCurrentIndex(1);
        QVERIFY(pNote->isVisible());
        const QString strFont =
            KxLinkString(KX_STR_FONT_TOO_TALL).arg(m_pPage->GetName()).arg(32).arg(16);
        QCOMPARE(pNote->text(), strFont);
        m_pFix->Card()->SetColorType(0);
        Combo(1021)->setCurrentIndex(1);
        QCOMPARE(
            pNote->text().split(u'\n'),
            (QStringList{strFont, KxLinkString(KX_STR_COLOR_NOT_SHOWN).arg(m_pPage->GetName())}));
        QCOMPARE(pEdit->accessibleDescription(), pNote->text());
        Combo(1021)->setCurrentIndex(0);
        Combo(1020)->setCurrentIndex(0);
        QVERIFY(!pNote->isVisible());
    }

    // What the card's send mode cannot carry is marked where it stands in
    // the text and named in the note, as the user types and as the mode
    // changes in its own panel.
    void uncarriedCharactersAreMarked()
    {
        auto* pEdit = Ctrl<QPlainTextEdit>(m_pDlg.get(), 1039);
        auto* pNote = m_pDlg->findChild<QLabel*>(QStringLiteral("lblContentNote"));
        const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");
        auto marked = [pEdit]()
        {
            QStringList texts;
            for (const QTextEdit::ExtraSelection& s : pEdit->extraSelections())
                texts << (s.format.underlineStyle() == QTextCharFormat::WaveUnderline
                              ? s.cursor.selectedText()
                              : QStringLiteral("(not underlined)"));
            return texts;
        };
        pEdit->setFocus();
        pEdit->selectAll();
        // As an input method or a paste puts them in, one piece at a time.
        for (const QString& piece : {QStringLiteral("hi "), smile, QStringLiteral(" 한 "), smile})
            pEdit->insertPlainText(piece);
        QCOMPARE(marked(), (QStringList{smile, QStringLiteral("한"), smile}));
        QVERIFY(pNote->isVisible());
        QVERIFY2(pNote->text().contains(QStringLiteral("U+1F600")) &&
                     pNote->text().contains(QStringLiteral("U+D55C")),
                 qPrintable(pNote->text()));
        QVERIFY(pEdit->accessibleDescription().contains(QStringLiteral("U+1F600")));
        // The text box made room for the note.
        QVERIFY(pEdit->geometry().bottom() < pNote->geometry().top());

        // A -U mode carries them: the marks and the note go.
        m_pFix->Card()->SetSendMode(2);
        QVERIFY(marked().isEmpty());
        QVERIFY(!pNote->isVisible());
        QVERIFY(pEdit->accessibleDescription().isEmpty());
        m_pFix->Card()->SetSendMode(1);
        QCOMPARE(marked().size(), 3);

        // Deleting them clears the marks as the user goes.
        pEdit->selectAll();
        pEdit->insertPlainText(QStringLiteral("欢迎€"));
        QVERIFY(marked().isEmpty());
        QVERIFY(!pNote->isVisible());
    }

    void longTextShowsCommandsRunTogether()
    {
        // 186 characters give two commands; the field runs them together.
        const QString strText = QString(185, u'a') + u'b';
        Ctrl<QPlainTextEdit>(m_pDlg.get(), 1039)->setPlainText(strText);
        QCOMPARE(m_pPage->GetCommands().size(), 2);
        const QString strExpected =
            Cmd(CMD_MESSAGE, QStringLiteral("00002101000") + QString(185, u'a')) +
            Cmd(CMD_MESSAGE, QStringLiteral("00102101000b"));
        QCOMPARE(CommandField(), strExpected);
        QVERIFY(!CommandField().contains(u'\n'));
    }

    void typeLayout()
    {
        QWidget* pContent = W(1039);
        QWidget* pFormat = W(1132);
        QVERIFY(pContent->isVisible() && pContent->isEnabled());
        QVERIFY(!pFormat->isVisible());
        QVERIFY(W(1018)->isEnabled());

        // Clock face: content greyed but still there.
        ChooseByKeys(Combo(1024), 1);
        QVERIFY(pContent->isVisible());
        QVERIFY(!pContent->isEnabled() && !W(1040)->isEnabled());
        QVERIFY(W(1018)->isEnabled()); // the preview draws the clock face
        QCOMPARE(CommandField(), Cmd(CMD_MESSAGE, QStringLiteral("000A2101000")));

        // Digital clock: the format and its help take the content's place.
        ChooseByKeys(Combo(1024), 2);
        QVERIFY(!pContent->isVisible() && !W(1040)->isVisible());
        QVERIFY(pFormat->isVisible() && pFormat->isEnabled());
        QVERIFY(W(1133)->isVisible() && W(1134)->isVisible());
        QCOMPARE(CommandField(), Cmd(CMD_MESSAGE, QStringLiteral("000B2101000%H:%m:%S")));

        ChooseByKeys(Combo(1024), 0);
        QVERIFY(pContent->isVisible() && pContent->isEnabled());
        QVERIFY(!pFormat->isVisible() && !W(1134)->isVisible());
    }

    void timeFormat()
    {
        ChooseByKeys(Combo(1024), 2);
        QComboBox* pFormat = Combo(1132);

        // Typing stores the format and refreshes the command on every key.
        pFormat->lineEdit()->setFocus();
        pFormat->lineEdit()->selectAll();
        QTest::keyClicks(pFormat->lineEdit(), QStringLiteral("%H"));
        QCOMPARE(m_pPage->GetTimeFormat(), QStringLiteral("%H"));
        QCOMPARE(CommandField(), Cmd(CMD_MESSAGE, QStringLiteral("000B2101000%H")));
        QTest::keyClick(pFormat->lineEdit(), Qt::Key_Colon);
        QCOMPARE(m_pPage->GetTimeFormat(), QStringLiteral("%H:"));
        QCOMPARE(CommandField(), Cmd(CMD_MESSAGE, QStringLiteral("000B2101000%H:")));

        // Choosing an entry stores the entry's text.
        QVERIFY(ChooseByMouse(pFormat, 0));
        QCOMPARE(m_pPage->GetTimeFormat(), QStringLiteral("%Y年%M月%D日 星期%w %H:%m:%S"));
        QCOMPARE(CommandField(),
                 Cmd(CMD_MESSAGE, QStringLiteral("000B2101000%Y年%M月%D日 星期%w %H:%m:%S")));
        QCOMPARE(pFormat->count(), 3); // Enter or a choice adds no entry
    }

    // The box shows exactly what is stored: typing the start of an entry
    // is not completed to the entry, however the box is left.
    void timeFormatIsNotCompleted_data()
    {
        QTest::addColumn<int>("nLeaveKey");
        QTest::newRow("left with Tab") << int(Qt::Key_Tab);
        QTest::newRow("left with Enter") << int(Qt::Key_Return);
    }
    void timeFormatIsNotCompleted()
    {
        QFETCH(int, nLeaveKey);
        ChooseByKeys(Combo(1024), 2);
        QComboBox* pFormat = Combo(1132);
        pFormat->lineEdit()->setFocus();
        pFormat->lineEdit()->selectAll();
        QTest::keyClicks(pFormat->lineEdit(), QStringLiteral("%H:%m"));
        QCOMPARE(pFormat->currentText(), QStringLiteral("%H:%m"));
        QCOMPARE(m_pPage->GetTimeFormat(), QStringLiteral("%H:%m"));
        QTest::keyClick(pFormat->lineEdit(), Qt::Key(nLeaveKey));
        QCOMPARE(pFormat->currentText(), QStringLiteral("%H:%m"));
        QCOMPARE(m_pPage->GetTimeFormat(), QStringLiteral("%H:%m"));
        QCOMPARE(CommandField(), Cmd(CMD_MESSAGE, QStringLiteral("000B2101000%H:%m")));
    }

    void preview_data()
    {
        QTest::addColumn<int>("nColorType");
        QTest::addColumn<int>("nCardType");
        QTest::addColumn<int>("nFont");
        QTest::addColumn<int>("nColor");
        QTest::addColumn<int>("nRows");
        QTest::addColumn<QRgb>("rgb");

        QTest::newRow("single colour shows red for green") << 0 << 0 << 0 << 1 << 16 << 0xff0000u;
        QTest::newRow("first model, font 0, red") << 2 << 0 << 0 << 0 << 16 << 0xff0000u;
        QTest::newRow("first model, font 2, green") << 2 << 0 << 2 << 1 << 16 << 0x00ff00u;
        QTest::newRow("first model, font 3, yellow") << 2 << 0 << 3 << 2 << 32 << 0xffff00u;
        QTest::newRow("second model, font 2") << 1 << 1 << 2 << 0 << 48 << 0xff0000u;
        QTest::newRow("second model, font 3") << 1 << 1 << 3 << 1 << 64 << 0x00ff00u;
    }
    void preview()
    {
        QFETCH(int, nColorType);
        QFETCH(int, nCardType);
        QFETCH(int, nFont);
        QFETCH(int, nColor);
        QFETCH(int, nRows);
        QFETCH(QRgb, rgb);

        // A screen and zone tall enough for the largest font.
        CGsmCard* pCard = m_pFix->Card();
        pCard->SetWidth(160);
        pCard->SetHeight(64);
        pCard->SetColorType(nColorType);
        pCard->SetCardType(nCardType);
        pCard->GetZoneList().constFirst()->SetCx(160);
        pCard->GetZoneList().constFirst()->SetCy(64);
        Open(m_pPage);
        const QImage before = Shown();
        QCOMPARE(before.size(), QSize(160, 64));

        ChooseByKeys(Combo(1020), nFont);
        ChooseByKeys(Combo(1021), nColor);

        // Lit LEDs in the message's colour only, as tall as the font's
        // glyphs (the Chinese ones nearly fill their rows).
        const Lit lit = LitOf(Shown());
        QVERIFY(lit.nCount > 0);
        QCOMPARE(lit.colors, QSet<QRgb>{rgb});
        const int nSpan = lit.nBottom - lit.nTop + 1;
        QVERIFY2(nSpan <= nRows && nSpan > nRows * 3 / 4, qPrintable(QString::number(nSpan)));
        if (nFont != 0 || rgb != 0xff0000u)
            QVERIFY(Shown() != before);
    }

    void previewAnimatesWhileShown()
    {
        // The default message scrolls in: two moments differ, and the view's
        // timer runs only while the panel is on screen.
        auto* pView = Ctrl<CSignView>(m_pDlg.get(), 1018);
        QVERIFY(pView->IsPlaying());
        QVERIFY(!pView->accessibleDescription().isEmpty());
        QVERIFY(pView->accessibleDescription().contains(QStringLiteral("64")));
        QSignalSpy ticks(pView, &CSignView::timeChanged);
        QTRY_VERIFY(ticks.count() >= 3);
        pView->SetPlaying(false);
        pView->SetTimeMs(200);
        const QImage early = pView->Frame();
        pView->SetTimeMs(1200);
        QVERIFY(pView->Frame() != early);

        pView->SetPlaying(true);
        m_pDlg->hide();
        ticks.clear();
        QTest::qWait(150);
        QCOMPARE(ticks.count(), 0);
    }

    void previewFollowsTheScreen()
    {
        // The screen panel made the sign wider: shown again, the editor
        // draws the new screen.
        m_pFix->Card()->SetWidth(96);
        m_pDlg->OnShowPanel();
        QCOMPARE(Shown().size(), QSize(96, 32));
        QVERIFY(Ctrl<CSignView>(m_pDlg.get(), 1018)
                    ->accessibleDescription()
                    .contains(QStringLiteral("96")));
    }

    void previewHelpers()
    {
        QCOMPARE(ColorIndexToRgb(7), QColor(255, 0, 0));
        m_pFix->Card()->SetCardType(1);
        const CGsmCard* pCard = m_pFix->Card();
        QCOMPARE(FontIndexToHeight(2, pCard), 960);
        QCOMPARE(FontIndexToHeight(9, pCard), 320);
        QCOMPARE(FontIndexToFace(0, pCard), QString());
        m_pFix->Card()->SetCardType(0);
        QCOMPARE(FontIndexToHeight(2, pCard), 320);
        QCOMPARE(FontIndexToFace(1, pCard), QStringLiteral("宋体"));
        QCOMPARE(FontIndexToFace(4, pCard), QString());
        QCOMPARE(FontIndexToHeight(2, nullptr), 320); // no card: the first model
    }

    void showingKeepsTheMessagesZone()
    {
        // A card with three zones, the message in zone 2.
        CGsmCard* pCard = m_pFix->Card();
        pCard->AddZone(new CDivObj);
        pCard->AddZone(new CDivObj);
        m_pPage->SetZone(2);
        Open(m_pPage);
        QCOMPARE(Combo(1019)->count(), 3);
        QCOMPARE(Combo(1019)->currentIndex(), 2);

        // Shown again (back from another panel): still zone 2, and the next
        // edit keeps it there.
        m_pDlg->hide();
        m_pDlg->show();
        m_pDlg->OnShowPanel();
        QCOMPARE(Combo(1019)->currentIndex(), 2);
        ChooseByKeys(Combo(1023), 3);
        QCOMPARE(m_pPage->GetZone(), 2);
        QCOMPARE(CommandField(), Cmd(CMD_MESSAGE, QStringLiteral("00002131200欢迎使用")));

        // The zone editor took zones away: the list follows the card and the
        // message falls back to the first zone.
        pCard->RemoveZone(pCard->GetZoneList().last());
        pCard->RemoveZone(pCard->GetZoneList().last());
        m_pDlg->OnShowPanel();
        QCOMPARE(Combo(1019)->count(), 1);
        QCOMPARE(Combo(1019)->currentIndex(), 0);
        QCOMPARE(m_pPage->GetZone(), 2); // stored only by the next edit
        ChooseByKeys(Combo(1023), 4);
        QCOMPARE(m_pPage->GetZone(), 0);
    }

    void cardWithoutZonesKeepsTheMessagesZone()
    {
        // A project file may hold a card without zones: the empty zone list
        // has no selection, and an edit must not store that as zone -1 (a
        // command with "/" where the zone digit belongs).
        m_pFix->Card()->RemoveAllZones();
        Open(m_pPage);
        QCOMPARE(Combo(1019)->count(), 0);
        ChooseByKeys(Combo(1023), 3);
        QCOMPARE(m_pPage->GetZone(), 0);
        QCOMPARE(CommandField(), Cmd(CMD_MESSAGE, QStringLiteral("00002131000欢迎使用")));
    }

    void switchingMessagesKeepsEachOwnValues()
    {
        auto* pOther = new CGsmPage(m_pFix->Card());
        m_pFix->Card()->AddPage(pOther);
        pOther->SetContent(QStringLiteral("other"));
        pOther->SetEffect(5);
        ChooseByKeys(Combo(1023), 3);
        Open(pOther);
        QCOMPARE(Combo(1022)->currentIndex(), 5);
        QCOMPARE(pOther->GetStay(), 0);
        QCOMPARE(m_pPage->GetStay(), 3);
        QCOMPARE(m_pPage->GetEffect(), 2);
        QCOMPARE(m_pPage->GetContent(), QStringLiteral("欢迎使用"));
    }

    void enterDoesNotClose()
    {
        // Inside a dialog with a default button, as the panel lives in the
        // main window.
        QDialog host;
        auto* pDefault = new QPushButton(QStringLiteral("OK"), &host);
        pDefault->setDefault(true);
        QObject::connect(pDefault, &QPushButton::clicked, &host, &QDialog::accept);
        CDlgMsg* pPanel = new CDlgMsg(m_pFix->Project(), &host);
        pPanel->move(0, 40);
        pPanel->SetPage(m_pPage);
        host.show();
        pPanel->OnShowPanel();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        QComboBox* pFormat = Ctrl<QComboBox>(pPanel, 1132);
        ChooseByKeys(Ctrl<QComboBox>(pPanel, 1024), 2);
        pFormat->lineEdit()->setFocus();
        QTest::keyClick(pFormat->lineEdit(), Qt::Key_Return);
        QTest::keyClick(Ctrl<QComboBox>(pPanel, 1022), Qt::Key_Enter);
        QVERIFY(host.isVisible());
        QVERIFY(pPanel->isVisible());
        QCOMPARE(host.result(), 0);
    }
};

QTEST_MAIN(TestPanelMsg)
#include "tst_panel_msg.moc"

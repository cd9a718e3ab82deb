// Every text of every panel and dialog is shown whole, in the built-in
// language and in English: a label's text fits its width (or wraps within
// its height), a button's text fits between its margins, a list shows its
// entries whole when it is open and names a cut entry in its tooltip, and no
// text runs under a neighbouring control.
#include "tst_panel_fixture.h"

#include "ButtonEx.h"
#include "DlgAuto.h"
#include "DlgBind.h"
#include "DlgButton.h"
#include "DlgDiv.h"
#include "DlgInst.h"
#include "DlgMenu.h"
#include "DlgModem.h"
#include "DlgMore.h"
#include "DlgMsg.h"
#include "DlgPreview.h"
#include "DlgPwd.h"
#include "DlgScrInfo.h"
#include "DlgScreen.h"
#include "DlgSendReport.h"
#include "ElideCombo.h"
#include "KxLinkText.h"
#include "LanguageList.h"
#include "LanguageManager.h"
#include "ProjectDocument.h"
#include "ProjectMenu.h"
#include "Settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTextDocument>

#include <functional>

using KxPanelMaker = std::function<QWidget*(CGsmCard*)>;
// Registering the maker type lets QTest keep a panel-building function in a data column and hand
// it back through QFETCH; addColumn<Maker> needs the type known to the meta-type system.
Q_DECLARE_METATYPE(KxPanelMaker)

namespace
{
// Every problem line starts with this: the class name, the object name and GetCtrlId's value, so a
// failing row points at one control on the panel.
QString Describe(const QWidget* p)
{
    return QStringLiteral("%1 %2 (id %3)")
        .arg(QString::fromLatin1(p->metaObject()->className()), p->objectName())
        .arg(GetCtrlId(p));
}

// The rectangle, in the widget's own coordinates, in which its text is
// drawn, and the text's width and height when drawn there (a wrapped label
// is measured at its width).
struct KxTextBox
{
    // The part of the widget the text may use, already shrunk by the label margin, the style's
    // contents rectangle or the group box's label line.
    QRect rcRoom;
    // The text's measured size: its natural width for one line, or its width and total height when
    // wrapped at rcRoom's width.
    QSize szText;
};

// Returns nothing for widgets whose text is not measured here: empty or picture labels, buttons
// with no text left once '&' is removed, buttons that are not push, check or radio buttons,
// untitled group boxes and every other widget class; callers skip those.
std::optional<KxTextBox> TextBoxOf(QWidget* p)
{
    // The widget's own font metrics, so a font set on the control or inherited from the panel is
    // the one measured.
    const QFontMetrics fm = p->fontMetrics();
    if (auto* pLabel = qobject_cast<QLabel*>(p))
    {
        // A label that holds a pixmap draws the picture, not its text, so there is nothing to
        // measure.
        if (pLabel->text().isEmpty() || !pLabel->pixmap().isNull())
            return std::nullopt;
        // The margin is taken off all four sides: a 100x20 contents rectangle with margin 3 leaves
        // 94x14.
        const QRect rc = pLabel->contentsRect().adjusted(pLabel->margin(), pLabel->margin(),
                                                         -pLabel->margin(), -pLabel->margin());
        QString strText = pLabel->text();
        // Only text the label would render as rich text is converted; a label forced to plain text
        // draws its tags as characters, so they are measured as they stand.
        if (Qt::mightBeRichText(strText) && pLabel->textFormat() != Qt::PlainText)
        {
            // Laying the HTML out in a document and reading back its plain text drops tags and
            // turns entities into characters, so only what is drawn gets measured.
            QTextDocument doc;
            doc.setDefaultFont(pLabel->font());
            doc.setHtml(strText);
            strText = doc.toPlainText();
        }
        if (pLabel->wordWrap())
        {
            // The very tall rectangle leaves room for any number of lines, so the height is the
            // full wrapped height; a single word wider than the room still comes out wider than
            // rc.
            const QRect rcText =
                fm.boundingRect(QRect(0, 0, rc.width(), 100000),
                                int(pLabel->alignment()) | Qt::TextWordWrap, strText);
            return KxTextBox{rc, rcText.size()};
        }
        // Unwrapped, the huge rectangle lets the text take its natural one-line width, which is
        // then compared with the room.
        const QRect rcText =
            fm.boundingRect(QRect(0, 0, 100000, 100000), int(pLabel->alignment()), strText);
        return KxTextBox{rc, rcText.size()};
    }
    if (auto* pButton = qobject_cast<QAbstractButton*>(p))
    {
        QString strText = pButton->text();
        // '&' marks a mnemonic and is not drawn, so it is dropped before the emptiness test; a
        // caption of only "&" counts as empty.
        strText.remove(QLatin1Char('&'));
        if (strText.isEmpty())
            return std::nullopt;
        // Push, check and radio buttons each map to their own contents sub-element, and only those
        // three kinds are measured.
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(p))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(p))
            element = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton*>(p))
            return std::nullopt; // tool buttons carry arrows, not texts
        // The option is filled from the button itself so the style computes the contents rectangle
        // at the button's current size, font and state.
        QStyleOptionButton opt;
        opt.initFrom(pButton);
        opt.text = pButton->text();
        QRect rc = p->style()->subElementRect(element, &opt, p);
        // For a 100-pixel-wide push button contents rectangle the room becomes 96 pixels.
        if (element == QStyle::SE_PushButtonContents)
            rc.adjust(2, 0, -2, 0); // the style's own text margin
        // TextShowMnemonic measures the text with mnemonic '&' hidden, matching what the button
        // draws.
        return KxTextBox{rc, fm.size(Qt::TextShowMnemonic, pButton->text())};
    }
    if (auto* pGroup = qobject_cast<QGroupBox*>(p))
    {
        if (pGroup->title().isEmpty())
            return std::nullopt;
        // The option asks for both label and frame, so the style lays the title out as it does
        // when painting the box.
        QStyleOptionGroupBox opt;
        opt.initFrom(pGroup);
        opt.text = pGroup->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        opt.textAlignment = pGroup->alignment();
        opt.lineWidth = 1;
        const QRect rcLabel =
            p->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, p);
        // The title may take the whole width but its own line only.
        const QRect rc(rcLabel.left(), rcLabel.top(), p->width() - rcLabel.left(),
                       rcLabel.height());
        // The title's room runs from where the style puts the label to the box's right edge, one
        // line high.
        return KxTextBox{rc, fm.size(Qt::TextShowMnemonic, pGroup->title())};
    }
    return std::nullopt;
}

// What does not show whole on a panel as it is now.
QStringList CutTexts(QWidget* pPanel)
{
    // Every descendant is checked, not only direct children, so controls inside group boxes and
    // containers are included.
    QStringList problems;
    const QList<QWidget*> all = pPanel->findChildren<QWidget*>();
    for (QWidget* p : all)
    {
        // Hidden controls draw nothing, and the combo box's own popup container is a child too; it
        // is checked through its combo instead.
        if (!p->isVisibleTo(pPanel) || p->inherits("QComboBoxPrivateContainer"))
            continue;
        if (auto* pCombo = qobject_cast<QComboBox*>(p))
        {
            // Open, the list shows every entry whole.
            pCombo->showPopup();
            // After showPopup the view has its real open width, so item rectangles and the
            // viewport are measured as the user would see them.
            QAbstractItemView* pView = pCombo->view();
            const QFontMetrics fm = pView->fontMetrics();
            for (int i = 0; i < pCombo->count(); ++i)
            {
                const QRect rc = pView->visualRect(pView->model()->index(i, 0));
                // An entry needs its text width plus 8 pixels and must fit both its item rectangle
                // and the viewport, whichever is narrower; the message gives the viewport width.
                const int nNeeds = fm.horizontalAdvance(pCombo->itemText(i)) + 8;
                if (nNeeds > qMin(rc.width(), pView->viewport()->width()))
                    problems << QStringLiteral("%1: open, entry \"%2\" needs %3 pixels, has %4")
                                    .arg(Describe(p), pCombo->itemText(i))
                                    .arg(nNeeds)
                                    .arg(pView->viewport()->width());
            }
            // The popup is closed again before the closed field is measured, and before the next
            // control is looked at.
            pCombo->hidePopup();
            // Closed, a cut entry is marked as cut and named whole in the
            // tooltip.
            if (!pCombo->isEditable() && pCombo->currentIndex() >= 0)
            {
                // Only non-editable combos with a current entry are checked closed; an editable
                // one scrolls its text in the edit field.
                QStyleOptionComboBox opt;
                opt.initFrom(pCombo);
                opt.editable = false;
                // The edit field is where the closed combo draws its current entry; 2 pixels of it
                // are kept free.
                const QRect rcField = p->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                                 QStyle::SC_ComboBoxEditField, p);
                const QString strText = pCombo->currentText();
                auto* pElide = qobject_cast<CElideCombo*>(p);
                // A too-wide entry passes only when the combo is a CElideCombo that reports itself
                // elided and whose tooltip is exactly the whole entry; a plain QComboBox with a
                // too-wide entry is always reported.
                if (pCombo->fontMetrics().horizontalAdvance(strText) > rcField.width() - 2 &&
                    (!pElide || !pElide->IsElided() || pCombo->toolTip() != strText))
                    problems << QStringLiteral("%1: shows \"%2\" cut, unmarked")
                                    .arg(Describe(p), strText);
            }
            // Combo boxes are fully handled above, so they never reach the text-box and overlap
            // checks below.
            continue;
        }
        // A field for a number holds its longest number whole.
        if (auto* pEdit = qobject_cast<QLineEdit*>(p))
        {
            // Edits that allow more than 64 characters, or hide what is typed, are not treated as
            // number fields and are skipped.
            if (pEdit->maxLength() > 64 || pEdit->echoMode() != QLineEdit::Normal)
                continue;
            QStyleOptionFrame opt;
            opt.initFrom(pEdit);
            // The frame width goes into the option so SE_LineEditContents leaves the frame out of
            // the contents rectangle.
            opt.lineWidth = p->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, p);
            // The room is the contents width less the text margins and 4 pixels: contents 100 wide
            // with no margins leaves 96. The need is a string of '8's, one per allowed character:
            // maxLength 11 measures "88888888888".
            const QMargins margins = pEdit->textMargins();
            // The edit keeps two pixels free on either side of its text.
            const int nRoom =
                p->style()->subElementRect(QStyle::SE_LineEditContents, &opt, p).width() -
                margins.left() - margins.right() - 4;
            const int nNeeds =
                pEdit->fontMetrics().horizontalAdvance(QString(pEdit->maxLength(), u'8'));
            if (nNeeds > nRoom)
                problems << QStringLiteral("%1: %2 digits need %3 pixels, it has %4")
                                .arg(Describe(p))
                                .arg(pEdit->maxLength())
                                .arg(nNeeds)
                                .arg(nRoom);
            continue;
        }
        // An image button that draws no caption has its name as tooltip.
        if (auto* pImage = qobject_cast<CButtonEx*>(p); pImage && !pImage->IsTextShown())
            continue;
        // Reached by labels, buttons, group boxes and any other widget; those TextBoxOf does not
        // measure come back empty and are skipped.
        const std::optional<KxTextBox> box = TextBoxOf(p);
        if (!box)
            continue;
        // The raw text, with '&' and markup, is fetched again only to quote it in a problem line.
        QString strText;
        if (auto* pLabel = qobject_cast<QLabel*>(p))
            strText = pLabel->text();
        else if (auto* pButton = qobject_cast<QAbstractButton*>(p))
            strText = pButton->text();
        else if (auto* pGroup = qobject_cast<QGroupBox*>(p))
            strText = pGroup->title();
        // Too wide or too tall is reported once, and the overlap test is skipped, since a text
        // that does not fit would overlap anyway.
        if (box->szText.width() > box->rcRoom.width() ||
            box->szText.height() > box->rcRoom.height())
        {
            problems << QStringLiteral("%1: \"%2\" needs %3x%4 pixels, has %5x%6")
                            .arg(Describe(p), strText)
                            .arg(box->szText.width())
                            .arg(box->szText.height())
                            .arg(box->rcRoom.width())
                            .arg(box->rcRoom.height());
            continue;
        }
        // No neighbour lies over the text.
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        // Labels keep their own alignment and push buttons centre their caption; check boxes,
        // radio buttons and group boxes use the left, vertically centred default.
        if (auto* pLabel = qobject_cast<QLabel*>(p))
            align = pLabel->alignment();
        else if (qobject_cast<QPushButton*>(p))
            align = Qt::AlignCenter;
        // The text's box is as wide as the text and as tall as the room, placed inside the room by
        // the alignment, then moved into panel coordinates: a room from x 0 to 100 with a 60-pixel
        // text aligned right gives x 40 to 100. The layout direction mirrors left and right.
        const QRect rcText(
            p->mapTo(pPanel, QStyle::alignedRect(p->layoutDirection(), align,
                                                 QSize(box->szText.width(), box->rcRoom.height()),
                                                 box->rcRoom)
                                 .topLeft()),
            QSize(box->szText.width(), box->rcRoom.height()));
        // Only visible siblings under the same parent are compared; a control inside another
        // container is never tested against this one. A text that runs under several neighbours
        // gives one line for each.
        for (QWidget* pOther : all)
        {
            if (pOther == p || pOther->parentWidget() != p->parentWidget() ||
                !pOther->isVisibleTo(pPanel))
                continue;
            // The neighbour's whole widget rectangle, in panel coordinates, counts as covering,
            // not only the part it paints.
            const QRect rcOther(pOther->mapTo(pPanel, QPoint(0, 0)), pOther->size());
            if (rcOther.intersects(rcText))
                problems << QStringLiteral("%1: \"%2\" runs under %3")
                                .arg(Describe(p), strText, Describe(pOther));
        }
    }
    return problems;
}

// A send whose first card refused a command twice and took another on its
// retry, and whose second card was never reached: every kind of row and
// line the report window has.
CSendReport FailedSendReport()
{
    // The start and finish are 9 seconds apart, so the report has a duration to show.
    CSendReport report;
    report.m_started = QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5));
    report.m_finished = report.m_started.addSecs(9);
    report.m_kind = CSendReport::Kind::Project;
    report.m_outcome = KxSendOutcome::Failed;
    // The retried command has two attempts with different values and a trailing true on the
    // second, and ends Sent; the refused one repeats the same attempt twice and ends Failed.
    CSendCommandRecord retried{QStringLiteral("朔禾完整00002101000今日特价"),
                               QStringLiteral("文本1, ID 000"),
                               {CSendAttempt{QByteArray(), 42030, KxLinkString(42030), 2280},
                                CSendAttempt{"E:000", 42018, KxLinkString(42018), 1010, true}},
                               KxSendOutcome::Sent};
    CSendCommandRecord refused{QStringLiteral("朔禾完整00102101000第二条"),
                               QStringLiteral("文本2, ID 001"),
                               {CSendAttempt{"E:002", 42019, KxLinkString(42019), 1010},
                                CSendAttempt{"E:002", 42019, KxLinkString(42019), 1010}},
                               KxSendOutcome::Failed};
    CSendCardRecord failed;
    failed.strName = QStringLiteral("门店");
    failed.strPort = QStringLiteral("/dev/ttyKX0");
    failed.strResult = KxLinkString(42019);
    // The failed card names the refused command's text as the one it stopped at, and its result
    // string uses the refused attempts' code.
    failed.strFailedCommand = refused.strText;
    failed.targets << CSendTargetRecord{QString(), {retried, refused}, KxSendOutcome::Failed};
    failed.outcome = KxSendOutcome::Failed;
    // The second card sets no port or result and has one target marked NotSent, which reuses the
    // retried command record.
    CSendCardRecord later;
    later.strName = QStringLiteral("仓库");
    later.targets << CSendTargetRecord{QString(), {retried}, KxSendOutcome::NotSent};
    report.m_cards << failed << later;
    return report;
}

// Shows a panel as the main window does.
bool Show(QWidget* pPanel)
{
    // OnShowPanel runs only if the panel's class declares a method with exactly that signature;
    // the direct call finishes before the exposure wait starts.
    pPanel->show();
    if (pPanel->metaObject()->indexOfMethod("OnShowPanel()") >= 0)
        QMetaObject::invokeMethod(pPanel, "OnShowPanel", Qt::DirectConnection);
    // Returns false when the window is not exposed in time, which fails the caller's QVERIFY.
    return QTest::qWaitForWindowExposed(pPanel);
}
// A Chinese (Han) character: none belongs in an English text of ours.
bool HasHan(const QString& strText)
{
    // Each UTF-16 unit is tested on its own; the first Han one ends the search.
    for (QChar ch : strText)
        if (ch.script() == QChar::Script_Han)
            return true;
    return false;
}
} // namespace

// QTest runs initTestCase once, then init and cleanup around every data row of each test function,
// so each row gets a fresh fixture and starts with the built-in strings.
class TestPanelTexts : public QObject
{
    Q_OBJECT

    std::unique_ptr<CPanelFixture> m_pFix;

    using Maker = KxPanelMaker;

private slots:
    void initTestCase()
    {
        // The English rows take g_langMap's first key, so at least two language files must be
        // found next to the binary.
        ScanLanguageFiles(QStringLiteral(KX_BIN_DIR));
        QVERIFY(g_langMap.size() >= 2);
    }
    void cleanupTestCase()
    {
        // Nothing stays loaded once the whole test ends: the active strings and the language map
        // are both cleared.
        g_langManager.ClearStrings();
        g_langMap.clear();
    }
    void init()
    {
        // The fixture is rebuilt per row, so settings changed by one panel maker, such as the page
        // type or colour, never reach the next row.
        m_pFix = std::make_unique<CPanelFixture>();
        auto* pPage = new CGsmPage(m_pFix->Card());
        // Panels that read the card's first page find one.
        m_pFix->Card()->AddPage(pPage);
    }
    void cleanup()
    {
        m_pFix.reset();
        // Clearing the strings after each row sends the next row back to the built-in language,
        // whatever the previous row activated.
        g_langManager.ClearStrings();
    }

    void textsShowWhole_data()
    {
        QTest::addColumn<QString>("strLanguage");
        QTest::addColumn<QString>("strShot");
        QTest::addColumn<Maker>("fnMake");

        // Each entry pairs a row name with a function that builds the panel from the fixture's
        // card, doing any setup that panel needs first.
        const QList<QPair<QString, Maker>> panels = {
            {QStringLiteral("toolbar"),
             [](CGsmCard* pCard) { return new CDlgMenu(*pCard->GetProject()); }},
            {QStringLiteral("bar"), [](CGsmCard*) { return new CDlgButton; }},
            {QStringLiteral("msg-text"),
             [](CGsmCard* pCard)
             {
                 auto* p = new CDlgMsg(*pCard->GetProject());
                 p->SetPage(pCard->GetPageList().first());
                 return p;
             }},
            {QStringLiteral("msg-clock"),
             [](CGsmCard* pCard)
             {
                 CGsmPage* pPage = pCard->GetPageList().first();
                 // The page's type is changed before the dialog reads the page, giving a second
                 // row for the same dialog.
                 pPage->SetType(2);
                 auto* p = new CDlgMsg(*pCard->GetProject());
                 p->SetPage(pPage);
                 return p;
             }},
            {QStringLiteral("screen"),
             [](CGsmCard* pCard) { return new CDlgScreen(*pCard->GetProject()); }},
            {QStringLiteral("scrinfo"),
             [](CGsmCard* pCard)
             {
                 auto* p = new CDlgScrInfo(*pCard->GetProject());
                 p->ShowCard(pCard);
                 return p;
             }},
            {QStringLiteral("div"),
             [](CGsmCard* pCard) { return new CDlgDiv(*pCard->GetProject()); }},
            {QStringLiteral("bind"),
             [](CGsmCard* pCard) { return new CDlgBind(*pCard->GetProject()); }},
            {QStringLiteral("more"),
             [](CGsmCard* pCard) { return new CDlgMore(*pCard->GetProject()); }},
            {QStringLiteral("auto-brightness"),
             [](CGsmCard* pCard) { return new CDlgAuto(CDlgAuto::Brightness, pCard); }},
            {QStringLiteral("auto-power"),
             [](CGsmCard* pCard) { return new CDlgAuto(CDlgAuto::Power, pCard); }},
            {QStringLiteral("export"),
             [](CGsmCard*)
             {
                 // The dialog keeps a pointer to this int, so it is static to outlive the lambda;
                 // all export rows share it.
                 static int s_nOnlySelected = 1;
                 return new CDlgInst(&s_nOnlySelected);
             }},
            {QStringLiteral("password"), [](CGsmCard*) { return new CDlgPwd; }},
            {QStringLiteral("preview"),
             [](CGsmCard* pCard)
             {
                 // With the line under the picture: green on a single-colour
                 // screen.
                 pCard->SetColorType(0);
                 // The card's colour type and the first page's content and colour are set before
                 // SetCard, so the preview draws from them.
                 CGsmPage* pPage = pCard->GetPageList().first();
                 pPage->SetContent(QStringLiteral("欢迎光临"));
                 pPage->SetColor(1);
                 auto* p = new CDlgPreview;
                 p->SetCard(*pCard);
                 return p;
             }},
            {QStringLiteral("send-report"),
             [](CGsmCard*) { return new CDlgSendReport(FailedSendReport()); }},
            {QStringLiteral("modem"),
             [](CGsmCard*)
             {
                 // Static for the same reason as the export flag: the dialog is handed this
                 // settings object and may outlive the lambda's scope.
                 static KxModemSettings s_modem;
                 return new CDlgModem(s_modem);
             }},
        };
        // All built-in-language rows come first, then all English ones; row names read like
        // "toolbar-zh".
        for (const QString& strLanguage : {QStringLiteral("zh"), QStringLiteral("en")})
        {
            for (const auto& panel : panels)
            {
                const QString strShot = panel.first + u'-' + strLanguage;
                QTest::newRow(qPrintable(strShot)) << strLanguage << strShot << panel.second;
            }
        }
    }
    void textsShowWhole()
    {
        QFETCH(QString, strLanguage);
        QFETCH(QString, strShot);
        QFETCH(Maker, fnMake);
        if (strLanguage == QLatin1String("en"))
        {
            // The first language in the map must carry id 1033 before it is activated; a different
            // first entry fails the row here.
            const int nEnglish = g_langMap.firstKey();
            QCOMPARE(GetLanguageId(nEnglish), 1033);
            QVERIFY(g_langManager.ActivateLanguage(nEnglish));
        }
        // The unique_ptr deletes the panel when the row ends, also when a QVERIFY returns early.
        std::unique_ptr<QWidget> pPanel(fnMake(m_pFix->Card()));
        QVERIFY(Show(pPanel.get()));

        // Screenshots to look at, when asked for (under a real display:
        // KX_SHOT_DIR=/tmp/shots xvfb-run -a <this test> -platform xcb).
        const QString strShotDir = qEnvironmentVariable("KX_SHOT_DIR");
        // Screenshots are saved only when the variable is set, one file per row, named after the
        // row.
        if (!strShotDir.isEmpty())
            QVERIFY(pPanel->grab().save(strShotDir + QStringLiteral("/%1.png").arg(strShot)));

        // The number fields take as many characters as a number may have, and
        // show them (checked with the other texts below).
        if (auto* pBind = qobject_cast<CDlgBind*>(pPanel.get()))
        {
            // The eight fields with ids 1072 to 1086 in steps of 2 must all allow kMaxPhoneLength
            // characters, so the width check below measures that many digits.
            for (int nId = 1072; nId <= 1086; nId += 2)
                QCOMPARE(Ctrl<QLineEdit>(pBind, nId)->maxLength(), int(CDlgBind::kMaxPhoneLength));
        }

        // All problems of a panel are collected before failing, so one run lists every cut text at
        // once.
        const QStringList problems = CutTexts(pPanel.get());
        QVERIFY2(problems.isEmpty(), qUtf8Printable(problems.join(u"\n  ")));

        // What a screen reader says speaks the language shown too.
        if (strLanguage == QLatin1String("en"))
        {
            // Names the user gave (cards, messages) stay as they were given.
            QStringList userNames{QStringLiteral("门店"), QStringLiteral("仓库"),
                                  m_pFix->Card()->GetName()};
            // Names the user typed are removed before the Han test, so Chinese card, page and
            // report names do not fail an English row.
            for (const CGsmPage* pPage : m_pFix->Card()->GetPageList())
                userNames << pPage->GetCaption() << pPage->GetName();
            QStringList chinese;
            const QList<QWidget*> widgets = pPanel->findChildren<QWidget*>();
            for (QWidget* pWidget : widgets)
            {
                // Only the copy is stripped of user names; the message quotes the full accessible
                // name.
                QString strName = pWidget->accessibleName();
                for (const QString& strUser : std::as_const(userNames))
                    if (!strUser.isEmpty())
                        strName.remove(strUser);
                if (HasHan(strName))
                    chinese << Describe(pWidget) + QStringLiteral(": ") + pWidget->accessibleName();
            }
            QVERIFY2(chinese.isEmpty(), qUtf8Printable(chinese.join(u"\n  ")));
        }
    }

    // The export dialog's choice of form, and what the QR sheet's save
    // dialog and refusals say, in the language shown; choosing the sheet
    // leaves the choice of content as it was.
    void exportFormTexts_data()
    {
        QTest::addColumn<QString>("strLanguage");
        QTest::newRow("zh") << QStringLiteral("zh");
        QTest::newRow("en") << QStringLiteral("en");
    }
    void exportFormTexts()
    {
        QFETCH(QString, strLanguage);
        const bool bEnglish = strLanguage == QLatin1String("en");
        if (bEnglish)
            QVERIFY(g_langManager.ActivateLanguage(g_langMap.firstKey()));
        // Starts at -1 so the comparison at the end shows the dialog wrote the choice back on
        // accept.
        int nOnlySelected = -1;
        CDlgInst dlg(&nOnlySelected);
        QVERIFY(Show(&dlg));
        auto* pForm = dlg.findChild<QGroupBox*>(QStringLiteral("grpForm"));
        auto* pListing = dlg.findChild<QRadioButton*>(QStringLiteral("rdoListing"));
        auto* pQr = dlg.findChild<QRadioButton*>(QStringLiteral("rdoQr"));
        QVERIFY(pForm && pListing && pQr);
        QStringList texts{pForm->title(), pListing->text(), pQr->text()};
        // Every string id from KX_STR_SAVE_QR to KX_STR_QR_TOO_MANY, both ends included, is
        // checked.
        for (int nId = KX_STR_SAVE_QR; nId <= KX_STR_QR_TOO_MANY; ++nId)
            texts << KxLinkString(nId);
        QStringList wrong;
        for (const QString& strText : std::as_const(texts))
            if (strText.isEmpty() || HasHan(strText) == bEnglish)
                wrong << strText;
        QVERIFY2(wrong.isEmpty(), qUtf8Printable(wrong.join(u", ")));
        // The save filter must hold exactly two filters, one ";;" apart.
        QCOMPARE(KxLinkString(KX_STR_QR_FILTER).split(QStringLiteral(";;")).size(), 2);

        QVERIFY(pListing->isChecked());
        QVERIFY(!dlg.QrSheetChosen());
        // The click lands 8 pixels from the left edge at half height, near the indicator rather
        // than the middle of the caption.
        QTest::mouseClick(pQr, Qt::LeftButton, {}, QPoint(8, pQr->height() / 2));
        QVERIFY(dlg.QrSheetChosen());
        QVERIFY(!pListing->isChecked());
        dlg.accept();
        // Choosing the QR sheet changes only the form; the content flag is written as 1 on accept.
        QCOMPARE(nOnlySelected, 1); // the checked content, as before
    }

    // The project menu's entries, in each language.
    void projectMenu_data()
    {
        QTest::addColumn<QString>("strLanguage");
        QTest::newRow("zh") << QStringLiteral("zh");
        QTest::newRow("en") << QStringLiteral("en");
    }
    void projectMenu()
    {
        QFETCH(QString, strLanguage);
        const bool bEnglish = strLanguage == QLatin1String("en");
        if (bEnglish)
            QVERIFY(g_langManager.ActivateLanguage(g_langMap.firstKey()));
        QWidget window;
        CKxSettings settings;
        CProjectDocument document(settings);
        // The menu is built on a document with fresh settings and parented to a window that is
        // never shown.
        CProjectMenu menu(&document, &window);
        QStringList texts{menu.accessibleName()};
        for (QAction* pAction : menu.actions())
            if (!pAction->isSeparator())
                texts << pAction->text();
        QStringList wrong;
        for (const QString& strText : std::as_const(texts))
            if (strText.isEmpty() || HasHan(strText) == bEnglish)
                wrong << strText;
        QVERIFY2(wrong.isEmpty(), qUtf8Printable(wrong.join(u", ")));
        // The accessible name plus seven non-separator actions makes eight texts; any more or
        // fewer entries fails here.
        QCOMPARE(texts.size(), 8);
    }
};

// QTEST_MAIN supplies main and the application object, and the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestPanelTexts)
#include "tst_panel_texts.moc"

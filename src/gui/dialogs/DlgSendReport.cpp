/*
 * Shows one send report as a summary line over a scrolling column of per-target tables, and keeps,
 * reopens and offers reports. The constructor walks the cards in the order CardsFailuresFirst
 * gives, puts each card's targets that were not sent before the sent ones, builds a heading and a
 * table per target with MakeTable and FitTable, and chains the tab order through headings, tables
 * and buttons. Save and Copy work on the dialog's own copy in m_report, and Keep and ShowLast go
 * through the report store in ReportDir. COffer sets a file-wide pointer that AddReportButton
 * reads, so that a message box shown while an offer lives can open the report.
 */
#include "DlgSendReport.h"

#include "KxLinkText.h"
#include "KxLocations.h"
#include "KxMsgBox.h"
#include "SendModes.h"
#include "SendReportCsv.h"
#include "SendReportStore.h"
#include "SuggestedFileName.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace
{
// Not owned. AddReportButton copies what it points to, so the button it adds does not depend on
// the pointer afterwards.
const CSendReport* s_pOffered = nullptr;

// NotSent, and any value not listed, falls through to the not-sent text after the switch.
QString OutcomeText(KxSendOutcome outcome)
{
    switch (outcome)
    {
    case KxSendOutcome::Sent:
        return KxLinkString(KX_STR_OUTCOME_SENT);
    case KxSendOutcome::Failed:
        return KxLinkString(KX_STR_OUTCOME_FAILED);
    case KxSendOutcome::Cancelled:
        return KxLinkString(KX_STR_OUTCOME_CANCELLED);
    case KxSendOutcome::NoReply:
        return KxLinkString(KX_STR_SMS_NO_REPLY);
    case KxSendOutcome::NotSent:
        break;
    }
    return KxLinkString(KX_STR_OUTCOME_NOT_SENT);
}

// Why a card did not take everything: its result, then the first command
// it did not take, whole, with its target in the DTU modes.
QString CardResultText(const CSendCardRecord& card)
{
    // Example: result "Busy", target "A" and failed command "X" give "Busy", a newline, then the
    // failed-command text filled with "A, X". trimmed drops the leading newline when the result is
    // empty but a command failed.
    QString strText = card.strResult;
    if (!card.strFailedCommand.isEmpty())
    {
        const QString strCommand =
            card.strFailedTarget.isEmpty()
                ? card.strFailedCommand
                : card.strFailedTarget + QStringLiteral(", ") + card.strFailedCommand;
        strText += u'\n' + KxLinkString(KX_STR_FAILED_COMMAND).arg(strCommand);
    }
    return strText.trimmed();
}

QString KindText(CSendReport::Kind kind)
{
    // The kind names are one string separated by '|', in the enum's order. value() gives an empty
    // string for a kind past the end of that list.
    return KxLinkString(KX_STR_REPORT_KINDS).split(u'|').value(int(kind));
}

// The widest a column is made at first: a card's long explanation of an
// error would otherwise push the columns after it out of sight. A cut cell
// ends in "…" and its tooltip holds it whole; the user may widen a column.
const int kMaxColumnWidth = 240;

// Lays the table out so that nothing of it hides: columns no wider than
// kMaxColumnWidth, the table scrolling sideways when they do not fit, and
// tall enough for its rows and that scroll bar.
void FitTable(QTableWidget* pTable)
{
    // Eliding without wrapping keeps every row on one line. A cut cell shows "…", and its tooltip,
    // set in MakeTable, holds the whole text.
    pTable->setTextElideMode(Qt::ElideRight);
    pTable->setWordWrap(false);
    pTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pTable->horizontalHeader()->setStretchLastSection(false);
    // Columns are sized to their contents first and then capped, so a 400 px column becomes 240 px
    // and an 80 px one stays 80 px.
    pTable->resizeColumnsToContents();
    for (int c = 0; c < pTable->columnCount(); ++c)
        pTable->setColumnWidth(c, qMin(pTable->columnWidth(c), kMaxColumnWidth));
    // length() is the total height of all rows in pixels, not their count.
    const int nRows = pTable->verticalHeader()->length();
    const int nScrollBar = pTable->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Example: a 24 px header, three 30 px rows, a 17 px scroll bar and a 1 px frame give 24 + 90
    // + 17 + 2 = 133 px. Any sum above 300 px is held at 300, so a long table scrolls inside
    // itself.
    pTable->setMinimumHeight(qMin(300, pTable->horizontalHeader()->sizeHint().height() + nRows +
                                           nScrollBar + 2 * pTable->frameWidth()));
}

// A command tried once has one row. A command tried again has a row of its
// own with its outcome, then one row per attempt with that attempt's result,
// so the success of a retry never stands beside the failed first try. A
// command never tried has one row without attempt cells.
QTableWidget* MakeTable(const CSendTargetRecord& target, const QString& strName, QWidget* pParent)
{
    // The column names are one '|'-separated string, and the table gets as many columns as there
    // are names.
    const QStringList columns = KxLinkString(KX_STR_REPORT_COLUMNS).split(u'|');
    auto* pTable = new QTableWidget(0, int(columns.size()), pParent);
    pTable->setHorizontalHeaderLabels(columns);
    pTable->setAccessibleName(strName);
    pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    pTable->setTabKeyNavigation(false); // Tab moves on to the next table
    pTable->verticalHeader()->setVisible(false);
    // Appends one row. The light red background marks a row whose outcome is not Sent, and the
    // outcome column also says it in words.
    auto add = [pTable](const QStringList& cells, bool bBad)
    {
        const int nRow = pTable->rowCount();
        pTable->insertRow(nRow);
        for (int c = 0; c < cells.size(); ++c)
        {
            auto* pItem = new QTableWidgetItem(cells[c]);
            pItem->setToolTip(cells[c]);
            if (bBad)
                pItem->setBackground(QColor(255, 228, 225));
            pTable->setItem(nRow, c, pItem);
        }
    };
    // Attempts are numbered from 1 in the first cell.
    auto attemptCells = [](const CSendAttempt& a, int nAttempt)
    {
        return QStringList{QString::number(nAttempt), a.ReplyText(), a.ReplyHex(), a.strResult,
                           QString::number(a.nElapsedMs)};
    };
    for (const CSendCommandRecord& command : target.commands)
    {
        // Anything other than Sent counts as bad: Failed, Cancelled, NoReply and NotSent alike.
        const bool bBad = command.outcome != KxSendOutcome::Sent;
        const QStringList head{command.strText, command.strSource, OutcomeText(command.outcome)};
        // Exactly one attempt is merged into the command's own row. With zero attempts the code
        // takes the path below, where the loop runs no times and leaves only the head row.
        if (command.attempts.size() == 1)
        {
            add(head + attemptCells(command.attempts.first(), 1), bBad);
            continue;
        }
        add(head, bBad);
        for (int i = 0; i < command.attempts.size(); ++i)
        {
            const CSendAttempt& a = command.attempts[i];
            // An attempt's own outcome is only Sent or Failed, taken from bAccepted. The two empty
            // cells keep the command text from repeating. Example: a Sent command whose first try
            // was refused gives a plain head row, a red Failed row 1 and a plain Sent row 2.
            const KxSendOutcome outcome = a.bAccepted ? KxSendOutcome::Sent : KxSendOutcome::Failed;
            add(QStringList{QString(), QString(), OutcomeText(outcome)} + attemptCells(a, i + 1),
                !a.bAccepted);
        }
    }
    FitTable(pTable);
    return pTable;
}
} // namespace

// m_report is a copy of the caller's report, and every later method works on that copy.
CDlgSendReport::CDlgSendReport(const CSendReport& report, QWidget* pParent)
    : QDialog(pParent), m_report(report)
{
    setWindowTitle(KxLinkString(KX_STR_REPORT));
    setAccessibleName(windowTitle());
    auto* pLayout = new QVBoxLayout(this);
    // A fixed format, independent of the locale, matches the form of the times in the saved files.
    const QString strStarted = m_report.m_started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    auto* pSummary =
        new QLabel(KxLinkString(KX_STR_REPORT_SUMMARY)
                       .arg(strStarted, KindText(m_report.m_kind), OutcomeText(m_report.m_outcome)),
                   this);
    // Names and replies come from the project and the card: never markup.
    pSummary->setTextFormat(Qt::PlainText);
    pSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pLayout->addWidget(pSummary);

    auto* pScroll = new QScrollArea(this);
    pScroll->setWidgetResizable(true);
    auto* pInner = new QWidget(pScroll);
    auto* pTables = new QVBoxLayout(pInner);
    QWidget* pPrevious = nullptr;
    for (const CSendCardRecord* pCard : m_report.CardsFailuresFirst())
    {
        QList<const CSendTargetRecord*> targets, sent;
        for (const CSendTargetRecord& target : pCard->targets)
            (target.outcome == KxSendOutcome::Sent ? sent : targets).append(&target);
        targets += sent;
        const QString strWhy = CardResultText(*pCard);
        // A card with no targets and an empty reason gets no widget at all.
        if (targets.isEmpty() && !strWhy.isEmpty())
        {
            // A card with no target to send to (a DTU mode without a
            // number): its heading and why, no table.
            auto* pHeading = new QLabel(OutcomeText(pCard->outcome) + QStringLiteral(": ") +
                                            pCard->strName + QStringLiteral("\n") + strWhy,
                                        pInner);
            pHeading->setTextFormat(Qt::PlainText);
            pHeading->setWordWrap(true);
            pHeading->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                              Qt::TextSelectableByKeyboard);
            // Strong focus lets keyboard users tab to the text and select it. Its accessible name
            // repeats the whole text.
            pHeading->setFocusPolicy(Qt::StrongFocus);
            pHeading->setAccessibleName(pHeading->text());
            pTables->addWidget(pHeading);
            // Each focusable widget is placed after the previous one in the tab order, in the
            // order they appear on screen.
            if (pPrevious)
                setTabOrder(pPrevious, pHeading);
            pPrevious = pHeading;
        }
        for (const CSendTargetRecord* pTarget : targets)
        {
            // An empty target on a card whose mode does not send to numbers reads as "the card".
            // In a number mode an empty target stays empty.
            const QString strTarget =
                pTarget->strTarget.isEmpty() && !KxSendsToNumbers(pCard->nMode)
                    ? KxLinkString(KX_STR_THE_CARD)
                    : pTarget->strTarget;
            // A card never reached answered on no port: a dash, not a gap.
            const QString strPort =
                pCard->strPort.isEmpty() ? QStringLiteral("\u2014") : pCard->strPort;
            const QString strName =
                KxLinkString(KX_STR_REPORT_TABLE)
                    .arg(OutcomeText(pTarget->outcome), pCard->strName, strTarget, strPort);
            auto* pHeading = new QLabel(strName, pInner);
            pHeading->setTextFormat(Qt::PlainText);
            QFont font = pHeading->font();
            font.setBold(true);
            pHeading->setFont(font);
            pTables->addWidget(pHeading);
            // The card's reason is shown once, under its first target's heading, and only when the
            // card as a whole was not Sent.
            if (pTarget == targets.first() && !strWhy.isEmpty() &&
                pCard->outcome != KxSendOutcome::Sent)
            {
                auto* pMessage = new QLabel(strWhy, pInner);
                pMessage->setTextFormat(Qt::PlainText);
                pMessage->setWordWrap(true);
                pMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
                pTables->addWidget(pMessage);
            }
            QTableWidget* pTable = MakeTable(*pTarget, strName, pInner);
            // The heading's text also names the table for accessibility, and the buddy sends the
            // heading's focus to the table.
            pHeading->setBuddy(pTable);
            pTables->addWidget(pTable);
            if (pPrevious)
                setTabOrder(pPrevious, pTable);
            pPrevious = pTable;
            // GetTables returns this list, and the first table in it gets the initial focus.
            m_tables << pTable;
        }
    }
    // The stretch keeps a few short tables at the top instead of spreading them over the scroll
    // area.
    pTables->addStretch();
    pScroll->setWidget(pInner);
    pLayout->addWidget(pScroll, 1);

    auto* pButtons = new QDialogButtonBox(this);
    m_pSaveCsv = pButtons->addButton(KxLinkString(KX_STR_SAVE_CSV), QDialogButtonBox::ActionRole);
    m_pSaveJson = pButtons->addButton(KxLinkString(KX_STR_SAVE_JSON), QDialogButtonBox::ActionRole);
    m_pCopy = pButtons->addButton(KxLinkString(KX_STR_COPY), QDialogButtonBox::ActionRole);
    QPushButton* pClose =
        pButtons->addButton(KxLinkString(KX_STR_CLOSE), QDialogButtonBox::RejectRole);
    for (QPushButton* pButton : {m_pSaveCsv, m_pSaveJson, m_pCopy, pClose})
    {
        pButton->setAccessibleName(pButton->text());
        // With auto-default off, a focused action button does not take Enter. Close stays the
        // default, so Enter closes the dialog.
        pButton->setAutoDefault(false);
        if (pPrevious)
            setTabOrder(pPrevious, pButton);
        pPrevious = pButton;
    }
    pClose->setDefault(true);
    // The filter passed here is what later decides CSV or JSON in Save.
    connect(m_pSaveCsv, &QPushButton::clicked, this,
            [this]() { Save(KxLinkString(KX_STR_CSV_FILTER)); });
    connect(m_pSaveJson, &QPushButton::clicked, this,
            [this]() { Save(KxLinkString(KX_STR_JSON_FILTER)); });
    connect(m_pCopy, &QPushButton::clicked, this, &CDlgSendReport::Copy);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pLayout->addWidget(pButtons);
    if (!m_tables.isEmpty())
        m_tables.first()->setFocus();
    resize(900, 560);
}

void CDlgSendReport::Save(const QString& strFilter)
{
    // A filter containing "*.csv" saves CSV, and any other filter saves JSON.
    const bool bCsv = strFilter.contains(QLatin1String("*.csv"));
    const QString strSuggested =
        SuggestedPath(bCsv ? QStringLiteral("csv") : QStringLiteral("json"));
    // An asker set with SetPathAsker replaces the file dialog. An empty answer, as from Cancel,
    // saves nothing.
    QString strPath =
        m_fnAskPath ? m_fnAskPath(strFilter, strSuggested)
                    : QFileDialog::getSaveFileName(this, windowTitle(), strSuggested, strFilter);
    if (strPath.isEmpty())
        return;
    const QString strSuffix = bCsv ? QStringLiteral(".csv") : QStringLiteral(".json");
    // The suffix check ignores case. "r.CSV" stays as it is, "r" becomes "r.csv" and "r.txt"
    // becomes "r.txt.csv".
    if (!strPath.endsWith(strSuffix, Qt::CaseInsensitive))
        strPath += strSuffix;
    QString strError;
    // A failed write shows the native path and the store's reason, and the report dialog stays
    // open.
    if (!CSendReportStore::Write(m_report, strPath, &strError))
        KxMessageBox(KxLinkString(KX_STR_REPORT_SAVE_FAILED)
                         .arg(QDir::toNativeSeparators(strPath), strError),
                     KxMsgIcon::Error);
}

QString CDlgSendReport::SuggestedPath(const QString& strSuffix) const
{
    // The card name goes into the file name only when the report has exactly one card. Otherwise
    // the name carries only the project and the start time.
    const QString strCard =
        m_report.m_cards.size() == 1 ? m_report.m_cards.first().strName : QString();
    return KxSuggestedFileName(m_report.m_strProject, strCard, m_report.m_started, strSuffix);
}

// The UTF-8 byte-order mark is three bytes, and mid(3) cuts them before the text is decoded.
void CDlgSendReport::Copy()
{
    // As CSV without the byte-order mark: a spreadsheet or a mail takes it.
    QApplication::clipboard()->setText(QString::fromUtf8(SendReportToCsv(m_report).mid(3)));
}

QString CDlgSendReport::ReportDir()
{
    // The folder is decided anew on each call, so Keep decides it twice when a keep fails.
    return CKxLocations::Decide(QCoreApplication::applicationFilePath(), true).GetReportDir();
}

void CDlgSendReport::Keep(const CSendReport& report)
{
    // An empty report is neither kept nor reported.
    if (report.IsEmpty())
        return;
    QString strError;
    // Keep returns the path of the kept file, and an empty path means it failed.
    if (CSendReportStore(ReportDir()).Keep(report, &strError).isEmpty())
        KxMessageBox(KxLinkString(KX_STR_REPORT_SAVE_FAILED).arg(ReportDir(), strError),
                     KxMsgIcon::Warning);
}

void CDlgSendReport::ShowLast(QWidget* pParent)
{
    CSendReport report;
    const QStringList kept = CSendReportStore(ReportDir()).List();
    QString strError;
    // No kept report and an unreadable one both end in an information box. For the unreadable one
    // the box gives its path and the reason.
    if (kept.isEmpty() || !CSendReportStore::Read(kept.first(), &report, &strError))
    {
        KxMessageBox(kept.isEmpty()
                         ? KxLinkString(KX_STR_NO_REPORT)
                         : QDir::toNativeSeparators(kept.first()) + QStringLiteral(": ") + strError,
                     KxMsgIcon::Information);
        return;
    }
    CDlgSendReport dlg(report, pParent);
    // The dialog is modal and is destroyed when ShowLast returns.
    dlg.exec();
}

CDlgSendReport::COffer::COffer(const CSendReport* pReport)
{
    // Only one offer is held at a time. A second COffer replaces the pointer, and either one's
    // destructor clears it for both.
    s_pOffered = pReport;
}

CDlgSendReport::COffer::~COffer()
{
    s_pOffered = nullptr;
}

void CDlgSendReport::AddReportButton(QMessageBox& box)
{
    // No button is added without an offer, for an unfinished report or for an empty one.
    if (!s_pOffered || !s_pOffered->IsFinished() || s_pOffered->IsEmpty())
        return;
    // The copy is captured by the click handler, so the button still works after the offer ends.
    const CSendReport report = *s_pOffered;
    QPushButton* pButton = box.addButton(KxLinkString(KX_STR_OPEN_REPORT), QMessageBox::ActionRole);
    pButton->setAccessibleName(pButton->text());
    // The box stays open: the user reads the report and comes back to it.
    pButton->disconnect();
    connect(pButton, &QPushButton::clicked, &box,
            [report, pBox = &box]()
            {
                // The report dialog is parented to the box and runs modally over it.
                CDlgSendReport dlg(report, pBox);
                dlg.exec();
            });
}

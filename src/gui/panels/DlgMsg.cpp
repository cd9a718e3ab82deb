#include "DlgMsg.h"

#include "ComboFill.h"
#include "DialogTexts.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxCodePage.h"
#include "KxLinkText.h"
#include "KxProject.h"
#include "KxStr.h"
#include "KxTextChars.h"
#include "SendModes.h"
#include "SignContent.h"
#include "SignLimits.h"
#include "SignNotes.h"
#include "SignView.h"
#include "UncarriedText.h"
#include "ui_DlgMsg.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextBlock>

namespace
{
const int kGroupMsg = 4;
const int kTypeText = 0;
const int kTypeClockFace = 1;
const int kTypeDigitalClock = 2;
// The most the note under the text box takes from it: three lines.
const int kMaxNoteHeight = 54;

// Whether the message is still in the project. Only pointers are compared:
// the message may have been deleted since it was loaded.
bool InProject(const CKxProject& project, const CGsmPage* pPage)
{
    for (const CGsmCard* pCard : project.GetCardList())
    {
        if (pCard && pCard->GetPageList().contains(pPage))
            return true;
    }
    return false;
}

QString DroppedNote(const QString& strDropped)
{
    return KxUiText(u"已删除控制字符 %1：项目文件不能保存它们。",
                    "Removed control characters %1: a project file cannot keep them.")
        .arg(KxDescribeChars(strDropped));
}

QString SendModeName(int nMode)
{
    QStringList modes;
    SplitComboList(KxSendModeList(), &modes);
    return nMode >= 0 && nMode < modes.size() ? modes[nMode] : QString::number(nMode);
}
} // namespace

CDlgMsg::CDlgMsg(CKxProject& project, QWidget* pParent)
    : CKxPanel(project, pParent), m_pUi(std::make_unique<Ui::CDlgMsg>())
{
    m_pUi->setupUi(this);
    ApplyDialogTexts(this, kGroupMsg);
    m_templateSize = size();
    const QList<QWidget*> controls = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* pControl : controls)
        m_templateRects.insert(pControl, pControl->geometry());
    // Named here, not in the template, so the name speaks the user's language.
    m_pUi->edtPreview->setAccessibleName(KxLinkString(KX_STR_PREVIEW));
    // The preview does nothing with the keyboard: no Tab stop.
    m_pUi->edtPreview->setFocusPolicy(Qt::NoFocus);
    // The command listing is read-only; from the keyboard it shows a cursor
    // (its focus) and its text can be selected and copied.
    m_pUi->edtCommand->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                               Qt::TextSelectableByKeyboard);

    FillComboFromList(m_pUi->cboSpeed, SpeedOptionList());
    FillComboFromList(m_pUi->cboColor, CKxStr(42002).GetText());
    FillComboFromList(m_pUi->cboEffect, CKxStr(42004, 512).GetText());
    FillComboFromList(m_pUi->cboType, CKxStr(42003).GetText());
    FillBorderCombo(m_pUi->cboBorder, CKxStr(42005, 512).GetText());
    FillComboFromList(m_pUi->cboTimeFormat, CKxStr(42033, 512).GetText());
    // The box shows exactly the format that is stored: a completion typed
    // over by the list would show one format and send another.
    m_pUi->cboTimeFormat->setCompleter(nullptr);
    m_pUi->cboStay->clear();
    m_pUi->cboStay->addItems(StayOptionItems());

    // Content and time format share one place; a plain text shows the
    // content until a message says otherwise.
    m_pUi->lblTimeFormat->hide();
    m_pUi->cboTimeFormat->hide();
    m_pUi->lblTimeHelp->hide();

    const auto onCommand = [this]() { UpdateCommandPreview(); };
    const auto onText = [this]() { UpdateTextPreview(); };
    for (QComboBox* pCombo :
         {m_pUi->cboZone, m_pUi->cboEffect, m_pUi->cboStay, m_pUi->cboSpeed, m_pUi->cboBorder})
        connect(pCombo, &QComboBox::currentIndexChanged, this, onCommand);
    for (QComboBox* pCombo : {m_pUi->cboFont, m_pUi->cboColor})
        connect(pCombo, &QComboBox::currentIndexChanged, this, onText);
    // First, so the text is clean before it is stored.
    connect(m_pUi->edtContent, &QPlainTextEdit::textChanged, this, &CDlgMsg::DropControlChars);
    connect(m_pUi->edtContent, &QPlainTextEdit::textChanged, this, onText);
    connect(m_pUi->cboType, &QComboBox::currentIndexChanged, this,
            [this]() { UpdateTypeLayout(); });
    connect(m_pUi->cboTimeFormat, &QComboBox::activated, this, &CDlgMsg::OnTimeFormatChosen);
    connect(m_pUi->cboTimeFormat->lineEdit(), &QLineEdit::textEdited, this,
            &CDlgMsg::OnTimeFormatEdited);

    // A note under the text, not a box: a paste that brought control
    // characters, or a text the card cannot show, is said without stopping
    // the typing. Read with the text box by screen readers as well.
    m_rcContent = m_pUi->edtContent->geometry();
    m_rcTimeHelp = m_pUi->lblTimeHelp->geometry();
    m_pNote = new QLabel(this);
    m_pNote->setObjectName(QStringLiteral("lblContentNote"));
    m_pNote->setTextFormat(Qt::PlainText);
    m_pNote->setWordWrap(true);
    m_pNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pNote->hide();
    // The card's send mode is chosen in another panel; its change reaches
    // the editor as a change of the project.
    connect(&Project(), &CKxProject::changed, this, &CDlgMsg::OnProjectChanged);
}

CDlgMsg::~CDlgMsg() = default;

void CDlgMsg::SetPage(CGsmPage* pPage)
{
    Q_ASSERT(pPage);
    if (!pPage)
        return;
    m_bReady = 0;
    m_pPage = pPage;
    m_strDroppedNote.clear();
    FillZoneList();

    m_pUi->cboFont->setCurrentIndex(pPage->GetFont());
    m_pUi->cboColor->setCurrentIndex(pPage->GetColor());
    m_pUi->cboEffect->setCurrentIndex(pPage->GetEffect());
    m_pUi->cboStay->setCurrentIndex(pPage->GetStay());
    m_pUi->cboType->setCurrentIndex(pPage->GetType());
    m_pUi->cboSpeed->setCurrentIndex(pPage->GetSpeed());
    m_pUi->cboBorder->setCurrentIndex(pPage->GetBorder());
    m_pUi->edtContent->setPlainText(pPage->GetContent());
    m_pUi->cboTimeFormat->setEditText(pPage->GetTimeFormat());

    m_bReady = 1;
    UpdateTypeLayout();
    UpdateTextPreview();
}

void CDlgMsg::OnShowPanel()
{
    m_bReady = 0;
    FillZoneList();
    m_bReady = 1;
    // The screen and its zones may have changed in their panels since the
    // preview was drawn.
    UpdateSignPreview();
}

void CDlgMsg::FillZoneList()
{
    QComboBox* pZone = m_pUi->cboZone;
    pZone->clear();
    const int nCount = (m_pPage && m_pPage->GetCard()) ? m_pPage->GetCard()->GetZoneCount() : 0;
    for (int i = 0; i < nCount; ++i)
        pZone->addItem(IntToText(i));
    // The message's own zone, not simply the first entry: the next edit
    // stores the selection, and the first entry would move the message to
    // zone 0. A zone the card no longer has falls back to the first entry.
    if (m_pPage && m_pPage->GetZone() >= 0 && m_pPage->GetZone() < nCount)
        pZone->setCurrentIndex(m_pPage->GetZone());
    else
        pZone->setCurrentIndex(nCount > 0 ? 0 : -1);
}

void CDlgMsg::ApplyToPage()
{
    if (!m_pPage)
        return;
    // A card without zones leaves the list empty: no selection is no zone
    // to store, and -1 would reach the card as "/" in the command.
    if (m_pUi->cboZone->currentIndex() >= 0)
        m_pPage->SetZone(m_pUi->cboZone->currentIndex());
    m_pPage->SetFont(m_pUi->cboFont->currentIndex());
    m_pPage->SetColor(m_pUi->cboColor->currentIndex());
    m_pPage->SetEffect(m_pUi->cboEffect->currentIndex());
    m_pPage->SetStay(m_pUi->cboStay->currentIndex());
    m_pPage->SetType(m_pUi->cboType->currentIndex());
    m_pPage->SetSpeed(m_pUi->cboSpeed->currentIndex());
    m_pPage->SetBorder(m_pUi->cboBorder->currentIndex());
    m_pPage->SetContent(m_pUi->edtContent->toPlainText());
    m_pPage->UpdateCaption();
    emit refreshItemLabel();
}

void CDlgMsg::UpdateCommandPreview()
{
    if (!m_bReady || !m_pPage)
        return;
    ApplyToPage();
    const QStringList& commands = m_pPage->RefreshCommands(true);
    // The commands run together, as the card would read them one by one.
    m_pUi->edtCommand->setPlainText(commands.join(QString()));
    UpdateUncarried();
    UpdateSignPreview();
}

void CDlgMsg::DropControlChars()
{
    if (!m_bReady)
        return;
    QPlainTextEdit* pEdit = m_pUi->edtContent;
    const QString strText = pEdit->toPlainText();
    QString strKept = strText;
    const QString strDropped = KxDropControlChars(&strKept);
    if (strDropped.isEmpty())
        return;
    // The cursor stays after what was typed or pasted, less what was dropped
    // before it; one step for undo.
    QTextCursor cursor = pEdit->textCursor();
    QString strBefore = strText.left(cursor.position());
    KxDropControlChars(&strBefore);
    m_bReady = 0;
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(strKept);
    cursor.endEditBlock();
    cursor.setPosition(int(strBefore.size()));
    pEdit->setTextCursor(cursor);
    m_bReady = 1;
    m_strDroppedNote = DroppedNote(strDropped);
}

void CDlgMsg::UpdateUncarried()
{
    const CGsmCard* pCard = m_pPage ? m_pPage->GetCard() : nullptr;
    if (!pCard)
        return;
    m_nMarkedMode = pCard->GetSendMode();
    QPlainTextEdit* pEdit = m_pUi->edtContent;
    const QString strText = pEdit->toPlainText();
    const QString strLost = KxUncarriedChars(strText, m_nMarkedMode);
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat mark;
    mark.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    mark.setUnderlineColor(Qt::red);
    mark.setBackground(QColor(0xff, 0xe0, 0x80));
    for (qsizetype i = 0; !strLost.isEmpty() && i < strText.size();)
    {
        const bool bPair = strText[i].isHighSurrogate() && i + 1 < strText.size() &&
                           strText[i + 1].isLowSurrogate();
        const int nLength = bPair ? 2 : 1;
        if (strLost.contains(QStringView(strText).mid(i, nLength)))
        {
            QTextCursor cursor(pEdit->document());
            cursor.setPosition(int(i));
            cursor.setPosition(int(i) + nLength, QTextCursor::KeepAnchor);
            marks.append({cursor, mark});
        }
        i += nLength;
    }
    pEdit->setExtraSelections(marks);

    // The whole of what the message sends: its text, or its clock format.
    const QString strAll = CUncarriedText::OfMessage(*m_pPage);
    m_strUncarriedNote =
        strAll.isEmpty()
            ? QString()
            : KxUiText(
                  u"发送模式“%1”无法发送 %2，控制卡会显示“?”。可改用带 -U 的发送模式或修改文字。",
                  "Send mode \"%1\" cannot carry %2: the card would show \"?\". Choose a "
                  "send mode with -U or change the text.")
                  .arg(SendModeName(m_nMarkedMode), KxDescribeChars(strAll));
    ShowNote();
}

void CDlgMsg::OnProjectChanged()
{
    // Only what the mode changes is done here: every edit in this panel
    // updates the marks itself.
    if (!m_bReady || !m_pPage || !InProject(Project(), m_pPage))
        return;
    if (m_pPage->GetCard() && m_pPage->GetCard()->GetSendMode() != m_nMarkedMode)
        UpdateUncarried();
}

void CDlgMsg::ShowNote()
{
    QStringList lines;
    for (const QString* p : {&m_strDroppedNote, &m_strUncarriedNote, &m_strLimitsNote})
    {
        if (!p->isEmpty())
            lines.append(*p);
    }
    const QString strNote = lines.join(u'\n');
    const bool bShow = !strNote.isEmpty();
    m_pNote->setText(strNote);
    m_pNote->setAccessibleName(strNote);
    m_pUi->edtContent->setAccessibleDescription(strNote);
    m_pUi->cboTimeFormat->setAccessibleDescription(strNote);
    // The text box and the clock help make room for the note.
    QRect rcContent = m_rcContent;
    QRect rcHelp = m_rcTimeHelp;
    if (bShow)
    {
        const int nHeight = qMin(m_pNote->heightForWidth(m_rcContent.width()), kMaxNoteHeight);
        m_pNote->setGeometry(m_rcContent.x(), m_rcContent.bottom() + 1 - nHeight,
                             m_rcContent.width(), nHeight);
        rcContent.setBottom(m_pNote->geometry().top() - 4);
        rcHelp.setBottom(m_pNote->geometry().top() - 4);
    }
    m_pUi->edtContent->setGeometry(rcContent);
    m_pUi->lblTimeHelp->setGeometry(rcHelp);
    m_pNote->setVisible(bShow);
}

void CDlgMsg::resizeEvent(QResizeEvent* pEvent)
{
    CKxPanel::resizeEvent(pEvent);
    if (m_templateRects.isEmpty())
        return;
    // The extra width goes to the preview, the text box, the clock format
    // and the command listing; the extra height half to the preview, half
    // to the text box (the clock help with it), the listing moving down.
    const int dx = qMax(0, width() - m_templateSize.width());
    const int dy = qMax(0, height() - m_templateSize.height());
    const int dyPreview = dy / 2;
    const int dyText = dy - dyPreview;
    const int yBelowPreview = m_templateRects.value(m_pUi->edtPreview).bottom();
    const int yBelowText = m_templateRects.value(m_pUi->edtContent).bottom();
    for (auto it = m_templateRects.cbegin(); it != m_templateRects.cend(); ++it)
    {
        QWidget* pControl = it.key();
        QRect rc = it.value();
        if (pControl == m_pUi->edtPreview)
        {
            rc.adjust(0, 0, dx, dyPreview);
        }
        else
        {
            const int nTop = it.value().top();
            if (nTop > yBelowPreview)
                rc.translate(0, dyPreview);
            if (nTop > yBelowText)
                rc.translate(0, dyText);
            if (pControl == m_pUi->edtContent || pControl == m_pUi->lblTimeHelp)
                rc.adjust(0, 0, dx, dyText);
            if (pControl == m_pUi->cboTimeFormat || pControl == m_pUi->edtCommand)
                rc.adjust(0, 0, dx, 0);
        }
        if (pControl == m_pUi->edtContent)
            m_rcContent = rc;
        else if (pControl == m_pUi->lblTimeHelp)
            m_rcTimeHelp = rc;
        else
            pControl->setGeometry(rc);
    }
    // The text box and the clock help, with the note under them if any.
    if (m_pNote)
        ShowNote();
}

void CDlgMsg::UpdateSignPreview()
{
    const CGsmCard* pCard = m_pPage ? m_pPage->GetCard() : nullptr;
    if (!pCard)
        return;
    // The message alone on its card's screen, as it will play there: its
    // own zone lit, the others dark. A new renderer, since the text is laid
    // out when one is made.
    const CSignScreen screen = SignScreenOf(*pCard);
    const CSignMessage message = SignMessageOf(*m_pPage);
    m_pUi->edtPreview->SetSign(screen, {message});
    m_pUi->edtPreview->setAccessibleDescription(
        KxLinkString(KX_STR_MSG_PREVIEW).arg(screen.nWidth).arg(screen.nHeight));
    // What the sign cannot show of it as set, said under the text as the
    // preview window says it (nothing while there is nothing to show).
    const bool bShowsSomething = message.nType != 0 || !message.strBody.isEmpty();
    const QString strLimits =
        bShowsSomething
            ? KxSignLimitNotes(m_pPage->GetName(), SignLimitsOf(screen, message)).join(u'\n')
            : QString();
    if (strLimits != m_strLimitsNote)
    {
        m_strLimitsNote = strLimits;
        ShowNote();
    }
}

void CDlgMsg::UpdateTextPreview()
{
    if (!m_bReady)
        return;
    UpdateCommandPreview();
}

void CDlgMsg::UpdateTypeLayout()
{
    if (!m_bReady)
        return;
    const int nType = m_pUi->cboType->currentIndex();

    QWidget* const content[] = {m_pUi->lblContent, m_pUi->edtContent};
    QWidget* const timeFormat[] = {m_pUi->lblTimeFormat, m_pUi->lblTimeHelp, m_pUi->cboTimeFormat};
    if (nType == kTypeText)
    {
        for (QWidget* p : content)
        {
            p->setEnabled(true);
            p->show();
        }
        for (QWidget* p : timeFormat)
            p->hide();
    }
    else if (nType == kTypeClockFace)
    {
        // A clock face has neither text nor format; both stay where they
        // are, greyed.
        for (QWidget* p : content)
            p->setEnabled(false);
        for (QWidget* p : timeFormat)
            p->setEnabled(false);
    }
    else if (nType == kTypeDigitalClock)
    {
        for (QWidget* p : content)
            p->hide();
        for (QWidget* p : timeFormat)
        {
            p->setEnabled(true);
            p->show();
        }
    }
    UpdateCommandPreview();
}

void CDlgMsg::OnTimeFormatChosen(int nIndex)
{
    if (!m_bReady || !m_pPage)
        return;
    m_pPage->SetTimeFormat(m_pUi->cboTimeFormat->itemText(nIndex));
    UpdateCommandPreview();
}

void CDlgMsg::OnTimeFormatEdited(const QString& strText)
{
    if (!m_bReady || !m_pPage)
        return;
    QString strKept = strText;
    const QString strDropped = KxDropControlChars(&strKept);
    if (!strDropped.isEmpty())
    {
        QLineEdit* pEdit = m_pUi->cboTimeFormat->lineEdit();
        QString strBefore = strText.left(pEdit->cursorPosition());
        KxDropControlChars(&strBefore);
        pEdit->setText(strKept);
        pEdit->setCursorPosition(int(strBefore.size()));
        m_strDroppedNote = DroppedNote(strDropped);
    }
    m_pPage->SetTimeFormat(strKept);
    UpdateCommandPreview();
}

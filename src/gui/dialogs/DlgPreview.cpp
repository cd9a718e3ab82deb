#include "DlgPreview.h"

#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxFileWriter.h"
#include "KxLinkText.h"
#include "KxMsgBox.h"
#include "KxProject.h"
#include "SignContent.h"
#include "SignLimits.h"
#include "SignNotes.h"
#include "SignView.h"
#include "SuggestedFileName.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QVBoxLayout>

#include <cerrno>

CDlgPreview::CDlgPreview(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("dlgPreview"));
    // Closing only hides the window: F5 brings the same one back, where
    // the user left it.
    setModal(false);

    m_pView = new CSignView(this);
    m_pView->setObjectName(QStringLiteral("signView"));
    m_pView->setMinimumSize(320, 120);

    m_pPlay = new QPushButton(this);
    m_pPlay->setObjectName(QStringLiteral("btnPlay"));
    m_pPlay->setAutoDefault(false);
    m_pSlider = new QSlider(Qt::Horizontal, this);
    m_pSlider->setObjectName(QStringLiteral("sldTime"));
    // Arrow keys step a tenth of a second, Page Up / Down a second.
    m_pSlider->setSingleStep(100);
    m_pSlider->setPageStep(1000);
    m_pTime = new QLabel(this);
    m_pTime->setObjectName(QStringLiteral("lblTime"));
    m_pTime->setMinimumWidth(
        m_pTime->fontMetrics().horizontalAdvance(QStringLiteral("000.0 / 000.0 s")));
    m_pSave = new QPushButton(this);
    m_pSave->setObjectName(QStringLiteral("btnSaveFrame"));
    m_pSave->setAutoDefault(false);

    m_pNotes = new QLabel(this);
    m_pNotes->setObjectName(QStringLiteral("lblNotes"));
    m_pNotes->setWordWrap(true);
    m_pNotes->setTextFormat(Qt::PlainText); // message names are the user's
    m_pNotes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pNotes->hide();

    auto* pControls = new QHBoxLayout;
    pControls->addWidget(m_pPlay);
    pControls->addWidget(m_pSlider, 1);
    pControls->addWidget(m_pTime);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch(1);
    pButtons->addWidget(m_pSave);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pView, 1);
    pLayout->addWidget(m_pNotes);
    pLayout->addLayout(pControls);
    pLayout->addLayout(pButtons);
    // Esc closes the window, as any dialog; no Close button is needed.

    // The project is saved from here as from the main window: the user
    // edits, looks with F5 and saves without going back first. The main
    // window's own Save runs, so the same questions come up.
    auto* pSaveProject = new QShortcut(QKeySequence::Save, this);
    connect(pSaveProject, &QShortcut::activated, this,
            [this]()
            {
                if (!parentWidget())
                    return;
                const QKeySequence save(QKeySequence::Save);
                for (QAction* pAction : parentWidget()->actions())
                    if (pAction->isEnabled() && pAction->shortcuts().contains(save))
                    {
                        pAction->trigger();
                        return;
                    }
            });

    setTabOrder(m_pView, m_pPlay);
    setTabOrder(m_pPlay, m_pSlider);
    setTabOrder(m_pSlider, m_pSave);

    connect(m_pPlay, &QPushButton::clicked, this, &CDlgPreview::OnPlayPause);
    connect(m_pSave, &QPushButton::clicked, this, &CDlgPreview::OnSave);
    connect(m_pView, &CSignView::timeChanged, this, &CDlgPreview::OnTimeChanged);
    // The user's move of the slider sets the time; the view's own ticks
    // move the slider with its signals blocked.
    connect(m_pSlider, &QSlider::valueChanged, m_pView,
            [this](int nMs) { m_pView->SetTimeMs(nMs); });

    UpdateTexts();
    resize(640, 320);
}

CDlgPreview::~CDlgPreview() = default;

void CDlgPreview::FindLimits(const CGsmCard& card, const CSignScreen& screen)
{
    m_limits.clear();
    for (const CGsmPage* pPage : card.GetPageList())
    {
        // The messages the view plays, by the name the tree gives them.
        if (!pPage->IsChecked())
            continue;
        const CSignMessage message = SignMessageOf(*pPage);
        if (message.nType == 0 && message.strBody.isEmpty())
            continue;
        const CSignLimits limits = SignLimitsOf(screen, message);
        if (limits.FontTooTall() || limits.bColorLost)
            m_limits.append({pPage->GetName(), limits});
    }
    // Looked up once a card, not a frame: the font database does not
    // change while the program runs.
    m_missingFonts = SignMissingFonts(screen, SignMessagesOf(card, true));
}

QString CDlgPreview::NotesText() const
{
    QStringList notes;
    for (const auto& [strName, limits] : m_limits)
        notes << KxSignLimitNotes(strName, limits);
    for (const CMissingFont& font : m_missingFonts)
        notes << KxLinkString(KX_STR_FONT_MISSING).arg(font.strFont, font.strPackage);
    return notes.join(u'\n');
}

void CDlgPreview::SetCard(const CGsmCard& card, bool bKeepTime)
{
    const CSignScreen screen = SignScreenOf(card);
    m_pView->SetSign(screen, SignMessagesOf(card, true), bKeepTime);
    m_pSlider->setRange(0, int(qMin<qint64>(m_pView->CycleMs(), INT_MAX)));
    m_strCardName = card.GetName();
    m_pProject = card.GetProject();
    m_screenSize = QSize(screen.nWidth, screen.nHeight);
    FindLimits(card, screen);
    UpdateCardTexts();
}

void CDlgPreview::UpdateCardTexts()
{
    setWindowTitle(KxLinkString(KX_STR_PREVIEW) + QStringLiteral(" - ") + m_strCardName);
    m_pView->setAccessibleName(KxLinkString(KX_STR_PREVIEW));
    m_pView->setAccessibleDescription(KxLinkString(KX_STR_PREVIEW_OF)
                                          .arg(m_strCardName)
                                          .arg(m_screenSize.width())
                                          .arg(m_screenSize.height()));
    // Worded anew in the language now on, from what was found of the card.
    m_pNotes->setText(NotesText());
    m_pNotes->setVisible(!m_pNotes->text().isEmpty());
    m_pNotes->setAccessibleName(m_pNotes->text());
    OnTimeChanged(m_pView->TimeMs());
}

void CDlgPreview::changeEvent(QEvent* pEvent)
{
    // The user switched the language while the window is open.
    if (pEvent->type() == QEvent::LanguageChange)
    {
        UpdateTexts();
        UpdateCardTexts();
    }
    QDialog::changeEvent(pEvent);
}

void CDlgPreview::UpdateTexts()
{
    const QString strPlay = KxLinkString(m_pView->IsPlaying() ? KX_STR_PAUSE : KX_STR_PLAY);
    m_pPlay->setText(strPlay);
    m_pPlay->setAccessibleName(strPlay);
    m_pSlider->setAccessibleName(KxLinkString(KX_STR_PREVIEW_TIME));
    m_pTime->setAccessibleName(KxLinkString(KX_STR_PREVIEW_TIME));
    m_pSave->setText(KxLinkString(KX_STR_SAVE_FRAME));
    m_pSave->setAccessibleName(m_pSave->text());
}

void CDlgPreview::OnPlayPause()
{
    m_pView->SetPlaying(!m_pView->IsPlaying());
    UpdateTexts();
}

void CDlgPreview::OnTimeChanged(qint64 nMs)
{
    {
        const QSignalBlocker block(m_pSlider);
        m_pSlider->setValue(int(nMs));
    }
    const QString strTime = KxLinkString(KX_STR_TIME_OF)
                                .arg(nMs / 1000.0, 0, 'f', 1)
                                .arg(m_pView->CycleMs() / 1000.0, 0, 'f', 1);
    m_pTime->setText(strTime);
    m_pSlider->setAccessibleDescription(strTime);
}

bool CDlgPreview::SaveFrame(const QString& strPath)
{
    const QImage image = m_pView->ShownImage();
    CKxFileWriter writer(strPath);
    // A null image is a picture larger than the memory left (EnlargeLeds).
    if (!writer.Write(
            [&](QIODevice& device, QString* pstrReason)
            {
                if (image.isNull())
                    *pstrReason = qt_error_string(ENOMEM);
                return !image.isNull() && image.save(&device, "PNG");
            }))
    {
        KxMessageBox(KxLinkString(KX_STR_FRAME_FAILED).arg(strPath) + u'\n' + writer.Reason(),
                     KxMsgIcon::Error);
        return false;
    }
    return true;
}

QString CDlgPreview::SuggestedFramePath() const
{
    return KxSuggestedFileName(m_pProject ? m_pProject->GetPath() : QString(), m_strCardName,
                               QDateTime::currentDateTime(), QStringLiteral("png"));
}

void CDlgPreview::OnSave()
{
    // The moment the user asked for, not the one when the dialog closes.
    const bool bWasPlaying = m_pView->IsPlaying();
    m_pView->SetPlaying(false);
    UpdateTexts();

    QFileDialog dialog(this, KxLinkString(KX_STR_SAVE_FRAME));
    dialog.setObjectName(QStringLiteral("dlgSaveFrame"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(KxLinkString(KX_STR_PNG_FILTER));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(SuggestedFramePath());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveFrame(dialog.selectedFiles().constFirst());

    m_pView->SetPlaying(bWasPlaying);
    UpdateTexts();
}

QAction* AddPreviewAction(QWidget* pWindow, const CKxProject& project)
{
    auto* pAction = new QAction(KxLinkString(KX_STR_PREVIEW), pWindow);
    pAction->setObjectName(QStringLiteral("actPreview"));
    pAction->setShortcut(QKeySequence(Qt::Key_F5));
    pAction->setShortcutContext(Qt::WindowShortcut);
    pWindow->addAction(pAction);
    QObject::connect(pAction, &QAction::triggered, pWindow,
                     [pWindow, &project]()
                     {
                         CGsmCard* pCard = project.GetCurCard();
                         if (!pCard)
                             return;
                         auto* pDlg = pWindow->findChild<CDlgPreview*>(QString(),
                                                                       Qt::FindDirectChildrenOnly);
                         const bool bOpen = pDlg && pDlg->isVisible();
                         if (!pDlg)
                             pDlg = new CDlgPreview(pWindow);
                         // F5 again over an open window shows the latest edits at the same
                         // moment of the round.
                         pDlg->SetCard(*pCard, bOpen);
                         pDlg->show();
                         pDlg->raise();
                         pDlg->activateWindow();
                     });
    return pAction;
}

#include "KX_GSMDlg.h"

#include "ButtonEx.h"
#include "DialogTexts.h"
#include "DlgBind.h"
#include "DlgButton.h"
#include "DlgDiv.h"
#include "DlgInst.h"
#include "DlgLeft.h"
#include "DlgMenu.h"
#include "DlgModem.h"
#include "DlgMore.h"
#include "DlgMsg.h"
#include "DlgPreview.h"
#include "DlgPwd.h"
#include "DlgScrInfo.h"
#include "DlgScreen.h"
#include "DlgSendReport.h"
#include "ExportFile.h"
#include "ExportList.h"
#include "Global.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxIcons.h"
#include "KxLinkText.h"
#include "KxModem.h"
#include "KxModemPin.h"
#include "KxMsgBox.h"
#include "KxPanel.h"
#include "KxProject.h"
#include "KxStr.h"
#include "LanguageList.h"
#include "LanguageManager.h"
#include "MenuKeys.h"
#include "ProjectDocument.h"
#include "ProjectMenu.h"
#include "ProjectSend.h"
#include "QrSheetExport.h"
#include "QtTranslations.h"
#include "SendFlow.h"
#include "SendModem.h"
#include "SendProgress.h"
#include "Settings.h"
#include "UncarriedText.h"
#include "ui_KX_GSMDlg.h"

#include <QAccessible>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

namespace
{
// The maker's address in the title; a placeholder under the reserved domain.
const char kTitle[] = "VI-DAR V5.5 - www.vi-dar.example";
const char kExportFile[] = "gsm_inst.txt";
// The settings' language on a first run: no language asked for.
const int kFirstRunLanguageId = 2;

// The panel table's order: the order in which all panels are hidden.
const int kPanelTableOrder[CKX_GSMDlg::kPanelCount] = {
    CKX_GSMDlg::kButton, CKX_GSMDlg::kBind,    CKX_GSMDlg::kDiv,
    CKX_GSMDlg::kScreen, CKX_GSMDlg::kMsg,     CKX_GSMDlg::kLeft,
    CKX_GSMDlg::kMenu,   CKX_GSMDlg::kScrInfo, CKX_GSMDlg::kMore,
};

// Calls a panel's "panel shown" slot when it has one.
void NotifyShown(QWidget* pPanel)
{
    if (pPanel && pPanel->metaObject()->indexOfMethod("OnShowPanel()") >= 0)
        QMetaObject::invokeMethod(pPanel, "OnShowPanel", Qt::DirectConnection);
}

// Before a send or an export that holds characters the cards' send modes
// cannot carry: the card would show "?" where the user wrote them, and the
// send would still count as done. Asked with the messages and characters
// named; no is the default, and true only when the user says go on.
bool GoOnDespiteUncarried(const QList<CGsmCard*>& cards, bool bAll, bool bExport)
{
    QList<CUncarriedText::Message> found = CUncarriedText::Find(cards, bAll);
    if (found.isEmpty())
        return true;
    // A box fits a dozen lines; the rest are counted.
    const int kShown = 10;
    const qsizetype nMore = found.size() - kShown;
    if (nMore > 0)
        found.resize(kShown);
    QString strList = CUncarriedText::Describe(found);
    if (nMore > 0)
        strList += KxUiText(u"\n……另有 %1 条信息", "\n... and %1 more messages").arg(nMore);
    const QString strQuestion = bExport ? KxUiText(u"仍要导出吗？", "Export anyway?")
                                        : KxUiText(u"仍要发送吗？", "Send anyway?");
    return KxAskYesNo(
        KxUiText(u"以下信息含有控制卡的发送模式无法发送的字符，控制卡会显示“?”：\n%1\n\n"
                 u"可改用带 -U 的发送模式或修改文字。%2",
                 "Some messages hold characters their card's send mode cannot carry; the card "
                 "would show \"?\" in their place:\n%1\n\n"
                 "Choose a send mode with -U or change the text. %2")
            .arg(strList, strQuestion));
}

} // namespace

CKX_GSMDlg::CKX_GSMDlg(CKxProject& project, CKxSettings& settings, const QString& strProgramDir,
                       QWidget* pParent)
    : QDialog(pParent), m_project(project), m_settings(settings),
      m_pUi(std::make_unique<Ui::CKX_GSMDlg>()), m_strProgramDir(strProgramDir)
{
    m_pUi->setupUi(this);
    // A window that grows: the tree and the panel area take the room; the
    // template size is the smallest.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    KxInitIcons();
    setWindowIcon(QIcon(QStringLiteral(":/icons/128.svg")));
    // No accessible name of its own: a window's name is its title, so a
    // screen reader names the open project as the title bar does.

    // The settings view hides the tree; this line says which card its
    // commands go to.
    m_pCardLabel = new QLabel(this);
    m_pCardLabel->setObjectName(QStringLiteral("lblCurrentCard"));
    m_pCardLabel->setTextFormat(Qt::PlainText);
    QFont font = m_pCardLabel->font();
    font.setBold(true);
    m_pCardLabel->setFont(font);
    m_pCardLabel->hide();

    // Read-only, the window still takes edits (to look, to try, to save
    // under another name), so it says plainly that they go nowhere.
    m_pReadOnlyBar = new QLabel(this);
    m_pReadOnlyBar->setObjectName(QStringLiteral("lblReadOnly"));
    m_pReadOnlyBar->setTextFormat(Qt::PlainText);
    m_pReadOnlyBar->setWordWrap(true);
    m_pReadOnlyBar->setMargin(6);
    m_pReadOnlyBar->setAutoFillBackground(true);
    QPalette barPalette = m_pReadOnlyBar->palette();
    barPalette.setColor(QPalette::Window, QColor(255, 236, 160));
    barPalette.setColor(QPalette::WindowText, Qt::black);
    m_pReadOnlyBar->setPalette(barPalette);
    m_pReadOnlyBar->hide();
    m_pPreviewAction = AddPreviewAction(this, m_project);

    OnInitDialog();
}

CKX_GSMDlg::~CKX_GSMDlg() = default;

QWidget* CKX_GSMDlg::GetPanel(int nPanel) const
{
    if (nPanel < 0 || nPanel >= kPanelCount)
        return nullptr;
    return m_arrPanels[size_t(nPanel)];
}

CDlgMenu* CKX_GSMDlg::GetMenu() const
{
    return qobject_cast<CDlgMenu*>(GetPanel(kMenu));
}

CDlgLeft* CKX_GSMDlg::GetLeft() const
{
    return qobject_cast<CDlgLeft*>(GetPanel(kLeft));
}

CDlgButton* CKX_GSMDlg::GetButtonBar() const
{
    return qobject_cast<CDlgButton*>(GetPanel(kButton));
}

QString CKX_GSMDlg::GetExportPath() const
{
    return QDir(m_strProgramDir).filePath(QString::fromLatin1(kExportFile));
}

void CKX_GSMDlg::OnInitDialog()
{
    setWindowTitle(QString::fromLatin1(kTitle));

    if (!CreatePanels())
    {
        KxMessageBox(QStringLiteral("Create dialog error."), KxMsgIcon::Error);
        return;
    }

    m_pLangMenu.reset();
    const int nAsked = m_settings.m_nLang;
    const int nLanguages = int(g_langMap.size());
    GetMenu()->ShowLanguageButton(nLanguages > 1);
    if (nLanguages <= 1)
    {
        m_settings.m_nLang = kBuiltinLanguageId;
        KxLoadQtTranslations(m_settings.m_nLang);
        PostRebuildTree();
    }
    else
    {
        CreateLanguageMenu();
    }
    // The settings asked for a language whose file is missing or could not
    // be read: the user is told, once the window is up, rather than left
    // wondering why the program speaks Chinese. (LANG 2 is the first run's
    // value and asks for nothing.)
    if (nAsked != kFirstRunLanguageId && nAsked != kBuiltinLanguageId && nAsked != 0 &&
        m_settings.m_nLang != nAsked)
    {
        QTimer::singleShot(
            0, this,
            [nAsked]()
            {
                // The built-in texts show, but the user asked for
                // another language: said in both.
                KxMessageBox(QStringLiteral("找不到设置所选语言（%1）的语言文件，或该文件已损坏，"
                                            "界面以中文显示。\n"
                                            "The language file of the language the settings "
                                            "ask for (%1) is missing or damaged; the program "
                                            "shows Chinese.")
                                 .arg(nAsked),
                             KxMsgIcon::Warning);
            });
    }
}

void CKX_GSMDlg::CreateLanguageMenu()
{
    m_pLangMenu = std::make_unique<QMenu>(this);
    m_nCheckedLanguage = 0;
    m_pLangMenu->setAccessibleName(CKxStr(41010).GetText());
    // One entry is always ticked: choosing the active language again must
    // not take its tick away.
    auto* pGroup = new QActionGroup(m_pLangMenu.get());
    pGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    int nMatch = 0;
    int nFallback = 0;
    for (auto it = g_langMap.cbegin(); it != g_langMap.cend(); ++it)
    {
        const int nCommand = it.key();
        QAction* pAction = m_pLangMenu->addAction(it.value().strName);
        pAction->setData(nCommand);
        pAction->setCheckable(true);
        pGroup->addAction(pAction);
        // Only 21 entries have command ids of their own.
        pAction->setEnabled(nCommand >= kFirstLanguageItem && nCommand <= kLastLanguageItem);
        connect(pAction, &QAction::triggered, this,
                [this, nCommand]()
                {
                    if (nCommand >= kFirstLanguageItem && nCommand <= kLastLanguageItem)
                        SelectLanguage(nCommand);
                });
        if (it.value().nId == m_settings.m_nLang)
            nMatch = nCommand;
        if (it.value().nId == kBuiltinLanguageId)
            nFallback = nCommand;
        // The last language whose id is LANG wins, else the built-in one,
        // which comes last.
        SelectLanguage(nMatch ? nMatch : nFallback);
    }
}

bool CKX_GSMDlg::CreatePanels()
{
    // The old panels live on until the event loop deletes them, possibly
    // past the end of the project they show (a recovery copy restored while
    // its question is open): they hold nothing of it from here on.
    ReleaseProject();
    for (int n = 0; n < kPanelCount; ++n)
    {
        if (QWidget* pOld = m_arrPanels[size_t(n)])
        {
            // The old panel may be the sender of the signal being handled
            // (the toolbar's language button): let it finish first.
            pOld->hide();
            pOld->disconnect(this);
            pOld->deleteLater();
            m_arrPanels[size_t(n)] = nullptr;
        }
        QWidget* pPanel = CreatePanel(n);
        if (!pPanel)
            return false;
        // A panel's set button may reach an SMS card through the modem.
        if (auto* pSender = qobject_cast<CKxPanel*>(pPanel))
            pSender->SetModemSettings(&m_settings.m_modem);
        m_arrPanels[size_t(n)] = pPanel;
    }
    LayoutPanels();
    for (int i = 0; i < kPanelCount; ++i)
        m_arrPanelTable[size_t(i)] = m_arrPanels[size_t(kPanelTableOrder[i])];
    UpdateReadOnlyBar(); // in the language the panels now speak
    if (m_pProjectMenu)
        m_pProjectMenu->SetUndoActions(GetLeft()->GetUndoAction(), GetLeft()->GetRedoAction());
    ShowView(kViewMain);
    return true;
}

QWidget* CKX_GSMDlg::CreatePanel(int nPanel)
{
    switch (nPanel)
    {
    case kMenu:
    {
        auto* pMenu = new CDlgMenu(m_project, this);
        connect(pMenu, &CDlgMenu::toolbarCommand, this, &CKX_GSMDlg::OnToolbarCommand);
        return pMenu;
    }
    case kLeft:
    {
        auto* pLeft = new CDlgLeft(m_project, this);
        connect(pLeft, &CDlgLeft::treeSelected, this, &CKX_GSMDlg::OnTreeSelected);
        return pLeft;
    }
    case kMsg:
    {
        auto* pMsg = new CDlgMsg(m_project, this);
        connect(pMsg, &CDlgMsg::refreshItemLabel, this, &CKX_GSMDlg::OnRefreshItemLabel);
        return pMsg;
    }
    case kButton:
    {
        auto* pButton = new CDlgButton(this);
        connect(pButton, &CDlgButton::showPanel, this, [this](int nView, int) { ShowView(nView); });
        connect(pButton, &CDlgButton::modemDialog, this,
                [this]()
                {
                    if (!m_pModemPin)
                        m_pModemPin = std::make_unique<CKxModemPin>();
                    CDlgModem dlg(m_settings.m_modem, m_pModemPin.get(), this);
                    dlg.exec();
                });
        return pButton;
    }
    case kBind:
        return new CDlgBind(m_project, this);
    case kDiv:
        return new CDlgDiv(m_project, this);
    case kScreen:
        return new CDlgScreen(m_project, this);
    case kScrInfo:
    {
        auto* pInfo = new CDlgScrInfo(m_project, this);
        connect(pInfo, &CDlgScrInfo::toolbarCommand, this, &CKX_GSMDlg::OnToolbarCommand);
        return pInfo;
    }
    case kMore:
        return new CDlgMore(m_project, this);
    default:
        return nullptr;
    }
}

void CKX_GSMDlg::LayoutPanels()
{
    const int T = kBandHeight;
    QWidget* pLeft = GetPanel(kLeft);
    QWidget* pMsg = GetPanel(kMsg);
    QWidget* pMenu = GetPanel(kMenu);
    const int nTreeWidth = pLeft->width();

    pLeft->move(0, T);
    pMsg->move(nTreeWidth, T);
    GetPanel(kScrInfo)->move(nTreeWidth + 40, T + 40);

    const int W = qMax(nTreeWidth + pMsg->width(), pMenu->width());
    const int H = qMax(pLeft->height(), pMsg->height()) + T;

    pMenu->resize(W, T);
    GetMenu()->LayoutButtons();
    QWidget* pButton = GetPanel(kButton);
    pButton->move(0, H - T);
    pButton->resize(W, T);
    for (int n : {kScreen, kDiv, kBind, kMore})
        GetPanel(n)->move(70, 40);

    // The client area; the window system adds its frame around it.
    // Made anew (another language, another project), the panels keep the
    // size the user gave the window.
    const bool bFirst = !m_templateSize.isValid();
    m_templateSize = QSize(W, H);
    setMinimumSize(W, H + m_nBarHeight);
    if (bFirst)
        resize(W, H + m_nBarHeight);
    resizeEvent(nullptr);
}

void CKX_GSMDlg::resizeEvent(QResizeEvent* pEvent)
{
    if (pEvent)
        QDialog::resizeEvent(pEvent);
    if (!m_templateSize.isValid() || !GetPanel(kLeft))
        return;
    // The panels keep their layout at the top left of their area; the tree
    // takes the height, the two bands the width.
    const int T = kBandHeight;
    const int W = qMax(width(), m_templateSize.width());
    // The read-only bar takes the bottom; the panels keep the rest.
    const int H = qMax(height() - m_nBarHeight, m_templateSize.height());
    if (m_nBarHeight > 0)
        m_pReadOnlyBar->setGeometry(0, H, W, m_nBarHeight);
    GetPanel(kMenu)->resize(W, T);
    QWidget* pLeft = GetPanel(kLeft);
    pLeft->resize(pLeft->width(), H - T);
    // The message editor takes the rest; the settings panels and the
    // information panel keep their template size at the top left.
    GetPanel(kMsg)->resize(W - pLeft->width(), H - T);
    QWidget* pButton = GetPanel(kButton);
    pButton->move(0, H - T);
    pButton->resize(W, T);
}

void CKX_GSMDlg::CloseFromOutside()
{
    m_bAskBeforeClosing = false;
    reject();
}

void CKX_GSMDlg::done(int nResult)
{
    // Changes made to a read-only project are not dropped without a word.
    if (m_pDocument && m_bAskBeforeClosing && !m_pDocument->KeepReadOnlyChanges(this))
        return;
    // Remembered for the next start, in the settings file.
    m_settings.m_windowGeometry = saveGeometry();
    QDialog::done(nResult);
}

void CKX_GSMDlg::SetDocument(CProjectDocument* pDocument)
{
    m_pDocument = pDocument;
    delete m_pProjectMenu;
    m_pProjectMenu = pDocument ? new CProjectMenu(pDocument, this) : nullptr;
    if (m_pProjectMenu && GetLeft())
        m_pProjectMenu->SetUndoActions(GetLeft()->GetUndoAction(), GetLeft()->GetRedoAction());
    if (!pDocument)
        return;
    connect(pDocument, &CProjectDocument::titleChanged, this, &CKX_GSMDlg::UpdateTitle);
    // Before the old cards are freed, every panel lets go of them; showing
    // any view first would have the message editor read the freed message.
    connect(pDocument, &CProjectDocument::projectAboutToBeReplaced, this,
            &CKX_GSMDlg::ReleaseProject);
    connect(pDocument, &CProjectDocument::projectReplaced, this,
            [this]()
            {
                // Every panel starts afresh on the new project, as on a
                // language switch, in the main view; the tree is filled once
                // this is done.
                CreatePanels();
                PostRebuildTree();
            });
    connect(&m_project, &CKxProject::modifiedChanged, this, &QWidget::setWindowModified);
    if (!m_settings.m_windowGeometry.isEmpty())
        restoreGeometry(m_settings.m_windowGeometry);
    UpdateTitle();
}

void CKX_GSMDlg::UpdateTitle()
{
    // The project's name and its changed mark, ahead of the program's title.
    QString strTitle = QString::fromLatin1(kTitle);
    if (m_pDocument)
        strTitle = m_pDocument->GetTitle() + QStringLiteral(" - ") + strTitle;
    setWindowTitle(strTitle);
    setWindowModified(m_project.IsModified());
    // The window's accessible name is its title: a screen reader is told
    // it changed, as it is not by the title alone.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    UpdateReadOnlyBar();
}

void CKX_GSMDlg::UpdateReadOnlyBar()
{
    const QString strNote = m_pDocument ? m_pDocument->GetReadOnlyNote() : QString();
    m_pReadOnlyBar->setText(strNote);
    m_pReadOnlyBar->setAccessibleName(strNote);
    m_pReadOnlyBar->setVisible(!strNote.isEmpty());
    const int nWidth = qMax(width(), m_templateSize.width());
    m_nBarHeight = strNote.isEmpty() ? 0 : m_pReadOnlyBar->heightForWidth(nWidth);
    if (!m_templateSize.isValid())
        return;
    // Made taller rather than cover a panel.
    setMinimumSize(m_templateSize.width(), m_templateSize.height() + m_nBarHeight);
    if (height() < minimumHeight())
        resize(width(), minimumHeight());
    resizeEvent(nullptr);
}

void CKX_GSMDlg::HideAllPanels()
{
    for (QWidget* pPanel : m_arrPanelTable)
    {
        Q_ASSERT(pPanel);
        if (pPanel)
            pPanel->hide();
    }
}

void CKX_GSMDlg::ShowPanel(QWidget* pPanel)
{
    if (!pPanel)
        return;
    pPanel->show();
    NotifyShown(pPanel);
}

void CKX_GSMDlg::ShowView(int nView)
{
    if ((nView == kViewScreen || nView == kViewBind) &&
        !CheckPassword(&m_settings.m_bUnlocked, this))
        return;

    HideAllPanels();
    ShowPanel(GetPanel(kButton));
    m_nView = nView;
    QWidget* pSettings = nullptr;
    switch (nView)
    {
    case kViewScreen:
        pSettings = GetPanel(kScreen);
        break;
    case kViewZones:
        pSettings = GetPanel(kDiv);
        break;
    case kViewBind:
        pSettings = GetPanel(kBind);
        break;
    case kViewMore:
        pSettings = GetPanel(kMore);
        break;
    default:
        break;
    }
    if (pSettings)
    {
        ShowCardLabel(pSettings);
        ShowPanel(pSettings);
        return;
    }

    // Back to the main view.
    m_pCardLabel->hide();
    m_nView = kViewMain;
    GetPanel(kButton)->hide();
    ShowPanel(GetPanel(kMenu));
    ShowPanel(GetPanel(kLeft));
    if (GetLeft()->GetSelectionKind() == CDlgLeft::MessageItem)
        ShowPanel(GetPanel(kMsg));
    else
        ShowPanel(GetPanel(kScrInfo));
    GetLeft()->GetTree()->setFocus();
}

void CKX_GSMDlg::ShowCardLabel(const QWidget* pPanel)
{
    const CGsmCard* pCard = m_project.GetCurCard();
    if (!pCard)
    {
        m_pCardLabel->hide();
        return;
    }
    // In the band over the panel, as wide as the window allows; a long name
    // is cut at its end with the whole line as tooltip.
    const QString strText = KxLinkString(KX_STR_CURRENT_CARD).arg(pCard->GetName());
    const int nLeft = pPanel->x();
    const int nWidth = qMax(0, width() - 2 * nLeft);
    const QFontMetrics fm(m_pCardLabel->font());
    const QString strShown = fm.elidedText(strText, Qt::ElideRight, nWidth);
    m_pCardLabel->setText(strShown);
    m_pCardLabel->setToolTip(strShown == strText ? QString() : strText);
    m_pCardLabel->setAccessibleName(strText);
    const int nHeight = fm.height() + 4;
    m_pCardLabel->setGeometry(nLeft, qMax(0, (pPanel->y() - nHeight) / 2), nWidth, nHeight);
    m_pCardLabel->show();
}

void CKX_GSMDlg::ReleaseProject()
{
    // The empty tree reports no selection: the message editor hides and the
    // information panel shows no card.
    if (CDlgLeft* pLeft = GetLeft())
        pLeft->Release();
    if (auto* pMsg = qobject_cast<CDlgMsg*>(GetPanel(kMsg)))
        pMsg->Release();
}

void CKX_GSMDlg::PostRebuildTree()
{
    // After the handler under way (and any panel re-creation) has finished.
    QMetaObject::invokeMethod(GetLeft(), &CDlgLeft::Rebuild, Qt::QueuedConnection);
}

void CKX_GSMDlg::OnTreeSelected(int nKind, CGsmCard* pCard, CGsmPage* pPage)
{
    const bool bMainView = m_nView == kViewMain;
    auto* pMsg = qobject_cast<CDlgMsg*>(GetPanel(kMsg));
    auto* pInfo = qobject_cast<CDlgScrInfo*>(GetPanel(kScrInfo));
    if (nKind == CDlgLeft::MessageItem && pPage)
    {
        m_project.SetCurCard(pPage->GetCard());
        OnCurrentCardSet();
        // The lists follow the current card on every selection, so a change
        // in them always goes to the card they show.
        GetMenu()->ShowCardValues(pPage->GetCard());
        pMsg->SetPage(pPage);
        if (bMainView)
            ShowPanel(pMsg);
        pInfo->hide();
        return;
    }
    if (nKind == CDlgLeft::CardItem && pCard)
    {
        m_project.SetCurCard(pCard);
        OnCurrentCardSet();
        GetMenu()->ShowCardValues(pCard);
        pInfo->ShowCard(pCard);
        if (bMainView)
            ShowPanel(pInfo);
        pMsg->hide();
        return;
    }
    // Nothing selected any more: the editor must not keep a message that is
    // about to go.
    pMsg->hide();
    if (bMainView)
        ShowPanel(pInfo);
}

void CKX_GSMDlg::OnCurrentCardSet()
{
    // The more settings panel's automatic commands hold a card's schedule;
    // they must be the current card's, shown or not.
    if (auto* pMore = qobject_cast<CDlgMore*>(GetPanel(kMore)))
        pMore->OnCurrentCardChanged();
}

void CKX_GSMDlg::OnRefreshItemLabel()
{
    GetLeft()->RefreshItemLabel();
}

void CKX_GSMDlg::OnToolbarCommand(int wParam, int)
{
    CDlgLeft* pLeft = GetLeft();
    switch (wParam)
    {
    case 1005:
        pLeft->AddCard();
        break;
    case 1006:
        pLeft->AddText();
        break;
    case 1007:
        pLeft->DeleteItem();
        break;
    case 1012:
        pLeft->MoveUp();
        break;
    case 1013:
        pLeft->MoveDown();
        break;
    case 1008:
        SendProject();
        break;
    case 1009:
        ExportCommands();
        break;
    case 1018:
        if (m_pProjectMenu)
        {
            const CButtonEx* pButton = GetMenu()->GetButton(1018);
            KxExecMenuUnder(m_pProjectMenu, pButton, pButton->IsClickByMouse());
        }
        break;
    case 1010:
        if (m_pLangMenu)
        {
            const CButtonEx* pButton = GetMenu()->GetButton(1010);
            KxExecMenuUnder(m_pLangMenu.get(), pButton, pButton->IsClickByMouse());
        }
        break;
    case 1011:
        if (m_project.GetCurCard())
            ShowView(kViewScreen);
        break;
    case 1127:
        if (m_project.GetCurCard())
            ShowView(kViewMore);
        break;
    default:
        break;
    }
}

void CKX_GSMDlg::SelectLanguage(int nCommand)
{
    if (!m_pLangMenu)
        return;
    // The menu ticks an entry itself as it is chosen, so which entry was
    // ticked before is kept here.
    if (nCommand == m_nCheckedLanguage)
        return;
    m_nCheckedLanguage = nCommand;
    const QList<QAction*> actions = m_pLangMenu->actions();
    for (QAction* pAction : actions)
        pAction->setChecked(pAction->data().toInt() == nCommand);
    if (!g_langManager.ActivateLanguage(nCommand))
        return;
    // Saved at exit, so the next run starts in it (the built-in language
    // when the file could not be loaded).
    m_settings.m_nLang = g_langManager.ActiveLanguageId();
    // Qt's own buttons and dialogs follow.
    KxLoadQtTranslations(m_settings.m_nLang);
    // The new tree selects what the old one had selected.
    const CDlgLeft* pOldLeft = GetLeft();
    const void* pSelected = pOldLeft->GetSelectedPage();
    if (!pSelected)
        pSelected = pOldLeft->GetSelectedCard();
    // Every panel is made anew, so each shows the new language's texts; the
    // new tree is filled once this handler is done.
    CreatePanels();
    PostRebuildTree();
    if (pSelected)
    {
        // After the rebuild, which selects the last message; a record gone
        // by then is simply not found.
        QMetaObject::invokeMethod(
            this,
            [this, pSelected]()
            {
                if (QTreeWidgetItem* pItem = GetLeft()->FindItem(pSelected))
                    GetLeft()->GetTree()->setCurrentItem(pItem);
            },
            Qt::QueuedConnection);
    }
    // What lives beside the panels: the project menu, the preview key, and
    // the windows open over this one (each rewords itself on the event).
    if (m_pProjectMenu)
        m_pProjectMenu->Retranslate();
    // Named when it was made, in the language then on.
    if (m_pLangMenu)
        m_pLangMenu->setAccessibleName(CKxStr(41010).GetText());
    if (m_pPreviewAction)
        m_pPreviewAction->setText(KxLinkString(KX_STR_PREVIEW));
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    for (QWidget* pWindow : windows)
    {
        if (pWindow != this && pWindow->parentWidget() && pWindow->parentWidget()->window() == this)
        {
            QEvent event(QEvent::LanguageChange);
            QCoreApplication::sendEvent(pWindow, &event);
        }
    }
}

void CKX_GSMDlg::SendProject()
{
    if (!GoOnDespiteUncarried(m_project.GetCardList(), false, false))
        return;
    KxProjectSend result = KxProjectSend::Failed;
    CSendFlow flow;
    // The send's last box (a failure, or "done" below) can open its report.
    CDlgSendReport::COffer offer(&flow.GetReport());
    CKxModem modem;
    {
        CSendProgress progress(this);
        if (CSendFlow::AnySmsCard(m_project.GetCardList()))
        {
            if (!m_pModemPin)
                m_pModemPin = std::make_unique<CKxModemPin>();
            if (!KxOpenSendModem(this, m_settings.m_modem, *m_pModemPin, &modem))
                return;
            flow.SetModem(&modem, m_settings.m_modem.nTimeoutSec * 1000);
        }
        result = flow.SendCheckedCards(m_project.GetCardList());
    }
    CDlgSendReport::Keep(flow.GetReport());
    if (result == KxProjectSend::Sent)
        KxMessageBox(QString::fromUtf16(kSendDoneText), KxMsgIcon::Information);
}

void CKX_GSMDlg::ExportCommands()
{
    int nOnlySelected = 1;
    CDlgInst dlg(&nOnlySelected, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (!GoOnDespiteUncarried(m_project.GetCardList(), nOnlySelected == 0, true))
        return;
    if (dlg.QrSheetChosen())
    {
        KxExportQrSheet(this, m_project, nOnlySelected == 0);
        return;
    }

    const QString strPath = GetExportPath();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int nMessages = 0;
    const QByteArray data = ExportListing(m_project.GetCardList(), nOnlySelected == 0, &nMessages);
    QApplication::restoreOverrideCursor();
    // Nothing to export writes nothing: the listing of an earlier export
    // stays as it was.
    if (nMessages == 0)
    {
        KxMessageBox(QString::fromUtf16(kNothingSelectedText), KxMsgIcon::Warning);
        return;
    }
    KxWriteAndOpenExport(strPath, [&data](QIODevice& device, QString*)
                         { return device.write(data) == data.size(); });
}

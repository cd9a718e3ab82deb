#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>

class CDlgButton;
class CDlgLeft;
class CDlgMenu;
class CGsmCard;
class CGsmPage;
class CKxProject;
class CKxModemPin;
class CKxSettings;
class CProjectDocument;
class CProjectMenu;
class QAction;
class QLabel;
class QMenu;

namespace Ui
{
class CKX_GSMDlg;
}

// The program's only top-level window. It owns the nine panels, switches
// between the main view (toolbar, project tree, and the message editor or
// the screen information panel) and the settings view (card settings bar and
// one settings panel), owns the language menu, dispatches the toolbar's
// commands and carries out the project-wide send and export.
class CKX_GSMDlg : public QDialog
{
    Q_OBJECT

public:
    // The panels in their creation order.
    enum Panel
    {
        kMenu,
        kLeft,
        kMsg,
        kButton,
        kBind,
        kDiv,
        kScreen,
        kScrInfo,
        kMore,
        kPanelCount
    };

    // Views by the card settings bar's button ids.
    enum View
    {
        kViewMain = 1000,
        kViewScreen = 1001,
        kViewZones = 1002,
        kViewBind = 1003,
        kViewMore = 1004
    };

    static constexpr int kBandHeight = 60;
    static constexpr int kFirstLanguageItem = 1134;
    static constexpr int kLastLanguageItem = 1154;

    // project: the one the window shows and edits, which outlives it.
    // settings: the run's, which outlive it too; the window keeps the
    // language, its own size and place, the modem's choices and whether the
    // access code was entered in them.
    // strProgramDir: where the exported listing goes (the program's folder,
    // or the open project's folder for an installed program).
    CKX_GSMDlg(CKxProject& project, CKxSettings& settings, const QString& strProgramDir,
               QWidget* pParent = nullptr);
    ~CKX_GSMDlg() override;

    QWidget* GetPanel(int nPanel) const;
    CDlgMenu* GetMenu() const;
    CDlgLeft* GetLeft() const;
    CDlgButton* GetButtonBar() const;
    QMenu* GetLanguageMenu() const { return m_pLangMenu.get(); }
    // F5: the sign preview of the current card.
    QAction* GetPreviewAction() const { return m_pPreviewAction; }
    // The line over the settings view that names the card it edits.
    QLabel* GetCardLabel() const { return m_pCardLabel; }
    // The bar along the bottom that says the project is read-only and how
    // to keep the changes; hidden otherwise.
    QLabel* GetReadOnlyBar() const { return m_pReadOnlyBar; }
    int GetView() const { return m_nView; }
    QString GetExportPath() const;
    // Where the listing goes follows the open project for an installed
    // program.
    void SetExportDir(const QString& strDir) { m_strProgramDir = strDir; }

    // The open project as a document: the title names it and the toolbar's
    // project button opens its menu. Without one (a window made on its own)
    // the title is the program's and the button does nothing.
    void SetDocument(CProjectDocument* pDocument);
    CProjectMenu* GetProjectMenu() const { return m_pProjectMenu; }

    // The session ends from outside (a signal, the desktop logging out):
    // closes without a question nobody would answer.
    void CloseFromOutside();

public slots:
    // The card settings bar's request and the toolbar's settings buttons.
    void ShowView(int nView);
    // A toolbar button (1005..1013), or 1127 from the screen information
    // panel.
    void OnToolbarCommand(int wParam, int lParam);
    // A language menu entry (1134..1154).
    void SelectLanguage(int nCommand);
    void SendProject();
    void ExportCommands();

protected:
    void resizeEvent(QResizeEvent* pEvent) override;
    void done(int nResult) override;

private:
    void OnInitDialog();
    void UpdateTitle();
    void UpdateReadOnlyBar();
    bool CreatePanels();
    QWidget* CreatePanel(int nPanel);
    void LayoutPanels();
    void HideAllPanels();
    void ShowPanel(QWidget* pPanel);
    void PostRebuildTree();
    // The panels let go of every card and message they show or edit: the
    // project is about to be freed, or the panels are.
    void ReleaseProject();
    // Names the current card over a settings panel.
    void ShowCardLabel(const QWidget* pPanel);
    void CreateLanguageMenu();
    void OnTreeSelected(int nKind, CGsmCard* pCard, CGsmPage* pPage);
    // The current card was just set: the panels that hold something of it
    // follow.
    void OnCurrentCardSet();
    void OnRefreshItemLabel();

    CKxProject& m_project;
    CKxSettings& m_settings;
    std::unique_ptr<Ui::CKX_GSMDlg> m_pUi;
    QString m_strProgramDir;
    std::array<QPointer<QWidget>, kPanelCount> m_arrPanels;
    // Every panel, for hiding them all.
    std::array<QWidget*, kPanelCount> m_arrPanelTable{};
    std::unique_ptr<QMenu> m_pLangMenu;
    int m_nView = kViewMain;
    int m_nCheckedLanguage = 0; // the ticked entry of the language menu
    QLabel* m_pCardLabel = nullptr;
    QLabel* m_pReadOnlyBar = nullptr;
    int m_nBarHeight = 0; // the read-only bar's, 0 while it is hidden
    bool m_bAskBeforeClosing = true;
    CProjectDocument* m_pDocument = nullptr;
    CProjectMenu* m_pProjectMenu = nullptr;
    QAction* m_pPreviewAction = nullptr;
    QSize m_templateSize; // the smallest size: the panels' own layout
    // The SIM's PIN for this run: asked at most once, kept in memory only
    // (and in the keyring where there is one).
    std::unique_ptr<CKxModemPin> m_pModemPin;
};

/*
 * Builds the Project menu. New, Open, Save and Save As forward to the document, with the window as
 * parent. The last-report entry opens the report dialog. The Recent submenu is rebuilt from the
 * recent-projects list each time the menu is about to show. Undo and redo actions are appended
 * after a separator through SetUndoActions.
 */
#include "ProjectMenu.h"

#include "DlgSendReport.h"

#include "ProjectDocument.h"
#include "Pub/KxLinkText.h"
#include "Pub/KxStr.h"
#include "Pub/Settings.h"

#include <QDir>
#include <QFileInfo>

CProjectMenu::CProjectMenu(CProjectDocument* pDocument, QWidget* pWindow)
    : QMenu(pWindow), m_pDocument(pDocument), m_pWindow(pWindow)
{
    setAccessibleName(KxLinkString(KX_STR_PROJECT));
    // Each action is also added to the window, so its shortcut works while the menu is closed.
    // WindowShortcut limits the shortcut to that window.
    auto add = [this](const QString& strText, const QKeySequence& keys, auto fn)
    {
        QAction* pAction = addAction(strText);
        pAction->setShortcut(keys);
        pAction->setShortcutContext(Qt::WindowShortcut);
        connect(pAction, &QAction::triggered, this, fn);
        m_pWindow->addAction(pAction);
        return pAction;
    };
    m_pNew =
        add(KxLinkString(KX_STR_NEW), QKeySequence::New, [this]() { m_pDocument->New(m_pWindow); });
    m_pOpen = add(KxLinkString(KX_STR_OPEN), QKeySequence::Open,
                  [this]() { m_pDocument->OpenWithDialog(m_pWindow); });
    m_pSave = add(CKxStr(41042).GetText(), QKeySequence::Save,
                  [this]() { m_pDocument->Save(m_pWindow); });
    m_pSaveAs = add(KxLinkString(KX_STR_SAVE_AS), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
                    [this]() { m_pDocument->SaveAs(m_pWindow); });
    addSeparator();
    m_pLastReport = addAction(KxLinkString(KX_STR_LAST_REPORT));
    connect(m_pLastReport, &QAction::triggered, this,
            [this]() { CDlgSendReport::ShowLast(m_pWindow); });
    m_pRecent = addMenu(KxLinkString(KX_STR_RECENT));
    connect(this, &QMenu::aboutToShow, this, &CProjectMenu::FillRecent);
    // Filled once here, so the submenu's enabled state is right before the menu is first shown.
    FillRecent();
}

void CProjectMenu::FillRecent()
{
    // Clearing first means each rebuild shows every recent path exactly once.
    m_pRecent->clear();
    int n = 0;
    for (const QString& strPath : std::as_const(g_lstRecentProjects))
    {
        // "&1 shop.gsmprj": a key for each, the full path as the tooltip.
        QAction* pAction = m_pRecent->addAction(
            QStringLiteral("&%1 %2").arg(++n).arg(QFileInfo(strPath).fileName()));
        pAction->setToolTip(QDir::toNativeSeparators(strPath));
        pAction->setStatusTip(pAction->toolTip());
        connect(pAction, &QAction::triggered, this,
                [this, strPath]() { m_pDocument->Open(strPath, m_pWindow); });
    }
    // With no recent projects the submenu is disabled.
    m_pRecent->setEnabled(n > 0);
}

void CProjectMenu::SetUndoActions(QAction* pUndo, QAction* pRedo)
{
    // The previous tree's actions are gone with it; the menu forgot them.
    if (!m_pUndoSeparator)
        m_pUndoSeparator = addSeparator();
    // A null action is skipped, so a tree without a redo action adds only its undo action.
    for (QAction* pAction : {pUndo, pRedo})
        if (pAction)
            addAction(pAction);
}

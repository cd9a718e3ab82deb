/*
 * Builds the project menu over a CProjectDocument, whose New, OpenWithDialog, Save, SaveAs,
 * OpenCopy and Open do the work and ask the questions, with the window as parent. The recent
 * submenu is rebuilt from the document's list once here and again each time the menu is about to
 * show. Retranslate sets every text, so it must run again after a change of language.
 * SetUndoActions appends a tree's undo and redo after a separator that is made on its first call.
 */
#include "ProjectMenu.h"

#include "DlgKeptCopies.h"
#include "DlgSendReport.h"
#include "KxMsgBox.h"
#include "ProjectRecovery.h"

#include "KxLinkText.h"
#include "KxStr.h"
#include "ProjectDocument.h"
#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

CProjectMenu::CProjectMenu(CProjectDocument* pDocument, QWidget* pWindow)
    : QMenu(pWindow), m_pDocument(pDocument), m_pWindow(pWindow)
{
    // Each keyed action is also added to the window with a window-wide shortcut context, so its
    // keys work while the menu is closed, wherever the focus is in that window.
    auto add = [this](const QKeySequence& keys, auto fn)
    {
        QAction* pAction = addAction(QString());
        pAction->setShortcut(keys);
        pAction->setShortcutContext(Qt::WindowShortcut);
        connect(pAction, &QAction::triggered, this, fn);
        m_pWindow->addAction(pAction);
        return pAction;
    };
    m_pNew = add(QKeySequence::New, [this]() { m_pDocument->New(m_pWindow); });
    m_pOpen = add(QKeySequence::Open, [this]() { m_pDocument->OpenWithDialog(m_pWindow); });
    m_pSave = add(QKeySequence::Save, [this]() { m_pDocument->Save(m_pWindow); });
    m_pSaveAs = add(QKeySequence(QStringLiteral("Ctrl+Shift+S")),
                    [this]() { m_pDocument->SaveAs(m_pWindow); });
    m_pOpenKept = addAction(QString());
    connect(m_pOpenKept, &QAction::triggered, this, &CProjectMenu::OpenKeptCopy);
    addSeparator();
    m_pLastReport = addAction(QString());
    connect(m_pLastReport, &QAction::triggered, this,
            [this]() { CDlgSendReport::ShowLast(m_pWindow); });
    m_pRecent = addMenu(QString());
    // The submenu is refilled just before this menu opens, so it follows the document's list
    // without being told of changes.
    connect(this, &QMenu::aboutToShow, this, &CProjectMenu::FillRecent);
    Retranslate();
    FillRecent();
}

void CProjectMenu::Retranslate()
{
    setAccessibleName(KxLinkString(KX_STR_PROJECT));
    m_pNew->setText(KxLinkString(KX_STR_NEW));
    m_pOpen->setText(KxLinkString(KX_STR_OPEN));
    m_pSave->setText(CKxStr(41042).GetText());
    m_pSaveAs->setText(KxLinkString(KX_STR_SAVE_AS));
    m_pOpenKept->setText(KxLinkString(KX_STR_OPEN_KEPT));
    m_pLastReport->setText(KxLinkString(KX_STR_LAST_REPORT));
    m_pRecent->setTitle(KxLinkString(KX_STR_RECENT));
    m_pRecent->setAccessibleName(m_pRecent->title());
}

void CProjectMenu::FillRecent()
{
    // clear drops the entries of the previous fill, so entries never pile up.
    m_pRecent->clear();
    // Two projects of the same name are told apart by their folder's name,
    // or by the whole folder where that is the same too.
    QHash<QString, int> names;
    // Keys are "file/folder": C:/a/east/shop.gsmprj and C:/b/west/shop.gsmprj count 2 under names
    // but 1 per key here, so they get " (east)" and " (west)". Had both folders been named east,
    // each key would count 2 and the whole folder path would be shown.
    QHash<QString, int> namesInFolders;
    auto folderName = [](const QFileInfo& info) { return info.absoluteDir().dirName(); };
    for (const QString& strPath : m_pDocument->GetRecentProjects())
    {
        const QFileInfo info(strPath);
        ++names[info.fileName()];
        ++namesInFolders[info.fileName() + u'/' + folderName(info)];
    }
    int n = 0;
    for (const QString& strPath : m_pDocument->GetRecentProjects())
    {
        // "&1 shop.gsmprj": a key for each, the full path as the tooltip;
        // "&2 shop.gsmprj (east)" where another entry has the same name.
        const QFileInfo info(strPath);
        QString strLabel = info.fileName();
        if (namesInFolders.value(info.fileName() + u'/' + folderName(info)) > 1)
            strLabel += QStringLiteral(" (%1)").arg(QDir::toNativeSeparators(info.absolutePath()));
        else if (names.value(info.fileName()) > 1)
            strLabel += QStringLiteral(" (%1)").arg(folderName(info));
        // An "&" of a name is shown, not taken as the entry's key.
        strLabel.replace(u'&', QStringLiteral("&&"));
        // The running number becomes the entry's keyboard key, 1 for the newest.
        QAction* pAction = m_pRecent->addAction(QStringLiteral("&%1 %2").arg(++n).arg(strLabel));
        pAction->setToolTip(QDir::toNativeSeparators(strPath));
        pAction->setStatusTip(pAction->toolTip());
        connect(pAction, &QAction::triggered, this,
                [this, strPath]() { m_pDocument->Open(strPath, m_pWindow); });
    }
    // An empty list leaves the submenu disabled rather than opening it empty.
    m_pRecent->setEnabled(n > 0);
    // Menus show no tooltips unless asked to.
    m_pRecent->setToolTipsVisible(true);
}

void CProjectMenu::OpenKeptCopy()
{
    const QStringList copies = KeptCopies();
    if (copies.isEmpty())
    {
        KxMessageBox(KxLinkString(KX_STR_KEPT_NONE), KxMsgIcon::Information);
        return;
    }
    CDlgKeptCopies dlg(copies, m_pWindow);
    // Cancel, or a dialog with no choice, opens nothing; OpenCopy may still decline to replace the
    // project.
    if (dlg.exec() == QDialog::Accepted && !dlg.GetChosen().isEmpty())
        m_pDocument->OpenCopy(dlg.GetChosen(), m_pWindow);
}

void CProjectMenu::SetUndoActions(QAction* pUndo, QAction* pRedo)
{
    // The previous tree's actions are gone with it; the menu forgot them.
    if (!m_pUndoSeparator)
        m_pUndoSeparator = addSeparator();
    for (QAction* pAction : {pUndo, pRedo})
        if (pAction)
            addAction(pAction);
}

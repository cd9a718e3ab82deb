#pragma once

#include <QMenu>

class CProjectDocument;
class QAction;

// The project menu of the toolbar's project button: New, Open…, Save,
// Save As…, Open a kept copy…, the last send's report, the projects opened last, Undo and Redo. Its
// actions carry the usual keys and are added to the main window too, so the keys work wherever the
// focus is in it.
class CProjectMenu : public QMenu
{
    Q_OBJECT

public:
    CProjectMenu(CProjectDocument* pDocument, QWidget* pWindow);

    // Undo and Redo of the tree's edits: the tree's own actions (they carry
    // the keys), shown here too. A new tree (another language, another
    // project) brings new ones.
    void SetUndoActions(QAction* pUndo, QAction* pRedo);
    // Sets the entries' texts in the language now active.
    void Retranslate();

    QAction* GetNewAction() const { return m_pNew; }
    QAction* GetOpenAction() const { return m_pOpen; }
    QAction* GetSaveAction() const { return m_pSave; }
    QAction* GetSaveAsAction() const { return m_pSaveAs; }
    // Lists the recovery copies and those kept aside; the one chosen opens
    // as a new project.
    QAction* GetOpenKeptAction() const { return m_pOpenKept; }
    QMenu* GetRecentMenu() const { return m_pRecent; }
    // Opens the report of the newest kept send.
    QAction* GetLastReportAction() const { return m_pLastReport; }

private:
    void FillRecent();
    void OpenKeptCopy();

    CProjectDocument* m_pDocument;
    QWidget* m_pWindow;
    QAction* m_pNew;
    QAction* m_pOpen;
    QAction* m_pSave;
    QAction* m_pSaveAs;
    QAction* m_pOpenKept;
    QAction* m_pLastReport;
    QMenu* m_pRecent;
    QAction* m_pUndoSeparator = nullptr;
};

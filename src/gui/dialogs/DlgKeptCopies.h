#pragma once

#include <QDialog>
#include <QStringList>

class QTreeWidget;

// "Open a kept copy…": the recovery copies and the copies kept aside, one
// row each with the project it is of, when it was written and its size,
// the full path as the tooltip. The chosen copy opens as a new project.
class CDlgKeptCopies : public QDialog
{
    Q_OBJECT

public:
    CDlgKeptCopies(const QStringList& copies, QWidget* pParent = nullptr);

    QTreeWidget* GetList() const { return m_pList; }
    // The copy chosen (accepted), or empty.
    QString GetChosen() const;

private:
    QTreeWidget* m_pList = nullptr;
};

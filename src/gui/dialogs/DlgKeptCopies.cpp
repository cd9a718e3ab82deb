/*
 * Lists the given copy paths as rows of a three-column tree, showing each copy's project name, its
 * last change time and its size in the current locale, with the full path kept in the row's
 * first-column data and shown as every column's tooltip. The first row starts as the current one,
 * and Open, Cancel and activating a row close the dialog. GetChosen then reads the stored path of
 * the current row, but only once the dialog ended accepted.
 */
#include "DlgKeptCopies.h"

#include "KxLinkText.h"
#include "ProjectRecovery.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CDlgKeptCopies::CDlgKeptCopies(const QStringList& copies, QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("dlgKeptCopies"));
    // The window title is the menu text with its ellipsis removed.
    setWindowTitle(KxLinkString(KX_STR_OPEN_KEPT).remove(QStringLiteral("…")));

    auto* pIntro = new QLabel(KxLinkString(KX_STR_KEPT_INTRO), this);
    pIntro->setWordWrap(true);
    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("lstKeptCopies"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setAccessibleName(windowTitle());
    // The captions come from one text split at '|'; each row fills three columns, so that text is
    // expected to hold three parts.
    m_pList->setHeaderLabels(KxLinkString(KX_STR_KEPT_COLUMNS).split(u'|'));
    const QLocale locale;
    for (const QString& strPath : copies)
    {
        const QFileInfo info(strPath);
        QString strName = KeptCopyProjectName(strPath);
        // A copy whose project name comes back empty is shown with the untitled text.
        if (strName.isEmpty())
            strName = KxLinkString(KX_STR_UNTITLED);
        auto* pItem = new QTreeWidgetItem(
            m_pList, {strName, locale.toString(info.lastModified(), QLocale::ShortFormat),
                      locale.formattedDataSize(info.size())});
        // The shown name is not the path, so the path rides in the first column's user data, where
        // GetChosen reads it back.
        pItem->setData(0, Qt::UserRole, strPath);
        pItem->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        for (int nColumn = 0; nColumn < 3; ++nColumn)
            pItem->setToolTip(nColumn, QDir::toNativeSeparators(strPath));
    }
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // With no copies there is no current row, so Open is disabled below and GetChosen returns
    // empty.
    if (m_pList->topLevelItemCount() > 0)
        m_pList->setCurrentItem(m_pList->topLevelItem(0));

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    QPushButton* pOpen = pButtons->button(QDialogButtonBox::Open);
    // Open's state is set once here, from whether a row was selected at construction.
    pOpen->setEnabled(m_pList->currentItem() != nullptr);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Activating a row, by double-click or Enter, accepts with that row as the current one.
    connect(m_pList, &QTreeWidget::itemActivated, this, &QDialog::accept);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pIntro);
    pLayout->addWidget(m_pList, 1);
    pLayout->addWidget(pButtons);
    resize(560, 320);
}

QString CDlgKeptCopies::GetChosen() const
{
    const QTreeWidgetItem* pItem = m_pList->currentItem();
    // Cancel or closing the window leaves the result Rejected, so the answer is empty even with a
    // row selected.
    return pItem && result() == QDialog::Accepted ? pItem->data(0, Qt::UserRole).toString()
                                                  : QString();
}

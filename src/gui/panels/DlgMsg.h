#pragma once

#include "KxPanel.h"

#include <QHash>
#include <QRect>
#include <QSize>

#include <memory>

class CKxProject;
class CGsmPage;
class QLabel;

namespace Ui
{
class CDlgMsg;
}

// The message editor: edits one message of the current card. Every change
// goes into the message at once; the panel then shows the message's
// commands and the message playing on the card's screen as LEDs.
class CDlgMsg : public CKxPanel
{
    Q_OBJECT

public:
    explicit CDlgMsg(CKxProject& project, QWidget* pParent = nullptr);
    ~CDlgMsg() override;

    // Loads a message into the panel (the main window does this just before
    // it shows the panel). A null message is refused.
    void SetPage(CGsmPage* pPage);
    CGsmPage* GetPage() const { return m_pPage; }
    // Forgets the message (its project is about to be freed); the panel
    // edits nothing until it is given another one.
    void Release() { m_pPage = nullptr; }

protected:
    // Given more room than the template's, the preview and the text box
    // take it; the settings keep their places under the preview.
    void resizeEvent(QResizeEvent* pEvent) override;

public slots:
    // The main window shows the panel: the card's zone count may have
    // changed in the zone editor, so the zone list is filled again.
    void OnShowPanel();

signals:
    // The message's caption changed; the tree relabels its item.
    void refreshItemLabel();

private:
    void FillZoneList();
    void ApplyToPage();
    void UpdateCommandPreview();
    void UpdateTextPreview();
    void UpdateSignPreview();
    void UpdateTypeLayout();
    void OnTimeFormatChosen(int nIndex);
    void OnTimeFormatEdited(const QString& strText);
    // Drops the control characters a paste brought into the content box;
    // what was dropped stays in the note until another message is loaded.
    void DropControlChars();
    // Marks the characters the card's send mode cannot carry and says
    // which in the note under the text; also when only the mode changed.
    void UpdateUncarried();
    void OnProjectChanged();
    void ShowNote();

    std::unique_ptr<Ui::CDlgMsg> m_pUi;
    CGsmPage* m_pPage = nullptr;
    // While 0 the change handlers do nothing: the panel is filling its own
    // controls, and Qt reports programmatic changes as well as the user's.
    int m_bReady = 0;
    // Under the text: what was dropped, and what the card cannot show.
    QLabel* m_pNote = nullptr;
    QString m_strDroppedNote;
    QString m_strUncarriedNote;
    QString m_strLimitsNote; // what the sign cannot show of the message
    int m_nMarkedMode = -1;  // the send mode the marks were made for
    QRect m_rcContent;       // the text box and the clock help as the
    QRect m_rcTimeHelp;      // template places them, without a note
    // Every control's place in the template, for growing from it.
    QHash<QWidget*, QRect> m_templateRects;
    QSize m_templateSize;
};

#pragma once

#include "SignLimits.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

struct CSignScreen;
class CGsmCard;
class CKxProject;
class QAction;
class CSignView;
class QLabel;
class QPushButton;
class QSlider;

// The sign preview window: the current card's ticked messages playing in
// their order, every zone at once, with play / pause, a time slider over
// one round of the longest zone and a save of the frame as PNG. It is not
// modal, so the user can edit a message and press F5 again to see it.
class CDlgPreview : public QDialog
{
    Q_OBJECT

public:
    explicit CDlgPreview(QWidget* pParent = nullptr);
    ~CDlgPreview() override;

    // Takes what it draws from the card there and then and keeps no
    // pointer: a card deleted later leaves the window showing its last
    // picture. bKeepTime keeps the slider where it is (F5 again).
    void SetCard(const CGsmCard& card, bool bKeepTime = false);

    CSignView* View() const { return m_pView; }
    // The line under the picture that says what the sign cannot show as
    // set, and which fonts are missing; hidden when there is nothing to say.
    QLabel* Notes() const { return m_pNotes; }
    // Writes the frame as shown (LED dots) to a PNG file; false and a
    // message box when it cannot be written.
    bool SaveFrame(const QString& strPath);
    // The file name the frame's save dialog offers: the project, the card,
    // the date and time.
    QString SuggestedFramePath() const;

    // What the sign cannot show of the card's ticked messages as set, and
    // the missing fonts, kept as found so that the line under the picture
    // can be worded again in another language; and that line.
    void FindLimits(const CGsmCard& card, const CSignScreen& screen);
    QString NotesText() const;

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void OnPlayPause();
    void OnTimeChanged(qint64 nMs);
    void OnSave();
    void UpdateTexts();
    // The title and the view's names, which name the card shown.
    void UpdateCardTexts();

    CSignView* m_pView = nullptr;
    QPushButton* m_pPlay = nullptr;
    QSlider* m_pSlider = nullptr;
    QLabel* m_pTime = nullptr;
    QLabel* m_pNotes = nullptr;
    QPushButton* m_pSave = nullptr;
    QString m_strCardName;
    QPointer<CKxProject> m_pProject; // the card's, whose file names a saved frame
    QSize m_screenSize;
    QList<std::pair<QString, CSignLimits>> m_limits; // message name, what it loses
    QList<CMissingFont> m_missingFonts;
};

// Gives a window the preview key F5: it opens the preview of the current
// card of project, or brings the open one up to date and to the front.
// Does nothing while there is no current card.
QAction* AddPreviewAction(QWidget* pWindow, const CKxProject& project);

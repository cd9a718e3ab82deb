#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class CGsmCard;

// An open project: its cards (m_cardList), the current card (m_pCurCard),
// its version number (m_nProjectVer), the file it belongs to and whether it
// changed since it was last read or saved. Whoever opens a project owns it
// (the document in the GUI, the context of a command-line run) and hands it
// to what works on it; nothing in the program reaches a project of its own
// accord. Everything that edits the project ends in MarkChanged (the model's
// setters through KxModelTouched, the tree's structure edits directly), so
// whoever shows the project follows one signal instead of asking each panel.
class CKxProject : public QObject
{
    Q_OBJECT

public:
    explicit CKxProject(QObject* pParent = nullptr);
    ~CKxProject() override; // destroys the cards

    // The cards in list order. The project owns them: put one in with
    // AddCard or InsertCard, take it out with TakeCard or RemoveCard.
    const QList<CGsmCard*>& GetCardList() const { return m_cardList; }
    int GetCardCount() const { return int(m_cardList.size()); }
    // Appends a card and owns it from now on. Loading a project uses it; an
    // edit that the user sees is reported with MarkChanged by its editor.
    void AddCard(CGsmCard* pCard);
    // Puts a card in at nIndex (kept within the list); reports the edit.
    void InsertCard(int nIndex, std::unique_ptr<CGsmCard> pCard);
    // Takes a card out of the list without destroying it and hands it to
    // the caller (an edit that can be undone holds on to it); null when the
    // card is not in the list. Reports the edit.
    std::unique_ptr<CGsmCard> TakeCard(CGsmCard* pCard);
    // Takes the card out and destroys it; reports the edit.
    void RemoveCard(CGsmCard* pCard);
    // Destroys every card (another project is read, or the program ends)
    // and tells cardsCleared.
    void RemoveAllCards();

    // The name a card made now for this project gets: the prefix in the
    // active language and one more than the number of cards.
    QString NewCardName() const;

    // The card the settings panels work on: the selected card, or the card
    // of the selected message. Null until the first selection; never owned.
    CGsmCard* GetCurCard() const { return m_pCurCard; }
    void SetCurCard(CGsmCard* pCard) { m_pCurCard = pCard; }

    // The version number read from the project file and written back
    // unchanged; 0 when no project was read.
    int GetProjectVer() const { return m_nProjectVer; }
    void SetProjectVer(int nVer) { m_nProjectVer = nVer; }

    // The project file; empty until one is set.
    const QString& GetPath() const { return m_strPath; }
    void SetPath(const QString& strPath);

    bool IsModified() const { return m_bModified; }
    void SetModified(bool bModified);

    // Opened read-only because another program holds it: never saved.
    bool IsReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool bReadOnly);

    // Something in the project changed: marks it modified and tells the
    // listeners, unless changes are held back (a load in progress).
    void MarkChanged();

    // Held back while the project is being replaced as a whole; nests.
    class CHoldChanges
    {
    public:
        explicit CHoldChanges(CKxProject& project);
        ~CHoldChanges();
        CHoldChanges(const CHoldChanges&) = delete;
        CHoldChanges& operator=(const CHoldChanges&) = delete;

    private:
        CKxProject& m_project;
    };

    // Counts every change since the start, so a saver can tell whether what
    // it wrote is still the latest.
    quint64 GetGeneration() const { return m_nGeneration; }

signals:
    void changed();
    void modifiedChanged(bool bModified);
    void pathChanged(const QString& strPath);
    // Every card was destroyed (RemoveAllCards: a project is replaced or the
    // program ends). Whatever still points at the old cards, such as the
    // undo history, lets go of them here.
    void cardsCleared();

private:
    QList<CGsmCard*> m_cardList;
    CGsmCard* m_pCurCard = nullptr;
    int m_nProjectVer = 0;
    QString m_strPath;
    bool m_bModified = false;
    bool m_bReadOnly = false;
    int m_nHeld = 0;
    quint64 m_nGeneration = 0;
};

#pragma once

#include <QList>
#include <QObject>
#include <QString>

class CGsmCard;

// The open project: its cards (g_cardList), the current card (g_pCurCard),
// the file it belongs to and whether it changed since it was last read or
// saved. Everything that edits the project ends in MarkChanged (the model's
// setters through KxModelTouched, the tree's structure edits directly), so
// whoever shows the project follows one signal instead of asking each panel.
class CKxProject : public QObject
{
    Q_OBJECT

public:
    // The one open project of this process.
    static CKxProject& Instance();

    QList<CGsmCard*>& Cards() { return m_cards; }
    CGsmCard*& CurrentCard() { return m_pCurrent; }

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
        CHoldChanges();
        ~CHoldChanges();
        CHoldChanges(const CHoldChanges&) = delete;
        CHoldChanges& operator=(const CHoldChanges&) = delete;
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
    CKxProject() = default;

    QList<CGsmCard*> m_cards;
    CGsmCard* m_pCurrent = nullptr;
    QString m_strPath;
    bool m_bModified = false;
    bool m_bReadOnly = false;
    int m_nHeld = 0;
    quint64 m_nGeneration = 0;
};

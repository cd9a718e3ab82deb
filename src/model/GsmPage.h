#pragma once

#include "ModelTouch.h"

#include <QString>
#include <QStringList>

#include <memory>

class CGsmCard;
class CKxProject;

// One message of a card: a plain text, a clock face or a digital clock, with
// the attributes the card needs to show it. The card owns its messages; a
// message keeps the command texts of its last preview build.
class CGsmPage
{
public:
    static constexpr int kMaxCommandLength = 200; // characters of one message command
    static constexpr int kMaxFirstId = 399;       // highest ID a message may start at
    static constexpr int kFontCount = 4;          // the fonts 0..3 the card has

    // Takes its defaults; the name counts the card's messages at this moment.
    // The creator appends the message to the card.
    explicit CGsmPage(CGsmCard* pCard);
    virtual ~CGsmPage();
    CGsmPage(const CGsmPage&) = delete;
    CGsmPage& operator=(const CGsmPage&) = delete;

    // A copy of every stored field, name and caption included, as a message
    // of pCard (the creator appends it). The preview's commands are not
    // copied: they are numbered by the message's place.
    std::unique_ptr<CGsmPage> CloneInto(CGsmCard* pCard) const;

    // The name a message made now for pCard gets: the prefix and one more
    // than the card's message count.
    static QString NewName(const CGsmCard* pCard);

    CGsmCard* GetCard() const { return m_pCard; }
    // The project of the message's card, told of every edit.
    CKxProject* GetProject() const;

    int GetType() const { return m_nType; }
    void SetType(int n) { KxAssign(m_nType, n, GetProject()); }
    int GetEffect() const { return m_nEffect; }
    void SetEffect(int n) { KxAssign(m_nEffect, n, GetProject()); }
    int GetSpeed() const { return m_nSpeed; }
    void SetSpeed(int n) { KxAssign(m_nSpeed, n, GetProject()); }
    int GetStay() const { return m_nStay; }
    void SetStay(int n) { KxAssign(m_nStay, n, GetProject()); }
    int GetColor() const { return m_nColor; }
    void SetColor(int n) { KxAssign(m_nColor, n, GetProject()); }
    int GetZone() const { return m_nZone; }
    void SetZone(int n) { KxAssign(m_nZone, n, GetProject()); }
    int GetFont() const { return m_nFont; }
    void SetFont(int n) { KxAssign(m_nFont, n, GetProject()); }
    int GetBorder() const { return m_nBorder; }
    void SetBorder(int n) { KxAssign(m_nBorder, n, GetProject()); }
    int IsChecked() const { return m_bChecked; }
    void SetChecked(int b) { KxAssign(m_bChecked, b, GetProject()); }
    const QString& GetTimeFormat() const { return m_strTimeFormat; }
    void SetTimeFormat(const QString& s) { KxAssign(m_strTimeFormat, s, GetProject()); }
    const QString& GetContent() const { return m_strContent; }
    void SetContent(const QString& s) { KxAssign(m_strContent, s, GetProject()); }
    const QString& GetName() const { return m_strName; }
    void SetName(const QString& s) { KxAssign(m_strName, s, GetProject()); }
    const QString& GetCaption() const { return m_strCaption; }
    void SetCaption(const QString& s) { KxAssign(m_strCaption, s, GetProject()); }

    // The tree label: name and the first six characters of the content.
    void UpdateCaption();

    // The command texts of the preview. With bRebuild they are built anew,
    // numbered as the send numbers them (CGsmCard::CountCommandsBefore).
    const QStringList& RefreshCommands(bool bRebuild);
    const QStringList& GetCommands() const { return m_lstCommands; }
    void FreeCommands();

    // Appends this message's commands to *pList, the first with ID nId; a
    // long text takes consecutive IDs. False, with nothing appended, for a
    // null list or an ID outside 0..399.
    bool BuildCommands(QStringList* pList, int nId) const;

    // The eight attribute characters that follow the ID.
    QString AttributeCode() const;
    // The single-character code of effect and border: digits, then "a".."z",
    // then capitals.
    static QChar Code36(int nValue);

private:
    CGsmCard* m_pCard;
    QStringList m_lstCommands;
    int m_nType = 0;
    int m_nEffect = 2;
    int m_nSpeed = 1;
    int m_nStay = 0;
    int m_nColor = 0;
    int m_nZone = 0;
    int m_nFont = 0;
    int m_nBorder = 0;
    QString m_strTimeFormat;
    QString m_strContent;
    QString m_strName;
    QString m_strCaption;
    int m_bChecked = 1;
};

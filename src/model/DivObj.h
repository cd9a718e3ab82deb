#pragma once

#include "ModelTouch.h"

#include <QObject>
#include <QPointer>

class CGsmCard;
class CKxProject;

// One display zone of a card: a rectangle in LED pixels in which messages
// play. While the zone editor shows the card, a small window is attached to
// the record; the record owns it, so removing the zone removes its window.
class CDivObj
{
public:
    static constexpr int kMinSize = 16; // LED pixels of a zone's width and height

    CDivObj();
    virtual ~CDivObj();

    // The zone editor's window for this zone (a widget, seen here only as a
    // QObject so the model needs no widget code).
    QObject* GetWindow() const { return m_pWnd; }
    void AttachWindow(QObject* pWnd) { m_pWnd = pWnd; }
    void DestroyWindow();

    int GetX() const { return m_nX; }
    void SetX(int n) { KxAssign(m_nX, n, GetProject()); }
    int GetY() const { return m_nY; }
    void SetY(int n) { KxAssign(m_nY, n, GetProject()); }
    int GetCx() const { return m_nCx; }
    void SetCx(int n) { KxAssign(m_nCx, n, GetProject()); }
    int GetCy() const { return m_nCy; }
    void SetCy(int n) { KxAssign(m_nCy, n, GetProject()); }
    int GetIndex() const { return m_nIndex; }

    // The project of the card that holds the zone, told of every edit.
    CKxProject* GetProject() const;

    // Brings the zone onto a screen of this size: width and height at least
    // 16 and at most the screen's, then the origin moved until the zone lies
    // within the screen. A screen under 16 counts as 16. Takes any int
    // without overflowing, so values typed into the zone editor or read from
    // a damaged file end as a zone the card can show.
    void KeepOnScreen(int nScreenWidth, int nScreenHeight);

private:
    friend class CGsmCard; // numbers the zone by its list position, copies it

    QPointer<QObject> m_pWnd;
    const CGsmCard* m_pCard = nullptr; // set as the card takes the zone in

    int m_nX = 0;
    int m_nY = 0;
    int m_nCx = 32;
    int m_nCy = 16;
    int m_nIndex = 0;
};

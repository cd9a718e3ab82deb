#include "DivObj.h"

#include "GsmCard.h"

#include <QtGlobal>

CDivObj::CDivObj() = default;

CDivObj::~CDivObj()
{
    DestroyWindow();
}

CKxProject* CDivObj::GetProject() const
{
    return m_pCard ? m_pCard->GetProject() : nullptr;
}

void CDivObj::DestroyWindow()
{
    // The window may already be gone with its parent; QPointer then is null.
    delete m_pWnd.data();
    m_pWnd = nullptr;
}

namespace
{
// One axis: the size within 16 .. screen, then the origin within
// 0 .. screen - size (never negative, as size <= screen).
void KeepOnAxis(int* pPos, int* pSize, int nScreen)
{
    const int nRoom = qMax(CDivObj::kMinSize, nScreen);
    *pSize = qBound(CDivObj::kMinSize, *pSize, nRoom);
    *pPos = qBound(0, *pPos, nRoom - *pSize);
}
} // namespace

void CDivObj::KeepOnScreen(int nScreenWidth, int nScreenHeight)
{
    KeepOnAxis(&m_nX, &m_nCx, nScreenWidth);
    KeepOnAxis(&m_nY, &m_nCy, nScreenHeight);
}

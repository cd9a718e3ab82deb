/*
 * Holds one card's settings, zones and messages, and builds the card commands sent to it. The
 * setters report each edit to the owning project through KxAssign or KxModelTouched; the port is
 * set without that, and the timed slots, handed out by reference, are not reported here. The card
 * owns its zones and messages as raw pointers and deletes them in RemoveZone, RemovePage, the
 * RemoveAll calls and the destructor, while TakePage hands one back out. Each zone carries its
 * list position in m_nIndex, kept in step by AddZone and RemoveZone.
 */
#include "GsmCard.h"
#include "SendModes.h"

#include "CardCommands.h"
#include "DivObj.h"
#include "Global.h"
#include "GsmPage.h"
#include "KxProject.h"
#include "KxStr.h"
#include "KxTextCut.h"
#include "KxTrace.h"
#include "Vocabulary.h"

#include <algorithm>

CGsmCard::CGsmCard() : CGsmCard(NewName(1)) {}

CGsmCard::CGsmCard(const QString& strName)
{
    // Reset leaves the name alone, so the name is set separately afterwards.
    Reset();
    m_strName = strName;
}

QString CGsmCard::NewName(int nPlace)
{
    // The prefix follows the active language; the number is the card's
    // place, whatever the cards before it are called.
    return CKxStr(42035).GetText() + QString::number(nPlace);
}

CGsmCard::~CGsmCard()
{
    RemoveAllPages();
    RemoveAllZones();
    qCDebug(kxModel, "CGsmCard::~CGsmCard() \r\n");
}

void CGsmCard::Reset()
{
    m_bChecked = 1;
    m_nId = 1;
    m_nSendMode = 0;
    m_nCardType = 0;
    m_nWidth = 64;
    m_nHeight = 32;
    m_nColorType = 0;
    m_nRowOrder = 0;
    m_nDataPolarity = 0;
    m_nOePolarity = 1;
    m_nScanMode = 0;
    m_strDtuPhones.clear();
    m_szBindPhones.clear();
    RemoveAllPages();
    RemoveAllZones();
    AddZone(new CDivObj);

    m_brightSlots.fill(CBrightSlot());
    m_powerSlots.fill(CPowerSlot());
    // Only slot 0 of each kind starts enabled, giving a fresh card exactly one zone, a brightness
    // period from hour 0 to 23 at level 0, and power from 0:00 to 23:59.
    m_brightSlots[0] = CBrightSlot{0, 23, 0, 1};
    m_powerSlots[0] = CPowerSlot{0, 0, 23, 59, 1};
}

std::unique_ptr<CGsmCard> CGsmCard::Clone(const QString& strName) const
{
    // Making the copy is no edit of any project (it is in none yet);
    // putting it in is.
    auto pCopy = std::make_unique<CGsmCard>(strName);
    pCopy->m_bChecked = m_bChecked;
    pCopy->m_nId = m_nId;
    pCopy->m_strDtuPhones = m_strDtuPhones;
    pCopy->m_arrDtuPhones = m_arrDtuPhones;
    pCopy->m_szBindPhones = m_szBindPhones;
    pCopy->m_nSendMode = m_nSendMode;
    pCopy->m_nCardType = m_nCardType;
    pCopy->m_nWidth = m_nWidth;
    pCopy->m_nHeight = m_nHeight;
    pCopy->m_nColorType = m_nColorType;
    pCopy->m_nRowOrder = m_nRowOrder;
    pCopy->m_nDataPolarity = m_nDataPolarity;
    pCopy->m_nOePolarity = m_nOePolarity;
    pCopy->m_nScanMode = m_nScanMode;
    pCopy->m_brightSlots = m_brightSlots;
    pCopy->m_powerSlots = m_powerSlots;

    // The new card's default zone gives way to copies of ours.
    pCopy->RemoveAllZones();
    for (const CDivObj* pZone : m_lstZones)
    {
        auto* pZoneCopy = new CDivObj;
        // Only the geometry is copied; AddZone then gives each copy its index and its owning card.
        pZoneCopy->m_nX = pZone->m_nX;
        pZoneCopy->m_nY = pZone->m_nY;
        pZoneCopy->m_nCx = pZone->m_nCx;
        pZoneCopy->m_nCy = pZone->m_nCy;
        pCopy->AddZone(pZoneCopy);
    }
    for (const CGsmPage* pPage : m_lstPages)
        pCopy->m_lstPages.append(pPage->CloneInto(pCopy.get()).release());
    return pCopy;
}

void CGsmCard::SetId(int nId)
{
    if (nId >= 1)
        KxAssign(m_nId, nId, GetProject());
}

int CGsmCard::SetCardType(int nType)
{
    const int nOld = m_nCardType;
    if (nType == 0 || nType == 1)
        KxAssign(m_nCardType, nType, GetProject());
    return nOld;
}

int CGsmCard::SetSendMode(int nMode)
{
    const int nOld = m_nSendMode;
    if (nMode >= 0 && nMode <= kSmsSendMode)
        KxAssign(m_nSendMode, nMode, GetProject());
    return nOld;
}

void CGsmCard::SetBindPhones(const QString& strPhones)
{
    if (strPhones.size() < 2)
        return;
    KxAssign(m_szBindPhones, strPhones.left(KxWholeCharsLength(strPhones, kMaxBindPhones)),
             GetProject());
}

void CGsmCard::SetDtuPhones(const QString& strPhones)
{
    // The stored text always ends in "|", so the split below yields at least one piece: "123|456"
    // is stored as "123|456|" and gives "123" and "456", while an empty text gives one empty
    // piece.
    const QString strStored = strPhones.endsWith(u'|') ? strPhones : strPhones + u'|';
    // The early return needs the array filled too, so a matching text with an empty array is split
    // again.
    if (strStored == m_strDtuPhones && !m_arrDtuPhones.isEmpty())
        return;
    m_strDtuPhones = strStored;
    KxModelTouched(GetProject());

    m_arrDtuPhones.clear();
    qsizetype nStart = 0;
    for (qsizetype nBar = m_strDtuPhones.indexOf(u'|'); nBar >= 0;
         nBar = m_strDtuPhones.indexOf(u'|', nStart))
    {
        m_arrDtuPhones.append(m_strDtuPhones.mid(nStart, nBar - nStart));
        nStart = nBar + 1;
    }
}

void CGsmCard::AddZone(CDivObj* pZone)
{
    if (!pZone)
        return;
    // The index is the count before appending, which is the new zone's position.
    pZone->m_nIndex = GetZoneCount();
    pZone->m_pCard = this;
    m_lstZones.append(pZone);
    KxModelTouched(GetProject());
}

void CGsmCard::RemoveZone(CDivObj* pZone)
{
    if (!pZone || !m_lstZones.removeOne(pZone))
        return;
    delete pZone; // takes its editing window with it
    // Renumbers the remaining zones: removing zone 1 of three moves the old zone 2 to index 1.
    for (int i = 0; i < m_lstZones.size(); ++i)
        m_lstZones[i]->m_nIndex = i;
    KxModelTouched(GetProject());
}

void CGsmCard::RemoveAllZones()
{
    qDeleteAll(m_lstZones);
    m_lstZones.clear();
}

void CGsmCard::AddPage(CGsmPage* pPage)
{
    if (!pPage)
        return;
    m_lstPages.append(pPage);
    KxModelTouched(GetProject());
}

void CGsmCard::RemovePage(CGsmPage* pPage)
{
    if (!pPage || !m_lstPages.removeOne(pPage))
        return;
    delete pPage;
    KxModelTouched(GetProject());
}

void CGsmCard::RemoveAllPages()
{
    qDeleteAll(m_lstPages);
    m_lstPages.clear();
}

void CGsmCard::InsertPage(int nIndex, std::unique_ptr<CGsmPage> pPage)
{
    if (!pPage)
        return;
    Q_ASSERT(pPage->GetCard() == this);
    // Out-of-range indexes are clamped: -5 inserts at the front, and anything past the count
    // appends.
    m_lstPages.insert(qBound(0, nIndex, GetPageCount()), pPage.release());
    KxModelTouched(GetProject());
}

std::unique_ptr<CGsmPage> CGsmCard::TakePage(CGsmPage* pPage)
{
    if (!pPage || !m_lstPages.removeOne(pPage))
        return nullptr;
    KxModelTouched(GetProject());
    // The message is removed but not deleted; the caller now owns it.
    return std::unique_ptr<CGsmPage>(pPage);
}

bool CGsmCard::MovePage(int nFrom, int nTo)
{
    const int nCount = GetPageCount();
    if (nFrom < 0 || nFrom >= nCount || nTo < 0 || nTo >= nCount)
        return false;
    if (nFrom != nTo)
    {
        m_lstPages.move(nFrom, nTo);
        KxModelTouched(GetProject());
    }
    return true;
}

int CGsmCard::CountCommandsBefore(const CGsmPage* pPage) const
{
    // Built the way the send builds them, so a long text counts all its
    // pieces and a message that would start past the last ID, which the send
    // leaves out, counts nothing here either.
    QStringList commands;
    for (const CGsmPage* p : m_lstPages)
    {
        if (p == pPage)
            return int(commands.size());
        // Each ticked message builds with the count so far as its first ID, so the total grows as
        // the send's would; reaching pPage returns the total before pPage itself builds anything.
        if (p && p->IsChecked())
            p->BuildCommands(&commands, int(commands.size()));
    }
    return 0;
}

int CGsmCard::ScanCode(int nScanMode)
{
    // Entries 1 to 11 index the table, and 0 or any other value gives 0; for example, ScanCode(4)
    // is 41.
    static const int s_codes[12] = {0, 80, 81, 82, 41, 42, 43, 44, 45, 46, 47, 48};
    if (nScanMode < 1 || nScanMode > 11)
        return 0;
    return s_codes[nScanMode];
}

int CGsmCard::BuildScreenCommand(QString* pCmd) const
{
    // The fields run together after the comma: with the defaults (64x32, color 0, polarities 0 and
    // 1, scan 0, row order 0) the text after the head is "0064x032,101000". The color is sent one
    // higher than it is stored.
    return KxEmitCommand(pCmd,
                         KxCommandHead(CMD_SCREEN) +
                             QString::asprintf("%04dx%03d,%lld%d%d%02d%d", m_nWidth, m_nHeight,
                                               qlonglong(m_nColorType) + 1, m_nDataPolarity,
                                               m_nOePolarity, ScanCode(m_nScanMode), m_nRowOrder));
}

int CGsmCard::BuildZoneCommand(QString* pCmd) const
{
    // Two zones at 0,0 64x16 and 0,16 64x16 give "2:0,0,64,16|0,16,64,16|" after the head.
    QString text = KxCommandHead(CMD_ZONE) + QString::asprintf("%d:", GetZoneCount());
    for (const CDivObj* pZone : m_lstZones)
        text += QString::asprintf("%d,%d,%d,%d|", pZone->GetX(), pZone->GetY(), pZone->GetCx(),
                                  pZone->GetCy());
    return KxEmitCommand(pCmd, text);
}

int CGsmCard::BuildBindCommand(QString* pCmd, int nOption) const
{
    // The option number is followed directly by the stored bind text, with no separator between
    // them.
    return KxEmitCommand(pCmd, KxCommandHead(CMD_BIND) + QString::number(nOption) + m_szBindPhones);
}

int CGsmCard::BuildTimedBrightnessCommand(QString* pCmd) const
{
    if (!pCmd)
        return -1;
    int nCount = 0;
    QString periods;
    // Disabled slots are skipped without leaving a gap, and the count in front says how many
    // periods follow; a freshly reset card gives "1:0,23,0|".
    for (const CBrightSlot& slot : m_brightSlots)
    {
        if (!slot.m_bEnabled)
            continue;
        ++nCount;
        periods +=
            QString::asprintf("%d,%d,%d|", slot.m_nStartHour, slot.m_nEndHour, slot.m_nLevel);
    }
    if (nCount == 0)
        return -1;
    return KxEmitCommand(pCmd, KxCommandHead(CMD_TIMED_BRIGHTNESS) + QString::number(nCount) +
                                   u':' + periods);
}

int CGsmCard::BuildTimedPowerCommand(QString* pCmd) const
{
    if (!pCmd)
        return -1;
    int nCount = 0;
    QString periods;
    for (const CPowerSlot& slot : m_powerSlots)
    {
        if (!slot.m_bEnabled)
            continue;
        ++nCount;
        // Minutes are padded to two digits; a freshly reset card gives "1:0:00,23:59|".
        periods += QString::asprintf("%d:%02d,%d:%02d|", slot.m_nStartHour, slot.m_nStartMinute,
                                     slot.m_nEndHour, slot.m_nEndMinute);
    }
    if (nCount == 0)
        return -1;
    return KxEmitCommand(pCmd,
                         KxCommandHead(CMD_TIMED_POWER) + QString::number(nCount) + u':' + periods);
}

// --- sending ---

bool CGsmCard::HasDtuTarget() const
{
    // Empty pieces, such as those from "||" or from a text that is only "|", do not count as
    // targets.
    return std::any_of(m_arrDtuPhones.begin(), m_arrDtuPhones.end(),
                       [](const QString& strPhone) { return !strPhone.isEmpty(); });
}

#pragma once

#include "KxSendMode.h"
#include "ModelTouch.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class CDivObj;
class CGsmPage;
class CKxProject;

// One timed-brightness period: from start hour to end hour at a level.
struct CBrightSlot
{
    int m_nStartHour = 0; // 0..23
    int m_nEndHour = 0;   // 0..23
    int m_nLevel = 0;     // 0..9
    int m_bEnabled = 0;
};

// One timed-power period: the screen is on from start to end.
struct CPowerSlot
{
    int m_nStartHour = 0;   // 0..23
    int m_nStartMinute = 0; // 0..59
    int m_nEndHour = 0;     // 0..23
    int m_nEndMinute = 0;   // 0..59
    int m_bEnabled = 0;
};

// One LED control card of the project: name and ID, model, how commands reach
// it, its screen parameters, the numbers to bind, the timed slots, its zones,
// its messages in play order and the port it was last found on. The card
// list owns the card; the card owns its zones and messages. The link that
// reaches the card is the send flow's (CSendFlow), made for each send.
class CGsmCard
{
public:
    static constexpr int kSlotCount = 4;
    static constexpr int kMaxBindPhones = 167; // characters kept of the bind text
    static constexpr int kMaxDtuPhones = 511;  // characters of the DTU targets the panel takes
    // The screen sizes the card takes: whole modules of 16 pixels.
    static constexpr int kMinWidth = 16;
    static constexpr int kMaxWidth = 1600;
    static constexpr int kMinHeight = 16;
    static constexpr int kMaxHeight = 128;
    static constexpr int kSizeStep = 16;
    static constexpr int kMaxZones = 4; // the zone editor stops adding there

    // A card named as the first card of a project; strName names it so.
    CGsmCard();
    explicit CGsmCard(const QString& strName);
    virtual ~CGsmCard();
    CGsmCard(const CGsmCard&) = delete;
    CGsmCard& operator=(const CGsmCard&) = delete;

    // The name of a new card that is the nth (from 1) of its project: the
    // prefix in the active language, then the number.
    static QString NewName(int nPlace);

    // A copy: every stored setting, the timed slots, the DTU and bind
    // numbers, the zones and the messages, under the name its maker gives
    // it. It belongs to no project yet. The port is not copied: where the
    // original was last found says nothing about the copy.
    std::unique_ptr<CGsmCard> Clone(const QString& strName) const;

    // The project that holds the card, told of every edit; null while the
    // card is in none. Set by the project as it takes the card in or out.
    CKxProject* GetProject() const { return m_pProject; }
    void SetProject(CKxProject* pProject) { m_pProject = pProject; }

    const QString& GetName() const { return m_strName; }
    void SetName(const QString& strName) { KxAssign(m_strName, strName, GetProject()); }

    int GetId() const { return m_nId; }
    // Only IDs of at least 1 are taken; any other value keeps the current ID.
    void SetId(int nId);

    int GetCardType() const { return m_nCardType; }
    // Takes 0 or 1 and returns the previous type; any other value changes
    // nothing and returns the current type.
    int SetCardType(int nType);

    int GetSendMode() const { return m_nSendMode; }
    // Whether the send mode goes through a DTU to the DTU numbers.
    bool IsDtu() const { return KxIsDtu(m_nSendMode); }
    // Takes 0..3 and returns the previous mode; any other value changes
    // nothing and returns the current mode.
    int SetSendMode(int nMode);

    int IsChecked() const { return m_bChecked; }
    void SetChecked(int bChecked) { KxAssign(m_bChecked, bChecked, GetProject()); }
    int GetWidth() const { return m_nWidth; }
    void SetWidth(int n) { KxAssign(m_nWidth, n, GetProject()); }
    int GetHeight() const { return m_nHeight; }
    void SetHeight(int n) { KxAssign(m_nHeight, n, GetProject()); }
    int GetColorType() const { return m_nColorType; }
    void SetColorType(int n) { KxAssign(m_nColorType, n, GetProject()); }
    int GetRowOrder() const { return m_nRowOrder; }
    void SetRowOrder(int n) { KxAssign(m_nRowOrder, n, GetProject()); }
    int GetDataPolarity() const { return m_nDataPolarity; }
    void SetDataPolarity(int n) { KxAssign(m_nDataPolarity, n, GetProject()); }
    int GetOePolarity() const { return m_nOePolarity; }
    void SetOePolarity(int n) { KxAssign(m_nOePolarity, n, GetProject()); }
    int GetScanMode() const { return m_nScanMode; }
    void SetScanMode(int n) { KxAssign(m_nScanMode, n, GetProject()); }

    const QString& GetBindPhones() const { return m_szBindPhones; }
    // A text of fewer than 2 characters keeps the stored numbers; a longer
    // one replaces them, cut to its first 167 characters.
    void SetBindPhones(const QString& strPhones);

    const QString& GetDtuPhones() const { return m_strDtuPhones; }
    const QStringList& GetDtuPhoneArray() const { return m_arrDtuPhones; }
    // Stores the text with a closing "|" and splits it into one target
    // number per "|" (empty pieces included).
    void SetDtuPhones(const QString& strPhones);

    std::array<CBrightSlot, kSlotCount>& GetBrightSlots() { return m_brightSlots; }
    const std::array<CBrightSlot, kSlotCount>& GetBrightSlots() const { return m_brightSlots; }
    std::array<CPowerSlot, kSlotCount>& GetPowerSlots() { return m_powerSlots; }
    const std::array<CPowerSlot, kSlotCount>& GetPowerSlots() const { return m_powerSlots; }

    // The serial port the card (or its DTU) was last found on, tried first
    // by the next send; empty until a send has searched. Kept while the
    // program runs, never saved, and no edit of the project.
    const QString& GetPort() const { return m_strPort; }
    void SetPort(const QString& strPort) { m_strPort = strPort; }

    // Zones: the list position is the zone number.
    void AddZone(CDivObj* pZone);
    void RemoveZone(CDivObj* pZone);
    void RemoveAllZones();
    const QList<CDivObj*>& GetZoneList() const { return m_lstZones; }
    int GetZoneCount() const { return int(m_lstZones.size()); }

    // Messages in play order.
    void AddPage(CGsmPage* pPage);
    void RemovePage(CGsmPage* pPage);
    void RemoveAllPages();
    // Puts a message of this card at nIndex (kept within the list), or takes
    // one out without destroying it: an edit that can be undone holds on to
    // what it removed.
    void InsertPage(int nIndex, std::unique_ptr<CGsmPage> pPage);
    std::unique_ptr<CGsmPage> TakePage(CGsmPage* pPage);
    // Moves the message at nFrom to nTo; false when either is not in the list.
    bool MovePage(int nFrom, int nTo);
    const QList<CGsmPage*>& GetPageList() const { return m_lstPages; }
    QList<CGsmPage*>& GetPageList() { return m_lstPages; }
    int GetPageCount() const { return int(m_lstPages.size()); }
    // The ID that the send gives the first command of pPage: the number of
    // commands that the ticked messages in front of it build now. pPage's
    // own tick does not count, so an unticked message learns the ID it would
    // get if it were ticked. 0 for a message that is not on this card.
    int CountCommandsBefore(const CGsmPage* pPage) const;

    // Card commands. Each writes the command text into *pCmd and returns its
    // length, or -1 when pCmd is null or there is nothing to build.
    int BuildScreenCommand(QString* pCmd) const;
    int BuildZoneCommand(QString* pCmd) const;
    int BuildBindCommand(QString* pCmd, int nOption) const;
    int BuildTimedBrightnessCommand(QString* pCmd) const; // -1: no slot enabled
    int BuildTimedPowerCommand(QString* pCmd) const;      // -1: no slot enabled

    // The two-digit code the card expects for a scan-mode entry.
    static int ScanCode(int nScanMode);

    // A card in a DTU mode needs at least one DTU number to reach the sign.
    bool HasDtuTarget() const;

private:
    void Reset();

    CKxProject* m_pProject = nullptr;
    std::array<CBrightSlot, kSlotCount> m_brightSlots;
    std::array<CPowerSlot, kSlotCount> m_powerSlots;
    QString m_strPort;
    int m_bChecked = 1;
    int m_nId = 1;
    QString m_strDtuPhones;
    QStringList m_arrDtuPhones;
    QString m_szBindPhones;
    QString m_strName;
    int m_nSendMode = 0;
    int m_nCardType = 0;
    QList<CDivObj*> m_lstZones;
    QList<CGsmPage*> m_lstPages;
    int m_nWidth = 64;
    int m_nHeight = 32;
    int m_nColorType = 0;
    int m_nRowOrder = 0;
    int m_nDataPolarity = 0;
    int m_nOePolarity = 1;
    int m_nScanMode = 0;
};

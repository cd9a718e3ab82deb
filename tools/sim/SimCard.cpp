/*
 * Simulates a display card's command reader. Run finds the command set by its header and then the
 * keyword, and passes the rest to one handler per command. Each handler checks its parameters in a
 * fixed order and returns the first error code it meets. The screen, zones, messages and settings
 * change only when bExecute is true and the answer is E:000. With bExecute false the command is
 * only checked. Execute counts accepted commands, and ToJson reports the whole state. Reset
 * restores the start values, and both the constructor and the reset-all command use it.
 */
#include "SimCard.h"

#include "SimVocabulary.h"

#include <QDate>
#include <QJsonArray>
#include <QTime>

#include <cstring>

namespace
{
// Every reply is one of these codes, the version text, or empty for a text that no command set
// claims.
const QByteArray kOk = "E:000";
const QByteArray kUnknown = "E:002";       // no such keyword
const QByteArray kBadValue = "E:004";      // readable, but outside what the protocol allows
const QByteArray kUnreadable = "E:005";    // a letter where a digit belongs, missing separators
const QByteArray kNarrowTime = "E:006";    // time layout on a screen narrower than 80
const QByteArray kTooWide = "E:007";       // screen wider than the card drives
const QByteArray kTooHigh = "E:008";       // screen higher than the card drives
const QByteArray kTooManyPoints = "E:009"; // width x height beyond the card's memory
const QByteArray kBadLength = "E:010";     // a fixed-length command of the wrong length
const QByteArray kBadZone = "E:020";       // zone under 16 x 16 or off the screen
const QByteArray kOverlap = "E:021";       // zones overlap
const QByteArray kOrder = "E:110";         // a message whose predecessor the card lacks

// Limits the whole command text, header included, because StoreMessage is given strText.size() and
// not the parameter length.
const int kMaxMessageLength = 200;
// Only DeleteMessage checks IDs against this, so "400" there answers E:004.
const int kMaxMessageId = 399;
// Bind answers E:004 when more numbers than this are given.
const int kMaxBound = 8;

// An empty view is not digits, so an empty field between separators is E:005 and never reads as 0.
// Only ASCII '0'..'9' count.
bool IsDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Callers pass only views that IsDigits accepted. A run of digits too long for int gives 0, so the
// list count "99999999999:" ends in SplitList's count check as E:004.
int ToInt(QStringView text)
{
    return text.toInt();
}

bool InSet(QChar c, const char* pszAllowed)
{
    // Only characters below 0x80 can match, so a wider character is never cut down to a byte that
    // happens to be in pszAllowed.
    return c.unicode() < 0x80 && std::strchr(pszAllowed, char(c.unicode())) != nullptr;
}

// Digits, "a".."z", capitals: the 36-symbol (and longer) codes of the
// message attributes, cut to how many values the field has.
QString Symbols(int nCount)
{
    static const QString s_all =
        QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The table holds 62 symbols. Symbols(45) is the digits, the lower-case letters and 'A' to
    // 'I', and Symbols(55) runs to 'S'.
    return s_all.left(nCount);
}

bool Overlaps(const CSimCard::Zone& a, const CSimCard::Zone& b)
{
    // Rectangles are half-open. Zones with nX 0, nCx 16 and nX 16 only touch, because 0 + 16 is
    // not greater than 16, so they do not overlap.
    return a.nX < b.nX + b.nCx && b.nX < a.nX + a.nCx && a.nY < b.nY + b.nCy && b.nY < a.nY + a.nCy;
}

// "n:" then n pieces, each ended by "|", with n from 1 to 4. Returns the
// reply code of what is wrong with that shape, or an empty code.
QByteArray SplitList(QStringView params, QList<QStringView>* pPieces)
{
    // A missing colon (-1) and a leading colon (0) are both E:005. For example, "2:a|b|" gives the
    // count 2 and the pieces "a" and "b".
    const qsizetype nColon = params.indexOf(u':');
    if (nColon <= 0 || !IsDigits(params.left(nColon)))
        return kUnreadable;
    const int nCount = ToInt(params.left(nColon));
    if (nCount < 1 || nCount > 4)
        return kBadValue;
    QStringView rest = params.mid(nColon + 1);
    // The closing bar is required and then chopped so that split yields just the entries. "2:a|b"
    // is E:005. "2:a||" yields "a" and an empty piece, which the caller's number check rejects.
    if (!rest.endsWith(u'|'))
        return kUnreadable;
    rest.chop(1);
    pPieces->clear();
    for (QStringView piece : rest.split(u'|'))
        pPieces->append(piece);
    // A count that differs from the number of entries is E:005, not E:004. Only a count outside
    // 1..4 is E:004.
    return pPieces->size() == nCount ? QByteArray() : kUnreadable;
}

// Splits "a,b,c" into digit fields; false when a field is no number.
bool Numbers(QStringView piece, QChar sep, int nFields, QList<int>* pValues)
{
    // split keeps empty fields, so "1,,2,3" has four fields and fails on the empty one.
    const QList<QStringView> fields = piece.split(sep);
    if (fields.size() != nFields)
        return false;
    pValues->clear();
    for (QStringView field : fields)
    {
        if (!IsDigits(field))
            return false;
        pValues->append(ToInt(field));
    }
    return true;
}

// "h:mm": hour of one or two digits, minutes of two.
bool HourMinute(QStringView text, int* pHour, int* pMinute)
{
    // The colon must be at index 1 or 2, with exactly two characters after it. "7:05" and "07:05"
    // pass; "7:5" and "107:05" do not. The ranges are checked by the caller.
    const qsizetype nColon = text.indexOf(u':');
    if (nColon < 1 || nColon > 2 || text.size() - nColon - 1 != 2)
        return false;
    if (!IsDigits(text.left(nColon)) || !IsDigits(text.mid(nColon + 1)))
        return false;
    *pHour = ToInt(text.left(nColon));
    *pMinute = ToInt(text.mid(nColon + 1));
    return true;
}
} // namespace

// Card type 0 makes Version and ToJson report the second model name.
CSimCard::CSimCard() : CSimCard(0, QStringLiteral("V5.5"), Limits()) {}

CSimCard::CSimCard(int nCardType, const QString& strVersion, const Limits& limits)
    : m_nCardType(nCardType), m_strVersion(strVersion), m_limits(limits)
{
    Reset();
}

// m_nAccepted and m_strLastSet are left alone, so a reset-all command still counts as accepted and
// the last command set is kept.
void CSimCard::Reset()
{
    m_nWidth = 64;
    m_nHeight = 32;
    m_nColorType = 1;
    m_nDataPolarity = 0;
    m_nOePolarity = 1;
    m_nScanCode = 0;
    m_nRowOrder = 0;
    // One zone covering the whole 64 x 32 start screen.
    m_lstZones = {Zone{0, 0, m_nWidth, m_nHeight}};
    m_mapMessages.clear();
    m_lstBound.clear();
    m_strClock.clear();
    m_nDayOfWeek = 0;
    m_nBrightness = 15;
    m_bPowerOn = true;
    m_lstTimedBrightness.clear();
    m_lstTimedPower.clear();
    m_nBuzzer = 0;
    m_nEcho = 2;
}

QByteArray CSimCard::Execute(const QString& strText, bool bExecute)
{
    const QByteArray reply = Run(strText, bExecute);
    // A dry run never counts, such as the one SimAnswer makes to spot the version query. A version
    // answer counts as accepted, like E:000.
    if (bExecute && (reply == kOk || reply.startsWith("VER:")))
        ++m_nAccepted;
    return reply;
}

QByteArray CSimCard::Run(const QString& strText, bool bExecute)
{
    const SimCommandSet* pSet = nullptr;
    // The last set whose header matches is kept, not the first. If one header begins with another,
    // the later set in SimCommandSets() wins.
    for (const SimCommandSet& set : SimCommandSets())
        if (strText.startsWith(set.strHeader))
            pSet = &set;
    if (!pSet)
        return QByteArray(); // not meant for this card: no answer
    // This is set before the keyword is checked and on dry runs too, so even an E:002 text changes
    // the reported command set.
    m_strLastSet = pSet->strName;

    const QStringView rest = QStringView(strText).mid(pSet->strHeader.size());
    const SimKeyword* pKeyword = nullptr;
    // The first matching keyword wins, so the order of pSet->keywords decides between a keyword
    // and a longer one that begins with it.
    for (const SimKeyword& keyword : pSet->keywords)
        if (rest.startsWith(keyword.strWord))
        {
            pKeyword = &keyword;
            break;
        }
    if (!pKeyword)
        return kUnknown;
    // Everything after the keyword. The handlers check its length and form, and none of them trims
    // blanks.
    const QStringView params = rest.mid(pKeyword->strWord.size());

    switch (pKeyword->eCmd)
    {
    case SimCmd::Version:
        return Version(params);
    case SimCmd::Screen:
        return SetScreen(params, bExecute);
    case SimCmd::Zone:
        return SetZones(params, bExecute);
    case SimCmd::ClockZone:
        return ClockFaceLayout(params, bExecute);
    case SimCmd::TimeZone:
        return TimeLayout(params, bExecute);
    case SimCmd::ResetZone:
        return ResetZones(params, bExecute);
    case SimCmd::ResetAll:
        return ResetAll(params, bExecute);
    case SimCmd::Bind:
        return Bind(params, bExecute);
    case SimCmd::Delete:
        return DeleteMessage(params, bExecute);
    case SimCmd::ClearAll:
        return ClearMessages(params, bExecute);
    case SimCmd::Clock:
        return SetClock(params, bExecute);
    case SimCmd::Brightness:
        return SetBrightness(params, bExecute);
    case SimCmd::PowerOn:
    case SimCmd::PowerOff:
        return SwitchPower(params, pKeyword->eCmd == SimCmd::PowerOn, bExecute);
    case SimCmd::Power:
        return SetPower(params, bExecute);
    case SimCmd::TimedBrightness:
        return SetTimedBrightness(params, bExecute);
    case SimCmd::TimedPower:
        return SetTimedPower(params, bExecute);
    case SimCmd::Echo:
        return SetEcho(params, bExecute);
    case SimCmd::Message:
        // The message handler is given the whole text length, header included, for the
        // 200-character limit.
        return StoreMessage(params, strText.size(), bExecute);
    }
    // Reached only for a SimCmd value that the switch does not list.
    return kUnknown;
}

QByteArray CSimCard::Version(QStringView params) const
{
    // Any character after the version keyword is E:010. Card type 1 reports the first model name
    // and every other type the second, followed by m_strVersion.
    if (!params.isEmpty())
        return kBadLength;
    return "VER:VI-DAR " + QByteArray(m_nCardType == 1 ? "VI-DAD-A21" : "RI-ZOR-O21") + ' ' +
           m_strVersion.toLatin1();
}

QByteArray CSimCard::SetScreen(QStringView params, bool bExecute)
{
    // "%04dx%03d,%d%d%d%02d%d"
    if (params.size() != 15)
        return kBadLength;
    if (!IsDigits(params.mid(0, 4)) || params[4] != u'x' || !IsDigits(params.mid(5, 3)) ||
        params[8] != u',' || !IsDigits(params.mid(9, 6)))
        return kUnreadable;
    const int nWidth = ToInt(params.mid(0, 4));
    const int nHeight = ToInt(params.mid(5, 3));
    const int nColor = params[9].digitValue();
    const int nData = params[10].digitValue();
    const int nOe = params[11].digitValue();
    const int nScan = ToInt(params.mid(12, 2));
    const int nRow = params[14].digitValue();
    // Known scan codes are 0, 41..48 and 80..82.
    const bool bScanKnown =
        nScan == 0 || (nScan >= 80 && nScan <= 82) || (nScan >= 41 && nScan <= 48);
    // Single digits cannot be negative, so data, OE and row order need only upper bounds. A width
    // of "0000" is E:004.
    if (nWidth < 1 || nHeight < 1 || nColor < 1 || nColor > 3 || nData > 1 || nOe > 1 ||
        !bScanKnown || nRow > 2)
        return kBadValue;
    // Protocol errors come before the card's limits, and width comes before height before points.
    // A 9999 x 999 screen with colour 4 answers E:004, not E:007.
    if (nWidth > m_limits.nMaxWidth)
        return kTooWide;
    if (nHeight > m_limits.nMaxHeight)
        return kTooHigh;
    if (qint64(nWidth) * nHeight > m_limits.nMaxPoints)
        return kTooManyPoints;
    if (bExecute)
    {
        m_nWidth = nWidth;
        m_nHeight = nHeight;
        m_nColorType = nColor;
        m_nDataPolarity = nData;
        m_nOePolarity = nOe;
        m_nScanCode = nScan;
        m_nRowOrder = nRow;
        // A new screen size starts again with one whole-screen zone.
        m_lstZones = {Zone{0, 0, nWidth, nHeight}};
    }
    return kOk;
}

QByteArray CSimCard::SetZones(QStringView params, bool bExecute)
{
    QList<QStringView> pieces;
    // An error in the list's shape returns before any zone is read.
    if (const QByteArray error = SplitList(params, &pieces); !error.isEmpty())
        return error;
    QList<Zone> zones;
    for (QStringView piece : pieces)
    {
        QList<int> v;
        // Each piece is x,y,cx,cy. A piece with three or five fields is E:005.
        if (!Numbers(piece, u',', 4, &v))
            return kUnreadable;
        zones.append(Zone{v[0], v[1], v[2], v[3]});
    }
    // Zones are checked against the current screen, so a wider layout needs the screen command
    // first. x + cx may equal the width exactly. All sizes are checked before any overlap, so
    // E:020 wins over E:021.
    for (const Zone& zone : zones)
        if (zone.nCx < 16 || zone.nCy < 16 || zone.nX + zone.nCx > m_nWidth ||
            zone.nY + zone.nCy > m_nHeight)
            return kBadZone;
    for (int i = 0; i < zones.size(); ++i)
        for (int j = i + 1; j < zones.size(); ++j)
            if (Overlaps(zones[i], zones[j]))
                return kOverlap;
    if (bExecute)
        m_lstZones = zones;
    return kOk;
}

QByteArray CSimCard::ClockFaceLayout(QStringView params, bool bExecute)
{
    if (!params.isEmpty())
        return kBadLength;
    // The square is m_nHeight wide, so at least 16 columns must remain beside it. 64 x 32 leaves
    // 32 and passes; 40 x 32 leaves 8 and is E:020.
    if (m_nWidth - m_nHeight < 16)
        return kBadZone;
    if (bExecute)
    {
        // Zone 1 the square on the left, zone 0 the rest; a clock face at 000.
        m_lstZones = {Zone{m_nHeight, 0, m_nWidth - m_nHeight, m_nHeight},
                      Zone{0, 0, m_nHeight, m_nHeight}};
        // insert replaces any message at ID 0. Because ID 0 then exists, a following message with
        // ID 1 passes StoreMessage's order check.
        m_mapMessages.insert(0, Message{QStringLiteral("A1101100"), QString()});
    }
    return kOk;
}

QByteArray CSimCard::TimeLayout(QStringView params, bool bExecute)
{
    if (!params.isEmpty())
        return kBadLength;
    // Zone 1 is 64 wide, so a width of 80 leaves zone 0 its minimum of 16 columns.
    if (m_nWidth < 80)
        return kNarrowTime;
    if (bExecute)
    {
        m_lstZones = {Zone{64, 0, m_nWidth - 64, m_nHeight}, Zone{0, 0, 64, m_nHeight}};
        // Like the clock-face layout, this puts a fixed message at ID 0 and replaces any message
        // there.
        m_mapMessages.insert(0, Message{QStringLiteral("B1101100"), QStringLiteral("%H:%m:%S")});
    }
    return kOk;
}

QByteArray CSimCard::ResetZones(QStringView params, bool bExecute)
{
    if (!params.isEmpty())
        return kBadLength;
    if (bExecute)
        m_lstZones = {Zone{0, 0, m_nWidth, m_nHeight}};
    return kOk;
}

QByteArray CSimCard::ResetAll(QStringView params, bool bExecute)
{
    if (!params.isEmpty())
        return kBadLength;
    // Resets screen, zones, messages and settings in one step. The accepted count still rises for
    // this command.
    if (bExecute)
        Reset();
    return kOk;
}

QByteArray CSimCard::Bind(QStringView params, bool bExecute)
{
    // The parameters are an option digit followed by numbers separated by "|". Empty entries are
    // skipped, so "1|123||456|" binds two numbers.
    if (params.isEmpty())
        return kBadLength;
    if (!params[0].isDigit())
        return kUnreadable;
    const int nOption = params[0].digitValue();
    if (nOption > 1)
        return kBadValue;
    QStringList numbers;
    for (QStringView number : params.mid(1).split(u'|', Qt::SkipEmptyParts))
    {
        // A leading '+' is allowed and kept in the stored number. Only the digits after it count
        // towards the limit of 20.
        const QStringView digits = number.startsWith(u'+') ? number.mid(1) : number;
        if (!IsDigits(digits) || digits.size() > 20)
            return kUnreadable;
        numbers.append(number.toString());
    }
    // Numbers are checked one by one before the count, so an unreadable entry gives E:005 even in
    // a list of more than 8.
    if (numbers.size() > kMaxBound)
        return kBadValue;
    if (bExecute)
        m_lstBound = nOption == 1 ? numbers : QStringList();
    return kOk;
}

QByteArray CSimCard::DeleteMessage(QStringView params, bool bExecute)
{
    // The ID is exactly three digits, such as "007".
    if (params.size() != 3)
        return kBadLength;
    if (!IsDigits(params))
        return kUnreadable;
    const int nId = ToInt(params);
    if (nId > kMaxMessageId)
        return kBadValue;
    if (bExecute)
        m_mapMessages.remove(nId);
    return kOk;
}

QByteArray CSimCard::ClearMessages(QStringView params, bool bExecute)
{
    if (!params.isEmpty())
        return kBadLength;
    if (bExecute)
        m_mapMessages.clear();
    return kOk;
}

QByteArray CSimCard::SetClock(QStringView params, bool bExecute)
{
    // "%04d%02d%02d%02d%02d%02d%d"
    if (params.size() != 15)
        return kBadLength;
    if (!IsDigits(params))
        return kUnreadable;
    const QDate date(ToInt(params.mid(0, 4)), ToInt(params.mid(4, 2)), ToInt(params.mid(6, 2)));
    const QTime time(ToInt(params.mid(8, 2)), ToInt(params.mid(10, 2)), ToInt(params.mid(12, 2)));
    const int nDay = params[14].digitValue();
    // QDate and QTime reject impossible values such as month 13, the 31st of a 30-day month, or
    // hour 24. A day of the week of 0, 8 or 9 is E:004.
    if (!date.isValid() || !time.isValid() || nDay < 1 || nDay > 7)
        return kBadValue;
    if (bExecute)
    {
        // Stored as the ISO date and time joined by one space.
        m_strClock = date.toString(Qt::ISODate) + u' ' + time.toString(Qt::ISODate);
        m_nDayOfWeek = nDay;
    }
    return kOk;
}

QByteArray CSimCard::SetBrightness(QStringView params, bool bExecute)
{
    if (params.size() != 1)
        return kBadLength;
    const QChar c = params[0];
    int nLevel = -1;
    // One upper-case hex digit: '0'..'9' give 0..9 and 'A'..'F' give 10..15. 'a' is E:004.
    if (c >= u'0' && c <= u'9')
        nLevel = c.digitValue();
    else if (c >= u'A' && c <= u'F')
        nLevel = 10 + (c.unicode() - u'A');
    if (nLevel < 0)
        return kBadValue;
    if (bExecute)
        m_nBrightness = nLevel;
    return kOk;
}

QByteArray CSimCard::SwitchPower(QStringView params, bool bOn, bool bExecute)
{
    // Used by both the on keyword and the off keyword. bOn says which of the two matched.
    if (!params.isEmpty())
        return kBadLength;
    if (bExecute)
        m_bPowerOn = bOn;
    return kOk;
}

QByteArray CSimCard::SetPower(QStringView params, bool bExecute)
{
    // Three digits, where "000" is off and "001" is on. "002" is E:004.
    if (params.size() != 3)
        return kBadLength;
    if (!IsDigits(params))
        return kUnreadable;
    const int nState = ToInt(params);
    if (nState > 1)
        return kBadValue;
    if (bExecute)
        m_bPowerOn = nState == 1;
    return kOk;
}

QByteArray CSimCard::SetTimedBrightness(QStringView params, bool bExecute)
{
    QList<QStringView> pieces;
    if (const QByteArray error = SplitList(params, &pieces); !error.isEmpty())
        return error;
    QList<QList<int>> periods;
    for (QStringView piece : pieces)
    {
        QList<int> v;
        if (!Numbers(piece, u',', 3, &v))
            return kUnreadable;
        // Each piece is start hour, end hour and level. "2:7,19,3|22,6,1|" stores two periods.
        if (v[0] > 23 || v[1] > 23 || v[2] > 9)
            return kBadValue;
        periods.append(v);
    }
    if (bExecute)
        m_lstTimedBrightness = periods;
    return kOk;
}

QByteArray CSimCard::SetTimedPower(QStringView params, bool bExecute)
{
    QList<QStringView> pieces;
    if (const QByteArray error = SplitList(params, &pieces); !error.isEmpty())
        return error;
    QStringList periods;
    for (QStringView piece : pieces)
    {
        const QList<QStringView> ends = piece.split(u',');
        int h1 = 0, m1 = 0, h2 = 0, m2 = 0;
        // Each piece is two "h:mm" times separated by a comma.
        if (ends.size() != 2 || !HourMinute(ends[0], &h1, &m1) || !HourMinute(ends[1], &h2, &m2))
            return kUnreadable;
        if (h1 > 23 || h2 > 23 || m1 > 59 || m2 > 59)
            return kBadValue;
        // Stored in a normalised form, so "07:05,22:30" and "7:05,22:30" both become "7:05-22:30".
        periods.append(QString::asprintf("%d:%02d-%d:%02d", h1, m1, h2, m2));
    }
    if (bExecute)
        m_lstTimedPower = periods;
    return kOk;
}

QByteArray CSimCard::SetEcho(QStringView params, bool bExecute)
{
    // Two digits: the buzzer mode first, then the echo level, each 0..3.
    if (params.size() != 2)
        return kBadLength;
    if (!IsDigits(params))
        return kUnreadable;
    const int nBuzzer = params[0].digitValue();
    const int nEcho = params[1].digitValue();
    if (nBuzzer > 3 || nEcho > 3)
        return kBadValue;
    if (bExecute)
    {
        m_nBuzzer = nBuzzer;
        m_nEcho = nEcho;
    }
    return kOk;
}

QByteArray CSimCard::StoreMessage(QStringView params, qsizetype nTextSize, bool bExecute)
{
    // The 11 applies to the parameters: a three-digit ID and eight attribute characters. The 200
    // applies to the whole text. The body after them may be empty.
    if (params.size() < 11 || nTextSize > kMaxMessageLength)
        return kBadLength;
    if (!IsDigits(params.left(3)))
        return kUnreadable;
    const int nId = ToInt(params.left(3));
    const QStringView attributes = params.mid(3, 8);
    const QChar cType = attributes[0];
    // The attribute positions are type, effect, speed, stay, colour, zone, font and border, as
    // ToJson names them. Each position has its own table.
    const bool bKnown =
        InSet(cType, "0AB") && Symbols(45).contains(attributes[1]) &&
        Symbols(36).contains(attributes[2]) &&
        QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWX").contains(attributes[3]) &&
        InSet(attributes[4], "123") && InSet(attributes[5], "0123") &&
        InSet(attributes[6], "0123") && Symbols(55).contains(attributes[7]);
    if (!bKnown)
        return kBadValue;
    // ID 0 is always allowed, and ID n needs n-1 already stored. Storing an existing ID again is
    // allowed while its predecessor is there. Bad attributes answer E:004 before this order check.
    if (nId > 0 && !m_mapMessages.contains(nId - 1))
        return kOrder;
    if (bExecute)
        m_mapMessages.insert(nId, Message{attributes.toString(), params.mid(11).toString()});
    return kOk;
}

QJsonObject CSimCard::ToJson() const
{
    QJsonObject screen{{QStringLiteral("width"), m_nWidth},
                       {QStringLiteral("height"), m_nHeight},
                       {QStringLiteral("colorType"), m_nColorType},
                       {QStringLiteral("dataPolarity"), m_nDataPolarity},
                       {QStringLiteral("oePolarity"), m_nOePolarity},
                       {QStringLiteral("scanCode"), m_nScanCode},
                       {QStringLiteral("rowOrder"), m_nRowOrder}};
    QJsonArray zones;
    for (const Zone& zone : m_lstZones)
        zones.append(QJsonObject{{QStringLiteral("x"), zone.nX},
                                 {QStringLiteral("y"), zone.nY},
                                 {QStringLiteral("cx"), zone.nCx},
                                 {QStringLiteral("cy"), zone.nCy}});
    QJsonObject messages;
    for (auto it = m_mapMessages.cbegin(); it != m_mapMessages.cend(); ++it)
    {
        const QString& a = it->strAttributes;
        // Keys are three-digit IDs with leading zeros, in the form the commands use. Each
        // attribute character is also listed under its field name.
        messages.insert(QString::asprintf("%03d", it.key()),
                        QJsonObject{{QStringLiteral("attributes"), a},
                                    {QStringLiteral("type"), a.mid(0, 1)},
                                    {QStringLiteral("effect"), a.mid(1, 1)},
                                    {QStringLiteral("speed"), a.mid(2, 1)},
                                    {QStringLiteral("stay"), a.mid(3, 1)},
                                    {QStringLiteral("color"), a.mid(4, 1)},
                                    {QStringLiteral("zone"), a.mid(5, 1)},
                                    {QStringLiteral("font"), a.mid(6, 1)},
                                    {QStringLiteral("border"), a.mid(7, 1)},
                                    {QStringLiteral("body"), it->strBody}});
    }
    QJsonArray brightness;
    for (const QList<int>& period : m_lstTimedBrightness)
        brightness.append(QJsonArray{period[0], period[1], period[2]});
    // cardType uses the same two names as Version, chosen by the same test on m_nCardType.
    return QJsonObject{
        {QStringLiteral("cardType"), m_nCardType == 1 ? "VI-DAD-A21" : "RI-ZOR-O21"},
        {QStringLiteral("commandSet"), m_strLastSet},
        {QStringLiteral("accepted"), m_nAccepted},
        {QStringLiteral("screen"), screen},
        {QStringLiteral("zones"), zones},
        {QStringLiteral("messages"), messages},
        {QStringLiteral("bound"), QJsonArray::fromStringList(m_lstBound)},
        {QStringLiteral("clock"), m_strClock},
        {QStringLiteral("dayOfWeek"), m_nDayOfWeek},
        {QStringLiteral("brightness"), m_nBrightness},
        {QStringLiteral("power"), m_bPowerOn ? "on" : "off"},
        {QStringLiteral("timedBrightness"), brightness},
        {QStringLiteral("timedPower"), QJsonArray::fromStringList(m_lstTimedPower)},
        {QStringLiteral("buzzer"), m_nBuzzer},
        {QStringLiteral("echo"), m_nEcho},
    };
}

// A fixed description of the codes the handlers above return. It is separate from the checks
// themselves, so a change to a handler's order or limits needs the matching change here.
QString CSimCard::RulesText()
{
    return QStringLiteral(
        "How the simulated card answers (our reading of the card's reply codes):\n"
        "  A text that does not begin with a command header (\"朔禾\" or \"*#1\") gets\n"
        "  no answer. Both command sets are understood, in GBK and in UTF-16LE.\n"
        "  Version query: \"VER:VI-DAR <card type> <version>\".\n"
        "  E:000  accepted and carried out.\n"
        "  E:002  unknown keyword after the header.\n"
        "  E:010  wrong length: screen (15 parameter characters), clock (15), delete (3),\n"
        "         brightness (1), echo (2), English power (3); parameters after a\n"
        "         command that takes none; a message command under 11 parameter\n"
        "         characters or over 200 characters in all.\n"
        "  E:005  unreadable: a non-digit where a number belongs, missing \"x\", \",\",\n"
        "         \":\" or \"|\", a list whose count and entries differ.\n"
        "  E:004  outside the protocol: colour type not 1..3, polarity not 0/1, unknown\n"
        "         scan code, row order over 2, size 0, brightness not 0-9/A-F, power\n"
        "         state not 0/1, zone or period count not 1..4, hour over 23, minute\n"
        "         over 59, level over 9, buzzer or echo over 3, invalid date or day of\n"
        "         week, bind option not 0/1 or more than 8 numbers, delete ID over 399,\n"
        "         a message attribute character outside its table.\n"
        "  E:007/E:008/E:009  screen wider than --max-width, higher than --max-height,\n"
        "         or with more points than --max-points.\n"
        "  E:020  a zone under 16x16 or reaching off the screen (also the clock-face\n"
        "         layout when less than 16 columns would remain).\n"
        "  E:021  two zones overlap.\n"
        "  E:006  time layout on a screen narrower than 80.\n"
        "  E:110  message ID n > 0 while the card holds no message n-1.\n"
        "  New screen parameters leave one whole-screen zone. The clock-face layout\n"
        "  makes zone 1 a square on the left and zone 0 the rest, the time layout\n"
        "  zone 1 64 wide on the left; both put a message of zone 1 at ID 000.\n"
        "  The echo level is kept in the state but every command is answered.\n");
}

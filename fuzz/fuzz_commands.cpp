// The command builders over a card and its messages whose every field comes
// from the input, any value and any length, as a project file or a panel can
// hand them over. Each command must stay within what the card takes.

#include "FuzzScratch.h"

#include "CardCommands.h"
#include "DivObj.h"
#include "GsmCard.h"
#include "GsmPage.h"
#include "KxCodePage.h"
#include "Vocabulary.h"

#include <fuzzer/FuzzedDataProvider.h>

namespace
{
// Screen, clock, delete, brightness, power and echo commands, with their
// fields in the ranges the panels offer.
const int kMaxShortCommand = 22;

// Consumes at most nMax bytes. In the UTF-16 branch an odd trailing byte is dropped: 5 bytes give
// 2 units.
QString Text(FuzzedDataProvider& in, size_t nMax)
{
    const std::string s = in.ConsumeRandomLengthString(nMax);
    // Half the time as UTF-16 units, so lone surrogates and pairs come along.
    if (in.ConsumeBool())
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(s.data()),
                                  qsizetype(s.size() / 2));
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A value anywhere, or one the panels would offer.
int Value(FuzzedDataProvider& in, int nLow, int nHigh, bool* pInRange)
{
    if (in.ConsumeBool())
        return in.ConsumeIntegralInRange(nLow, nHigh);
    const int n = in.ConsumeIntegral<int>();
    if (n < nLow || n > nHigh)
        *pInRange = false;
    return n;
}

void CheckCommand(int nLength, const QString& strCmd, const char16_t* pszKeyword, int nLimit)
{
    // nLimit of zero or less means no length limit is checked.
    FUZZ_REQUIRE(nLength == strCmd.size(), "a builder returns the length it wrote");
    FUZZ_REQUIRE(strCmd.startsWith(KxCommandHead(pszKeyword)), "a command starts with its head");
    FUZZ_REQUIRE(nLimit <= 0 || strCmd.size() <= nLimit, "a command stays within its limit");
    FUZZ_REQUIRE(KxToAnsi(strCmd).size() <= 2 * strCmd.size(), "two bytes a character at most");
}

void CheckMessages(const CGsmPage& page, int nFirstId)
{
    QStringList commands;
    const bool bBuilt = page.BuildCommands(&commands, nFirstId);
    // The first ID is drawn from -2..402, so refused IDs below zero come up as well as accepted
    // ones.
    FUZZ_REQUIRE(bBuilt == (nFirstId >= 0 && nFirstId <= CGsmPage::kMaxFirstId),
                 "a message builds from any first ID the card takes");
    if (!bBuilt)
    {
        FUZZ_REQUIRE(commands.isEmpty(), "a refused message adds nothing");
        return;
    }
    QString body;
    for (int i = 0; i < commands.size(); ++i)
    {
        const QString& strCmd = commands[i];
        // IDs are three digits from the first one: with a first ID of 7, the second command starts
        // with the head and "008".
        const QString strPrefix =
            KxCommandHead(CMD_MESSAGE) + QString::asprintf("%03d", nFirstId + i);
        FUZZ_REQUIRE(strCmd.size() <= CGsmPage::kMaxCommandLength, "a message command fits");
        FUZZ_REQUIRE(strCmd.startsWith(strPrefix), "message IDs follow each other");
        // After the prefix come eight attribute characters and then a slice of the text. Joining
        // the slices must give back the whole content.
        FUZZ_REQUIRE(strCmd.size() >= strPrefix.size() + 8, "eight attribute characters");
        body += strCmd.mid(strPrefix.size() + 8);
    }
    // Every type other than 0 (the draw covers -1..3) must build exactly one command.
    if (page.GetType() == 0)
        FUZZ_REQUIRE(body == page.GetContent(), "a text is split, never cut");
    else
        FUZZ_REQUIRE(commands.size() == 1, "a clock is one command");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    FuzzedDataProvider in(pData, nSize);
    bool bInRange = true;

    CGsmCard card;
    // bInRange collects every card field, so one value outside its range lifts the screen
    // command's limit.
    card.SetWidth(Value(in, 16, 9999, &bInRange));
    card.SetHeight(Value(in, 16, 999, &bInRange));
    card.SetColorType(Value(in, 0, 8, &bInRange));
    card.SetDataPolarity(Value(in, 0, 1, &bInRange));
    card.SetOePolarity(Value(in, 0, 1, &bInRange));
    card.SetScanMode(Value(in, 0, 11, &bInRange));
    card.SetRowOrder(Value(in, 0, 1, &bInRange));
    card.SetBindPhones(Text(in, 400));
    card.SetDtuPhones(Text(in, 600));
    // Zones are cleared first, so the count is exactly the drawn 0..6.
    card.RemoveAllZones();
    const int nZones = in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < nZones; ++i)
    {
        auto* pZone = new CDivObj;
        card.AddZone(pZone);
        // Coordinates take any int, so zones can overlap, be negative or reach past the card.
        pZone->SetX(in.ConsumeIntegral<int>());
        pZone->SetY(in.ConsumeIntegral<int>());
        pZone->SetCx(in.ConsumeIntegral<int>());
        pZone->SetCy(in.ConsumeIntegral<int>());
    }
    for (CBrightSlot& slot : card.GetBrightSlots())
    {
        slot.m_bEnabled = in.ConsumeIntegral<int>();
        slot.m_nStartHour = in.ConsumeIntegral<int>();
        slot.m_nEndHour = in.ConsumeIntegral<int>();
        slot.m_nLevel = in.ConsumeIntegral<int>();
    }
    for (CPowerSlot& slot : card.GetPowerSlots())
    {
        slot.m_bEnabled = in.ConsumeIntegral<int>();
        slot.m_nStartHour = in.ConsumeIntegral<int>();
        slot.m_nStartMinute = in.ConsumeIntegral<int>();
        slot.m_nEndHour = in.ConsumeIntegral<int>();
        slot.m_nEndMinute = in.ConsumeIntegral<int>();
    }

    QString strCmd;
    // The short limit holds only when every card field came from the panel ranges; otherwise any
    // length passes.
    const int nShort = bInRange ? kMaxShortCommand : 0;
    CheckCommand(card.BuildScreenCommand(&strCmd), strCmd, CMD_SCREEN, nShort);
    CheckCommand(card.BuildZoneCommand(&strCmd), strCmd, CMD_ZONE, 0);
    const int nOption = in.ConsumeIntegralInRange(0, 9);
    // The bind limit is the head, one option character and at most kMaxBindPhones.
    CheckCommand(card.BuildBindCommand(&strCmd, nOption), strCmd, CMD_BIND,
                 int(KxCommandHead(CMD_BIND).size()) + 1 + CGsmCard::kMaxBindPhones);
    strCmd.clear();
    // A negative return is taken as a refusal and is not checked.
    if (card.BuildTimedBrightnessCommand(&strCmd) >= 0)
        CheckCommand(int(strCmd.size()), strCmd, CMD_TIMED_BRIGHTNESS, 0);
    strCmd.clear();
    if (card.BuildTimedPowerCommand(&strCmd) >= 0)
        CheckCommand(int(strCmd.size()), strCmd, CMD_TIMED_POWER, 0);

    bool bPanel = true;
    const int nId = Value(in, 0, 399, &bPanel);
    // An ID outside 0..399 is expected to build the clear-all command instead, still within the
    // short limit.
    CheckCommand(BuildDeleteCommand(&strCmd, nId), strCmd,
                 nId >= 0 && nId <= 399 ? CMD_DELETE : CMD_CLEAR_ALL, kMaxShortCommand);
    const int nAdvance = Value(in, 0, 60, &bPanel);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(
        in.ConsumeIntegralInRange<qint64>(0, 4102444800)); // 1970 .. 2100
    CheckCommand(BuildClockCommand(&strCmd, nAdvance, now), strCmd, CMD_CLOCK,
                 bPanel ? kMaxShortCommand : 0);
    // Reset so the brightness limit rests only on its own level.
    bPanel = true;
    const int nLevel = Value(in, 0, 15, &bPanel);
    CheckCommand(BuildBrightnessCommand(&strCmd, nLevel), strCmd, CMD_BRIGHTNESS,
                 bPanel ? kMaxShortCommand : 0);
    bPanel = true;
    const int nState = Value(in, 0, 1, &bPanel);
    // Any nonzero state, even one out of range, expects the power-on keyword.
    CheckCommand(BuildPowerCommand(&strCmd, nState), strCmd,
                 nState != 0 ? CMD_POWER_ON : CMD_POWER_OFF, bPanel ? kMaxShortCommand : 0);
    bPanel = true;
    const int nBuzzer = Value(in, 0, 9, &bPanel);
    const int nEcho = Value(in, 0, 9, &bPanel);
    CheckCommand(BuildEchoCommand(&strCmd, nBuzzer, nEcho), strCmd, CMD_ECHO,
                 bPanel ? kMaxShortCommand : 0);

    // Messages: the rest of the input.
    while (in.remaining_bytes() > 0)
    {
        CGsmPage page(&card);
        page.SetType(in.ConsumeIntegralInRange(-1, 3));
        page.SetEffect(in.ConsumeIntegral<int>());
        page.SetSpeed(in.ConsumeIntegral<int>());
        page.SetStay(in.ConsumeIntegral<int>());
        page.SetColor(in.ConsumeIntegral<int>());
        page.SetZone(in.ConsumeIntegral<int>());
        page.SetFont(in.ConsumeIntegral<int>());
        page.SetBorder(in.ConsumeIntegral<int>());
        page.SetTimeFormat(Text(in, 400));
        page.SetContent(Text(in, 2000));
        CheckMessages(page, in.ConsumeIntegralInRange(-2, 402));
    }
    return 0;
}

#pragma once

#include <QString>

#include <optional>

class CDivObj;

// What an integer field takes: nMin to nMax in steps of nStep, and where the
// names of its values are (a value's name is the option at its position).
struct KxFieldRange
{
    enum Names
    {
        Numbers,    // none: the number is the value (sizes, zones, fonts)
        List,       // the option list nList of the string table
        BorderList, // the border list nList, split as the border drop-down
        Speeds,     // SpeedOptionList()
        Stays,      // StayOptionItems(), in seconds: the unit is nList
        Ticks,      // 0 not ticked, 1 ticked
        SendModes   // KxSendModeList()
    };
    int nMin = 0;
    int nMax = 0;
    int nStep = 1;
    Names eNames = Numbers;
    int nList = 0;
    int nCapacity = 256;
};

// The values the panels let a user choose for the stored fields of cards,
// zones and messages, for editors that take values from elsewhere (the
// command line, a JSON project). The lists follow the option lists the
// panels are filled from, so a value a panel cannot show is refused here
// too. The card's own checks (ID, card type, send mode, bound numbers) stay
// with its setters: an editor sets the value and sees whether it was taken.
class CFieldRules
{
public:
    // A value of the card field strName (an element name); false with what
    // the field takes in *pWhy.
    static bool CheckCard(const QString& strName, int nValue, QString* pWhy);
    // A value of the message field strName. A message plays in one of its
    // card's nZones zones; nZones < 0 takes any zone a card can have (a
    // message keeps its zone number when that zone is removed).
    static bool CheckPage(const QString& strName, int nValue, int nZones, QString* pWhy);
    // The range of an integer field of a card or message, in the active
    // language's option lists; nothing for a text field, an unknown one or
    // one whose setter alone checks it (the card's ID).
    static std::optional<KxFieldRange> CardRange(const QString& strName);
    static std::optional<KxFieldRange> PageRange(const QString& strName, int nZones);
    // A text of a card or message field.
    static bool CheckText(const QString& strName, const QString& strText, QString* pWhy);
    // Argument nArg (from 0) of a single command the settings panel builds
    // (strCommand: "delete", "clock", "brightness", "power", "echo"): only a
    // value the panel itself can produce. The builders take any number and
    // turn some into other commands (a delete ID outside 0-399 clears every
    // message), so a value from elsewhere is checked here first.
    static bool CheckCommandArgument(const QString& strCommand, int nArg, int nValue,
                                     QString* pWhy);
    // A zone of a screen of that size: one the zone editor would leave as it is.
    static bool CheckZone(const CDivObj& zone, int nScreenWidth, int nScreenHeight, QString* pWhy);
};

#pragma once

// How a card's commands reach it, by the position of the mode in the
// send-mode list: straight over the serial line, or through a DTU to the
// target numbers; each with text in the ANSI code page, or as UTF-16LE (the
// "-U" modes). A card and the project file keep the number.
enum class KxSendMode : int
{
    Serial = 0,
    Dtu = 1,
    SerialWide = 2,
    DtuWide = 3,
    // Through a GSM modem, one SMS a command; stored in the file as DtuWide
    // with a marker of its own.
    Sms = 4
};

// Whether the mode goes through a DTU to its target numbers.
bool KxIsDtu(int nSendMode);

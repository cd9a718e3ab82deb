#pragma once

#include <QString>
#include <QStringList>

QString IntToText(int n);

// Splits an option list ("a|b|c|") into its items, as a drop-down list is
// filled from it; returns the number of items. A missing closing bar is
// supplied; two bars in a row give an empty item; a bar at position 0 ends
// the list at once.
int SplitComboList(const QString& strList, QStringList* pItems);

// The same splitting for the border list: the first piece is taken as it is,
// every later piece six times with " 1" to " 6". Returns the number of
// pieces (not of items).
int SplitBorderList(const QString& strList, QStringList* pItems);

// Option lists made in code rather than taken from the string table.
QString SpeedOptionList();      // "0" .. "9", "a" .. "z": 36 entries
QStringList StayOptionItems();  // 0..9, then 10..125 in steps of 5: 34 entries
QString BrightnessOptionList(); // "0(dark)" .. "F(brightest)": 16 entries

#pragma once

#include "platform/LocalTime.h"

#include <optional>

// What each time-bound element shows at a given time; pure rules.

// The face's hours: 12-hour (1-12, with the PM mark) or 24-hour (0-23).
enum class HourCycle { Twelve, TwentyFour };

// What the face reads: the time, or (for a while after a tap) the date on
// the same digits: the month (1-12) where the hours stand, the day (01-31)
// where the minutes stand, the colon off, no PM mark; the seconds gauge as
// always.
enum class FaceReads { Time, Date };
// How long a tap shows the date.
inline constexpr int kDateShownMs = 3000;

// Digit positions: 1 minutes ones, 2 minutes tens, 3 hours ones, 4 hours tens.
// nullopt leaves the position blank (the hours' tens below 10, in both
// cycles, and the month's below 10); an unknown type shows 0.
std::optional<int> DigitForType(int type, const SYSTEMTIME& time, HourCycle cycle = HourCycle::Twelve,
                                FaceReads reads = FaceReads::Time);

// Bars of the seconds gauge, 0..6: one more than the completed tens of
// seconds, the newest blinking (lit in the first half of each second) during
// seconds x5..x9.
int BarCount(const SYSTEMTIME& time);

// The colon is lit during the first half of every second, with the time.
bool ColonLit(const SYSTEMTIME& time, FaceReads reads = FaceReads::Time);

// Never on a 24-hour face, nor with the date.
bool PmMarkLit(const SYSTEMTIME& time, HourCycle cycle = HourCycle::Twelve, FaceReads reads = FaceReads::Time);

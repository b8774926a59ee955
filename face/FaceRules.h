#pragma once

#include "platform/LocalTime.h"

#include <optional>

// What each time-bound element shows at a given time; pure rules.

// Digit positions: 1 minutes ones, 2 minutes tens, 3 hours ones, 4 hours tens
// (12-hour clock). nullopt leaves the position blank; an unknown type shows 0.
std::optional<int> DigitForType(int type, const SYSTEMTIME& time);

// Bars of the seconds gauge, 0..6: one more than the completed tens of
// seconds, the newest blinking (lit in the first half of each second) during
// seconds x5..x9.
int BarCount(const SYSTEMTIME& time);

// The colon is lit during the first half of every second.
bool ColonLit(const SYSTEMTIME& time);

bool PmMarkLit(const SYSTEMTIME& time);

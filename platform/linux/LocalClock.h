#pragma once
#include "platform/LocalTime.h"

#include <optional>
#include <string>
#include <string_view>

// The zone file the C library reads for a TZ value (nullptr: TZ unset) and
// a TZDIR value (nullptr: unset): /etc/localtime without TZ, a path as
// given, a zone name below TZDIR or /usr/share/zoneinfo; a leading ':' is
// dropped. Empty for an empty TZ (the library's UTC).
std::string ZoneFilePath(const char* tz, const char* tzdir);

// Freezes the clock at a fixed time of day (for snapshots and screenshots);
// nullopt lets it run again.
void FreezeLocalTime(std::optional<SYSTEMTIME> time);

// Parses "HH:MM:SS" or "HH:MM:SS.mmm" (one to three fraction digits, as a
// decimal fraction of a second). Anything else, or a field out of range, is
// nullopt.
std::optional<SYSTEMTIME> ParseTimeOfDay(std::string_view text);

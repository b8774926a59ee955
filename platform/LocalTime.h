#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The local-time record the clock face reads: only these four fields exist.
struct SYSTEMTIME {
    std::uint16_t wHour;         // 0..23
    std::uint16_t wMinute;       // 0..59
    std::uint16_t wSecond;       // 0..59
    std::uint16_t wMilliseconds; // 0..999
};

// Fills *time with the local wall-clock time (the local time zone honoured),
// or with the frozen time while one is set.
void GetLocalTime(SYSTEMTIME* time);

// Freezes the clock at a fixed time of day (for snapshots and screenshots);
// nullopt lets it run again.
void FreezeLocalTime(std::optional<SYSTEMTIME> time);

// Parses "HH:MM:SS" or "HH:MM:SS.mmm" (one to three fraction digits, as a
// decimal fraction of a second). Anything else, or a field out of range, is
// nullopt.
std::optional<SYSTEMTIME> ParseTimeOfDay(std::string_view text);

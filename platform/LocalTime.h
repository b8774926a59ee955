#pragma once

// The platform's local-time record and clock. The clock face reads only
// wHour (0..23), wMinute (0..59), wSecond (0..59) and wMilliseconds
// (0..999), and for the date wMonth (1..12) and wDay (1..31);
// GetLocalTime fills them with the local wall-clock time.
#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>

struct SYSTEMTIME {
    std::uint16_t wHour;
    std::uint16_t wMinute;
    std::uint16_t wSecond;
    std::uint16_t wMilliseconds;
    // After the time of day, so that a time is written {h, m, s, ms}.
    std::uint16_t wMonth = 1;
    std::uint16_t wDay = 1;
};

// The local time zone is honoured, and a change of it (the zone file that
// TZ names, or /etc/localtime, replaced or pointed at another zone) shows
// within a second. While a frozen time is set (platform/linux/LocalClock.h)
// it is that time of day, on today's date.
void GetLocalTime(SYSTEMTIME* time);
#endif

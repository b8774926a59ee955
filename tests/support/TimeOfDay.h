#pragma once
#include "platform/LocalTime.h"

#include <cstdint>

// A local-time record by its named fields: the platforms' records differ in
// their other fields and in order.
inline SYSTEMTIME TimeOfDay(int hour, int minute, int second, int milliseconds)
{
    SYSTEMTIME t{};
    t.wHour = static_cast<std::uint16_t>(hour);
    t.wMinute = static_cast<std::uint16_t>(minute);
    t.wSecond = static_cast<std::uint16_t>(second);
    t.wMilliseconds = static_cast<std::uint16_t>(milliseconds);
    return t;
}

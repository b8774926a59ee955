/*
 * Decides from the time, and for digits and PM mark also the hour cycle, what is lit; no state is
 * kept.
 */
#include "face/FaceRules.h"

std::optional<int> DigitForType(int type, const SYSTEMTIME& time, HourCycle cycle)
{
    // The hour as shown: 12 for noon and midnight on the 12-hour face.
    const int h = cycle == HourCycle::TwentyFour ? time.wHour % 24 : (time.wHour % 12 == 0 ? 12 : time.wHour % 12);
    switch (type) {
    case 1:
        return time.wMinute % 10;
    case 2:
        return time.wMinute / 10;
    case 3:
        return h % 10;
    // No leading zero: hour 9 gives no value, hour 10 gives 1.
    case 4:
        if (h / 10 == 0)
            return std::nullopt;
        return h / 10;
    default:
        return 0;
    }
}

int BarCount(const SYSTEMTIME& time)
{
    // The newest bar is steady for five seconds, then blinks: 23.7 s gives 2 + 1 = 3, 27.2 s also
    // 3, but 27.7 s only 2.
    return time.wSecond / 10 + ((time.wMilliseconds < 500 || time.wSecond % 10 < 5) ? 1 : 0);
}

bool ColonLit(const SYSTEMTIME& time)
{
    return time.wMilliseconds < 500;
}

bool PmMarkLit(const SYSTEMTIME& time, HourCycle cycle)
{
    return cycle == HourCycle::Twelve && time.wHour >= 12;
}

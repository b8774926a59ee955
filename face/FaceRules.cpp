/*
 * Derives what the digits, gauge, colon and PM mark show from the time passed in and the face's
 * modes, keeping no state between calls.
 */
#include "face/FaceRules.h"

std::optional<int> DigitForType(int type, const SYSTEMTIME& time, HourCycle cycle, FaceReads reads)
{
    // The hour as shown: 12 for noon and midnight on the 12-hour face; or
    // the month, with the day in the minutes' place.
    const int h = reads == FaceReads::Date         ? time.wMonth % 100
                  : cycle == HourCycle::TwentyFour ? time.wHour % 24
                                                   : (time.wHour % 12 == 0 ? 12 : time.wHour % 12);
    const int m = reads == FaceReads::Date ? time.wDay % 100 : time.wMinute % 100;
    switch (type) {
    case 1:
        return m % 10;
    case 2:
        return m / 10;
    case 3:
        return h % 10;
    case 4:
        // Hour 9 leaves the tens blank, and so does midnight on the 24-hour face, which reads a
        // lone 0 in the ones.
        if (h / 10 == 0)
            return std::nullopt;
        return h / 10;
    default:
        return 0;
    }
}

int BarCount(const SYSTEMTIME& time)
{
    // At 37.2 s this is 3 + 1 = 4 and at 37.7 s only 3; at 34.7 s the fourth bar stays lit because
    // 4 < 5.
    return time.wSecond / 10 + ((time.wMilliseconds < 500 || time.wSecond % 10 < 5) ? 1 : 0);
}

bool ColonLit(const SYSTEMTIME& time, FaceReads reads)
{
    return reads == FaceReads::Time && time.wMilliseconds < 500;
}

bool PmMarkLit(const SYSTEMTIME& time, HourCycle cycle, FaceReads reads)
{
    return reads == FaceReads::Time && cycle == HourCycle::Twelve && time.wHour >= 12;
}

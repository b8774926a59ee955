#include "view/TickSchedule.h"

int MillisecondsToNextTick(std::int64_t nanosecondsIntoSecond)
{
    constexpr std::int64_t kMs = 1000000;
    const std::int64_t phase = nanosecondsIntoSecond % (kTickPeriodMs * kMs);
    // Woken a little before a tick's time is still that tick: the next
    // one is a whole period on, never a moment later.
    const std::int64_t wait = kTickPeriodMs * kMs - phase + kTickLagMs * kMs;
    return static_cast<int>((wait + kMs - 1) / kMs);
}

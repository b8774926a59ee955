#pragma once

#include <cstdint>

// The redraw timer ticks every 250 ms on the quarter seconds of the wall
// clock, a little after each, so that a frame drawn on the tick already
// shows the new quarter (the colon and the newest bar change on them).
inline constexpr int kTickPeriodMs = 250;
inline constexpr int kTickLagMs = 2;

// Milliseconds from `nanosecondsIntoSecond` (the wall clock's position in
// its second) to the next tick, computed afresh at every tick so that the
// timer never drifts.
int MillisecondsToNextTick(std::int64_t nanosecondsIntoSecond);

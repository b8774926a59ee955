#pragma once

#include <cstdint>

// The redraw timer ticks every 500 ms on the half seconds of the wall
// clock, a little after each, so that a frame drawn on the tick already
// shows the new half second. The picture changes only there (the colon and
// the newest bar on the half seconds, the digits on the minutes), so
// waking on the quarters as well would only draw nothing.
inline constexpr int kTickPeriodMs = 500;
inline constexpr int kTickLagMs = 2;

// Milliseconds from `nanosecondsIntoSecond` (the wall clock's position in
// its second) to the next tick, computed afresh at every tick so that the
// timer never drifts.
int MillisecondsToNextTick(std::int64_t nanosecondsIntoSecond);

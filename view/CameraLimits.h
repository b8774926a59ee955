#pragma once

// Limits the frame routine applies to the camera before every frame. An
// angle beyond +-90 degrees snaps back to +-85, not to 90, so a turn that
// overshoots lands visibly inside the range.
float LimitAngle(float degrees);
// Clamps a shift to -bound .. bound (world units).
float LimitShift(float units, float bound);

inline constexpr float kShiftBoundX = 10.0f;
inline constexpr float kShiftBoundY = 5.0f;

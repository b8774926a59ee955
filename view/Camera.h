#pragma once

// Where the clock is turned and shifted to, from the command line or the
// pointer to the scene. Unlimited here; every frame applies the limits.
struct Camera {
    float yaw = 0.0f;    // degrees
    float pitch = 0.0f;  // degrees
    float shiftX = 0.0f; // world units along the turned clock's x
    float shiftY = 0.0f; // and y
    bool operator==(const Camera&) const = default;
};

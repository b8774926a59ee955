#pragma once

#include <span>

struct WindowRect {
    int x, y, width, height;
    bool operator==(const WindowRect&) const = default;
};

inline constexpr int kMinFrameWidth = 200;
inline constexpr int kMinFrameHeight = 100;
// Beyond what a window system or the GL viewport can take.
inline constexpr int kMaxFrameSide = 16384;
inline constexpr int kDefaultFrameX = 30;
inline constexpr int kDefaultFrameY = 30;

// The rectangle the main window opens at, from the stored one: never below
// the minimum size (nor above kMaxFrameSide); and when it would lie wholly outside every screen (a
// monitor unplugged since), at the default place with the stored size, so
// that the window cannot be lost. Partly visible places, and places on
// screens left of or above the primary one, are kept as stored.
WindowRect RestoredFrameRect(WindowRect stored, std::span<const WindowRect> screens);

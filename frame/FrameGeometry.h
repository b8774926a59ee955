#pragma once

#include <cstddef>
#include <optional>
#include <span>

// The main window's geometry rules, pure. All in the X server's pixels
// (device pixels); the caller scales the minimum size and the default
// place by the display's scale factor.
struct WindowRect {
    int x, y, width, height;
    bool operator==(const WindowRect&) const = default;
};

struct ScreenArea {
    WindowRect full;
    WindowRect available; // less panels and docks
};

// At the display's scale 1; a scaled display multiplies them.
inline constexpr int kMinFrameWidth = 200;
inline constexpr int kMinFrameHeight = 100;
// Beyond what a window system or the GL viewport can take.
inline constexpr int kMaxFrameSide = 16384;
// Of a window partly off the screens, this much at least stays in view, so
// that it can still be grabbed.
inline constexpr int kReachable = 32;

struct FrameLimits {
    int minWidth, minHeight;
    int defaultX, defaultY; // where a window lost off every screen opens
};

// A length given at scale 1 on a display of scale `scale` (its device
// pixel ratio; its dots per inch over 96 on Windows), rounded.
int ScaledLength(int length, double scale);
FrameLimits ScaledLimits(double scale);

// The window's rectangle as the settings hold it: nullopt for a value not
// stored.
struct StoredFrameRect {
    std::optional<int> x, y, width, height;
};

// The rectangle the main window opens at, from the stored one, on the
// screen it overlaps most (`screens` front is the primary one):
// - never below the minimum size, and never larger than that screen's
//   available area (a size stored on a bigger monitor) unless the minimum
//   needs it;
// - a window wholly outside every screen (a monitor unplugged since) opens
//   at the default place on the primary screen;
// - a window that had to shrink, or that would show less than kReachable
//   pixels each way, is moved into the available area;
// - otherwise the stored place is kept, partly off the screen or on a
//   screen left of or above the primary one included.
WindowRect RestoredFrameRect(WindowRect stored, std::span<const ScreenArea> screens, const FrameLimits& limits);

// The stored rectangle on a display of scale `scale`, each value not stored
// being its default at that scale, its size held between the minimum at
// that scale and kMaxFrameSide: the user's, before any screen is looked at.
WindowRect UsersFrameRect(const StoredFrameRect& stored, double scale);
// Where the main window opens on a display of scale `scale`: the user's
// rectangle, restored as above with the limits at that scale.
WindowRect OpeningFrameRect(const StoredFrameRect& stored, double scale, std::span<const ScreenArea> screens);

// Where copy `copy` of the clock opens (0 the first, which opens at
// `first`, the place the copies share as stored): for a second or later
// copy, `gap` away to the right of it, to its left, below or above, the
// first of those still wholly on the available area of the screen `first`
// is on that no earlier copy took; where none is left, `first` moved down
// and right by `gap` per copy more, kept on that area. So that copies
// started together (at login and by hand) are not one over the other.
inline constexpr int kCopyGap = 16; // at scale 1
WindowRect BesideFrameRect(const WindowRect& first, int copy, std::span<const ScreenArea> screens, int gap);

struct DevicePoint {
    int x, y;
    bool operator==(const DevicePoint&) const = default;
};

// How far the pointer goes from a press before it drags the window, at
// scale 1: below it, a press is a click. Scaled with the display (the
// toolkit's own hint is in logical pixels under one way of scaling and in
// device pixels under another).
inline constexpr int kDragThreshold = 10;

// The index of the rectangle `p` lies in, else of the one nearest it (0
// for none): the screen a point is on, where each screen has coordinates
// of its own scale.
std::size_t AreaAt(DevicePoint p, std::span<const WindowRect> areas);

// Whether the pointer has gone far enough from the press for a drag.
bool BeyondDragThreshold(DevicePoint press, DevicePoint now, int threshold);

// The window moved (or sized from its bottom-right corner) by the pointer's
// travel since the press, never below the minimum size.
WindowRect DraggedRect(bool size, const WindowRect& start, DevicePoint press, DevicePoint now,
                       const FrameLimits& limits);

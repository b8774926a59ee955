#pragma once

// Hit codes of the window parts the clock cares about.
enum class HitCode { Nowhere, Client, Caption, BottomRight, Transparent };

struct ScreenRect {
    int left, top, right, bottom;
};

// The corner zone at the display's scale 1; a scaled display multiplies it.
inline constexpr int kCornerZone = 32;

// The main window's hit test: a point inside the client area is a caption
// (dragging it moves the window), except in the strict `zone`-pixel square
// at the bottom-right corner of the window rectangle, which sizes it. Any
// other default answer stands.
HitCode FrameHitTest(HitCode defaultResult, const ScreenRect& window, int x, int y, int zone = kCornerZone);

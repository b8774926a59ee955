#pragma once

// How the main window looks, the same on every platform: translucent, its
// client area less a margin with rounded corners.
inline constexpr int kFrameAlpha = 192; // of 255
inline constexpr int kRegionInset = 3;
inline constexpr int kCornerEllipse = 20;

#pragma once

// How the main window looks, the same on every platform: translucent (at
// the opacity the user chose, Setting::Opacity), its client area less a
// margin with rounded corners.
inline constexpr int kRegionInset = 3;
inline constexpr int kCornerEllipse = 20;

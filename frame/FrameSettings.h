#pragma once

#include "frame/FrameGeometry.h"
#include "settings/Settings.h"

#include <array>

// The main window's rectangle in the settings, from one save.
StoredFrameRect ReadStoredFrameRect();
// The values that store `r`: place, then size.
std::array<SettingValue, 4> FrameRectValues(const WindowRect& r);

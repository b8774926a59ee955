/*
 * Carries the main window's rectangle between its four settings and the geometry types, without
 * scaling or clamping.
 */
#include "frame/FrameSettings.h"

StoredFrameRect ReadStoredFrameRect()
{
    // Filled by position, so the order must match the members of StoredFrameRect.
    return {ReadStoredSetting(Setting::WndX), ReadStoredSetting(Setting::WndY), ReadStoredSetting(Setting::WndWidth),
            ReadStoredSetting(Setting::WndHeight)};
}

std::array<SettingValue, 4> FrameRectValues(const WindowRect& r)
{
    return {{{Setting::WndX, r.x}, {Setting::WndY, r.y}, {Setting::WndWidth, r.width}, {Setting::WndHeight, r.height}}};
}

/*
 * Converts between the stored settings and the frame rectangle, all four values together each way.
 */
#include "frame/FrameSettings.h"

StoredFrameRect ReadStoredFrameRect()
{
    constexpr Setting kRect[] = {Setting::WndX, Setting::WndY, Setting::WndWidth, Setting::WndHeight};
    const std::vector<std::optional<int>> v = ReadStoredSettings(kRect);
    return {v[0], v[1], v[2], v[3]};
}

std::array<SettingValue, 4> FrameRectValues(const WindowRect& r)
{
    // Place first: CGeometryKeeper::Values drops the first two by position.
    return {{{Setting::WndX, r.x}, {Setting::WndY, r.y}, {Setting::WndWidth, r.width}, {Setting::WndHeight, r.height}}};
}

#pragma once

#include <array>

// The eight persisted settings, all 32-bit integers in section "UserDefault".
enum class Setting { WndX, WndY, WndWidth, WndHeight, NoToolWindow, Shadow, ColorLC, ColorSubst };

struct SettingDef {
    Setting setting;
    const char* name;
    int defaultValue;
};

inline constexpr const char* kSection = "UserDefault";

inline constexpr std::array<SettingDef, 8> kSettings = {{
    {Setting::WndX, "WndX", 30},
    {Setting::WndY, "WndY", 30},
    {Setting::WndWidth, "WndWidth", 600},
    {Setting::WndHeight, "WndHeight", 300},
    {Setting::NoToolWindow, "NoToolWindow", 0}, // 0: no taskbar button
    {Setting::Shadow, "Shadow", 0},
    {Setting::ColorLC, "ColorLC", 3293234},       // segments: red 50, green 64, blue 50
    {Setting::ColorSubst, "ColorSubst", 9226400}, // board: red 160, green 200, blue 140
}};

constexpr const SettingDef& DefOf(Setting s)
{
    return kSettings[static_cast<std::size_t>(s)];
}

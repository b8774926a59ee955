#pragma once

#include <array>

// The eight persisted settings, all 32-bit integers in section "UserDefault",
// then the options of the extended menu, stored beside them the same way.
enum class Setting {
    WndX,
    WndY,
    WndWidth,
    WndHeight,
    NoToolWindow,
    Shadow,
    ColorLC,
    ColorSubst,
    Layer,
    Hour24,
    LockPlace,
    Opacity
};

struct SettingDef {
    Setting setting;
    const char* name;
    int defaultValue;
};

inline constexpr const char* kSection = "UserDefault";

inline constexpr std::array<SettingDef, 12> kSettings = {{
    {Setting::WndX, "WndX", 30},
    {Setting::WndY, "WndY", 30},
    {Setting::WndWidth, "WndWidth", 600},
    {Setting::WndHeight, "WndHeight", 300},
    {Setting::NoToolWindow, "NoToolWindow", 0}, // 0: no taskbar button
    {Setting::Shadow, "Shadow", 0},
    {Setting::ColorLC, "ColorLC", 3293234},       // segments: red 50, green 64, blue 50
    {Setting::ColorSubst, "ColorSubst", 9226400}, // board: red 160, green 200, blue 140
    {Setting::Layer, "Layer", 0},                 // 0 normal, 1 always on top, 2 always below
    {Setting::Hour24, "Hour24", 0},               // 1: hours 0-23
    {Setting::LockPlace, "LockPlace", 0},         // 1: drags neither move nor size the window
    {Setting::Opacity, "Opacity", 192},           // the whole window's alpha, 1-255
}};

constexpr const SettingDef& DefOf(Setting s)
{
    return kSettings[static_cast<std::size_t>(s)];
}

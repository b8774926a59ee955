#pragma once
#include "platform/ColorRef.h"
#include "settings/Settings.h"

#include <array>

// The four values the preferences dialog edits, on both platforms: read
// from the settings as it opens, saved in one save on OK.
struct Preferences {
    COLORREF segment = 0;
    COLORREF board = 0;
    bool taskbarButton = false; // "NoToolWindow"
    bool shadow = false;

    // As stored: any non-zero number is a checked box.
    static Preferences Stored();
    // What a colour's chooser offers as its first custom colour.
    static COLORREF FactoryColor(Setting color);
    std::array<SettingValue, 4> Values() const;
};

/*
 * Converts between stored integers and the dialog's colours and switches; Stored and Values must
 * cover the same four settings.
 */
#include "settings/Preferences.h"

Preferences Preferences::Stored()
{
    // Filled by position, so the order must follow the struct's fields.
    return {static_cast<COLORREF>(ReadSetting(Setting::ColorLC)),
            static_cast<COLORREF>(ReadSetting(Setting::ColorSubst)), ReadSetting(Setting::NoToolWindow) != 0,
            ReadSetting(Setting::Shadow) != 0};
}

COLORREF Preferences::FactoryColor(Setting color)
{
    return static_cast<COLORREF>(DefOf(color).defaultValue);
}

std::array<SettingValue, 4> Preferences::Values() const
{
    // Switches are normalised: a stored 5, read as true, goes back as 1.
    return {{{Setting::ColorLC, static_cast<int>(segment)},
             {Setting::ColorSubst, static_cast<int>(board)},
             {Setting::NoToolWindow, taskbarButton ? 1 : 0},
             {Setting::Shadow, shadow ? 1 : 0}}};
}

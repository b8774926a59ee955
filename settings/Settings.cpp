/*
 * Builds reads with defaults, and saves that report failure, on the platform store's operations.
 */
#include "settings/Settings.h"

#include "settings/SettingsStore.h"
#include "settings/SettingsText.h"

#include <cstdio>

int ReadSetting(Setting setting)
{
    return ReadStoredSetting(setting).value_or(DefOf(setting).defaultValue);
}

std::string SaveFailureText(const std::string& reason)
{
    // The literals join at compile time; the first + needs the std::string beside it.
    return SETTINGS_SAVE_FAILED "\n" + QuotedSettingsName() + "\n" + reason;
}

bool SaveSettings(std::span<const SettingValue> values, std::string* reason)
{
    std::string why;
    if (WriteStoredSettings(values, &why))
        return true;
    // Printed even when the caller passes no `reason`.
    std::fprintf(stderr, "quorvande: could not save settings to %s: %s\n", QuotedSettingsName().c_str(), why.c_str());
    if (reason != nullptr)
        *reason = why;
    return false;
}

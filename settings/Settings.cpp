/*
 * Adds defaults and failure reporting to the platform's store: a read without a usable value gives
 * the table's default, and a failed save can report to standard error, the caller or both.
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
    return SETTINGS_SAVE_FAILED "\n" + QuotedSettingsName() + "\n" + reason;
}

void TellSaveFailure(const std::string& reason)
{
    std::fprintf(stderr, "quorvande: could not save settings to %s: %s\n", QuotedSettingsName().c_str(),
                 reason.c_str());
}

bool SaveSettings(std::span<const SettingValue> values, std::string* reason, Telling telling)
{
    // A local string, because `reason` may be null; on success *reason stays untouched.
    std::string why;
    if (WriteStoredSettings(values, &why))
        return true;
    if (telling == Telling::Itself)
        TellSaveFailure(why);
    if (reason != nullptr)
        *reason = why;
    return false;
}

#pragma once
#include "settings/Setting.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The program's settings: one store per process, a file in the user's
// configuration folder on Linux, the user's registry key on Windows. Set
// up at start-up with the company key (named after the Windows call: on
// Linux the company names the settings file's folder, no registry).
void SetRegistryKey(const char* company);
// Reads through it (defaults only before set-up).
int ReadSetting(Setting setting);
// The stored value only: nullopt when none is stored (or none usable).
std::optional<int> ReadStoredSetting(Setting setting);
// Several stored values, as ReadStoredSetting gives each, all from one
// version of the store: another copy's saves in between never mix.
std::vector<std::optional<int>> ReadStoredSettings(std::span<const Setting> settings);
// Where they live, for messages.
std::string SettingsFileName();
// What a message box says of a failed save: that it failed, where, and
// `reason`, a line each.
std::string SaveFailureText(const std::string& reason);

struct SettingValue {
    Setting setting;
    int value;
    bool operator==(const SettingValue&) const = default;
};
// Whether a save that fails says so itself, or leaves that to its caller
// (which tells the first of a run of failures only).
enum class Telling { Itself, ToCaller };
// Writes the values, in order, in one save; on failure prints one line
// naming the store and the reason on standard error (TellSaveFailure),
// unless told not to, and gives the reason in *reason. For the saves made
// on the user's behalf.
bool SaveSettings(std::span<const SettingValue> values, std::string* reason = nullptr,
                  Telling telling = Telling::Itself);
inline bool SaveSettings(std::initializer_list<SettingValue> values, std::string* reason = nullptr)
{
    return SaveSettings(std::span(values.begin(), values.size()), reason);
}
// The line a failed save prints on standard error.
void TellSaveFailure(const std::string& reason);

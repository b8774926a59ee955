#pragma once
#include "settings/Settings.h"

#include <span>
#include <string>

// What each platform's store does its own way (settings/linux: an INI file,
// settings/win32: the registry); Settings.h's reads and saves are built on
// it, with ReadStoredSetting and SettingsFileName.

// Writes the values in one save; on failure false with the reason, one
// line, in *reason ("no settings store is set up" before set-up).
bool WriteStoredSettings(std::span<const SettingValue> values, std::string* reason);
// The store's name quoted for a message.
std::string QuotedSettingsName();

// The settings in the user's registry key
// HKEY_CURRENT_USER\Software\<company>\QUORVANDE\UserDefault, one REG_DWORD
// value each. A value of another type or size is not the program's and
// reads as not stored, so its default applies.
#include "settings/SettingsStore.h"

#include "platform/MessageText.h"
#include "platform/ProductName.h"
#include "platform/win32/SystemError.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace {

constexpr const char* kApplication = PRODUCT_NAME;

std::wstring g_key; // below HKEY_CURRENT_USER; empty before set-up

} // namespace

void SetRegistryKey(const char* company)
{
    g_key = L"Software\\" + Widen(company) + L"\\" + Widen(kApplication) + L"\\" + Widen(kSection);
}

std::optional<int> ReadStoredSetting(Setting setting)
{
    if (g_key.empty())
        return std::nullopt;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, g_key.c_str(), Widen(DefOf(setting).name).c_str(),
                                        RRF_RT_ANY | RRF_NOEXPAND, &type, &value, &size);
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return std::nullopt;
    return static_cast<int>(value); // the 32-bit pattern: negative places read back negative
}

std::vector<std::optional<int>> ReadStoredSettings(std::span<const Setting> settings)
{
    // A save of the registry is no one change either: value by value.
    std::vector<std::optional<int>> found;
    for (const Setting setting : settings)
        found.push_back(ReadStoredSetting(setting));
    return found;
}

std::string SettingsFileName()
{
    return "HKEY_CURRENT_USER\\" + Narrow(g_key);
}

std::string QuotedSettingsName()
{
    return Quoted(SettingsFileName(), 160, Backslash::Keep);
}

bool WriteStoredSettings(std::span<const SettingValue> values, std::string* reason)
{
    if (g_key.empty()) {
        *reason = "no settings store is set up";
        return false;
    }
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, g_key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, &key, nullptr);
    for (auto v = values.begin(); status == ERROR_SUCCESS && v != values.end(); ++v) {
        const DWORD data = static_cast<DWORD>(v->value);
        status = RegSetValueExW(key, Widen(DefOf(v->setting).name).c_str(), 0, REG_DWORD,
                                reinterpret_cast<const BYTE*>(&data), sizeof data);
    }
    if (key != nullptr)
        RegCloseKey(key);
    if (status == ERROR_SUCCESS)
        return true;
    *reason = SystemErrorText(static_cast<DWORD>(status));
    return false;
}

#include "settings/Options.h"

#include "settings/Settings.h"

Options Options::Stored()
{
    return FromStored(ReadStoredSetting(Setting::Layer), ReadStoredSetting(Setting::Hour24),
                      ReadStoredSetting(Setting::LockPlace));
}

Options Options::FromStored(std::optional<int> layer, std::optional<int> hour24, std::optional<int> lockPlace)
{
    const auto known = [](std::optional<int> v, int high) { return v && *v >= 0 && *v <= high ? *v : 0; };
    return {static_cast<Layer>(known(layer, 2)), known(hour24, 1) == 1, known(lockPlace, 1) == 1};
}

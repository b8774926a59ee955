/*
 * Maps stored numbers to usable options, with absent or unknown values becoming defaults.
 */
#include "settings/Options.h"

#include "settings/Settings.h"

Options Options::Stored()
{
    return FromStored(ReadStoredSetting(Setting::Layer), ReadStoredSetting(Setting::Hour24),
                      ReadStoredSetting(Setting::LockPlace));
}

Options Options::FromStored(std::optional<int> layer, std::optional<int> hour24, std::optional<int> lockPlace)
{
    // Checked before the cast, so a stored 3 gives Normal and not an unnamed enum value.
    const bool knownLayer = layer && *layer >= 0 && *layer <= 2;
    return {knownLayer ? static_cast<Layer>(*layer) : Layer::Normal, SwitchOn(hour24), SwitchOn(lockPlace)};
}

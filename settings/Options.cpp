/*
 * Turns the stored numbers into an Options value: Stored fetches the four settings and FromStored
 * replaces a missing or out-of-range layer or opacity by its default.
 */
#include "settings/Options.h"

#include "settings/Settings.h"

Options Options::Stored()
{
    return FromStored(ReadStoredSetting(Setting::Layer), ReadStoredSetting(Setting::Hour24),
                      ReadStoredSetting(Setting::LockPlace), ReadStoredSetting(Setting::Opacity));
}

Options Options::FromStored(std::optional<int> layer, std::optional<int> hour24, std::optional<int> lockPlace,
                            std::optional<int> opacity)
{
    // Checked before the cast below: a stored 3 gives Layer::Normal, not a value without an
    // enumerator.
    const bool knownLayer = layer && *layer >= 0 && *layer <= 2;
    // An alpha of 0 would leave nothing of the clock to see, let alone click.
    const bool knownOpacity = opacity && *opacity >= 1 && *opacity <= 255;
    return {knownLayer ? static_cast<Layer>(*layer) : Layer::Normal, SwitchOn(hour24), SwitchOn(lockPlace),
            knownOpacity ? *opacity : DefOf(Setting::Opacity).defaultValue};
}

/*
 * Holds the extended menu's options as one constant table and finds them by command. A row ties a
 * command to its setting, the range a stored value may have and the function that hands a new
 * value to the window; COptionValues::Stored reads storage through the same rows. Lookups return
 * pointers into these static tables, so they stay valid for the whole run.
 */
#include "app/OptionTable.h"

#include "app/AppText.h"
#include "app/CommandIds.h"
#include "frame/WindowCore.h"
#include "settings/Settings.h"

namespace {

constexpr OptionChoice kLayers[] = {
    {ID_OPTION_ON_TOP, static_cast<int>(Layer::OnTop), MENU_ON_TOP, true},
    {ID_OPTION_LAYER_NORMAL, static_cast<int>(Layer::Normal), MENU_LAYER_NORMAL},
    {ID_OPTION_BELOW, static_cast<int>(Layer::Below), MENU_BELOW, true},
};

// The whole window's alpha, of 255.
constexpr OptionChoice kOpacities[] = {
    {ID_OPTION_OPACITY_100, 255, "100 %"}, {ID_OPTION_OPACITY_88, 224, "88 %"}, {ID_OPTION_OPACITY_75, 192, "75 %"},
    {ID_OPTION_OPACITY_50, 128, "50 %"},   {ID_OPTION_OPACITY_25, 64, "25 %"},
};

void PutInLayer(CWindowCore& window, int layer)
{
    window.SetLayer(static_cast<Layer>(layer));
}

void Lock(CWindowCore& window, int locked)
{
    window.SetLocked(locked == 1);
}

void ShowAt(CWindowCore& window, int alpha)
{
    window.SetOpacity(alpha);
}

const OptionRow kRows[] = {
    {0, nullptr, OptionMark::Choice, Setting::Layer, kLayers, 0, 2, PutInLayer},
    {0, nullptr, OptionMark::None},
    {ID_OPTION_HOUR24, MENU_HOUR24, OptionMark::Switch, Setting::Hour24},
    {ID_OPTION_LOCK_PLACE, MENU_LOCK_PLACE, OptionMark::Switch, Setting::LockPlace, {}, 0, 1, Lock},
    // Any alpha that leaves something to see, also one the menu does not
    // offer (a hand edit).
    {ID_OPTION_OPACITY, MENU_OPACITY, OptionMark::Choice, Setting::Opacity, kOpacities, 1, 255, ShowAt},
#ifdef _WIN32
    {ID_OPTION_START_AT_SIGN_IN, MENU_START_AT_SIGN_IN, OptionMark::Switch},
#else
    {ID_OPTION_START_AT_SIGN_IN, MENU_START_AT_LOGIN, OptionMark::Switch},
#endif
    {ID_OPTION_RESET_VIEW, MENU_RESET_VIEW, OptionMark::None},
};

} // namespace

std::span<const OptionRow> OptionRows()
{
    return kRows;
}

const OptionRow* RowOf(int command, const OptionChoice** choice)
{
    // Cleared first, so a caller that reuses its pointer sees no choice left from an earlier
    // lookup.
    if (choice != nullptr)
        *choice = nullptr;
    for (const OptionRow& row : kRows) {
        // A row with choices is not matched by its own command: the opacity pop-up's identifier
        // gives null, while ID_OPTION_OPACITY_50 gives the opacity row and the choice with value
        // 128.
        if (row.command != 0 && row.command == command && row.choices.empty())
            return &row;
        for (const OptionChoice& c : row.choices)
            if (c.command == command) {
                if (choice != nullptr)
                    *choice = &c;
                return &row;
            }
    }
    return nullptr;
}

COptionValues::COptionValues()
{
    // m_values has no initializer of its own, so this loop is what gives the settings their first
    // values.
    for (const SettingDef& def : kSettings)
        Set(def.setting, def.defaultValue);
}

COptionValues COptionValues::Stored()
{
    COptionValues values;
    // The defaults are already in place, so a refused value is simply not set: a stored opacity of
    // 0 is below the row's least of 1 and leaves the default, while 200 is kept.
    for (const OptionRow& row : kRows)
        if (row.setting)
            if (const std::optional<int> stored = ReadStoredSetting(*row.setting);
                stored && *stored >= row.least && *stored <= row.most)
                values.Set(*row.setting, *stored);
    return values;
}

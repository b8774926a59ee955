#pragma once
#include "settings/Setting.h"

#include <optional>

// Where the window stays among the others.
enum class Layer { Normal = 0, OnTop = 1, Below = 2 };

// The options of the extended menu as the program uses them. A stored
// value the option does not know (another program's, a hand edit) reads
// as the option's default, as if nothing were stored.
struct Options {
    Layer layer = Layer::Normal;
    bool hour24 = false;
    bool lockPlace = false;
    int opacity = DefOf(Setting::Opacity).defaultValue; // the window's alpha, of 255

    static Options Stored();
    static Options FromStored(std::optional<int> layer, std::optional<int> hour24, std::optional<int> lockPlace,
                              std::optional<int> opacity = std::nullopt);
    // One stored switch (Hour24, LockPlace): on only when 1.
    static bool SwitchOn(std::optional<int> stored) { return stored == 1; }
};

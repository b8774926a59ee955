#pragma once
#include "settings/Options.h"
#include "settings/Setting.h"

#include <array>
#include <optional>
#include <span>

class CWindowCore;

// How an option's item shows: a switch with its check mark; a choice, a
// run of items of which the one in force is checked; an action, no mark.
enum class OptionMark { None, Switch, Choice };

struct OptionChoice {
    int command;
    int value; // as stored
    const char* text;
    // Offered only where the window system keeps a window above or below
    // the others.
    bool needsLayers = false;
};

// One item of the extended menu, in the menu's order: the one place an
// option is declared. Both programs make their menus (pop-ups included),
// their check marks and their command handling from these rows, and read
// the stored options by their rules.
struct OptionRow {
    // A switch's or an action's command, or the pop-up's that holds a
    // choice's items; 0: a separator, or a choice whose items stand in the
    // menu itself.
    int command;
    const char* text; // the item's, or the pop-up's
    OptionMark mark;
    // Where its value is stored; none: an action, or an entry the platform
    // keeps (start at sign-in).
    std::optional<Setting> setting = std::nullopt;
    std::span<const OptionChoice> choices = {};
    // What a stored value may be; any other reads as the default.
    int least = 0;
    int most = 1;
    // What the window does with a new value; none: nothing (the face reads
    // it as it draws).
    void (*window)(CWindowCore& window, int value) = nullptr;
};

std::span<const OptionRow> OptionRows();
// The row command `command` belongs to, and the choice it is, if one.
const OptionRow* RowOf(int command, const OptionChoice** choice = nullptr);

// The stored options' values in force.
class COptionValues {
public:
    COptionValues();
    // As stored: a value outside its row's range, or none, reads as the
    // option's default.
    static COptionValues Stored();

    int Of(Setting setting) const { return m_values[static_cast<std::size_t>(setting)]; }
    // A switch: on only when 1.
    bool On(Setting setting) const { return Of(setting) == 1; }
    void Set(Setting setting, int value) { m_values[static_cast<std::size_t>(setting)] = value; }

private:
    std::array<int, kSettings.size()> m_values;
};

#pragma once
#include "app/CommandIds.h"
#include "settings/Settings.h"

#include <map>
#include <vector>

// Stored options and what the extended menu's items must show for them, for
// both programs' menu tests: nothing stored (the defaults), and every
// option stored away from its default.
struct StoredOptionMarks {
    std::vector<SettingValue> values;
    std::map<int, bool> checked; // by command: every switch and choice
};

inline const StoredOptionMarks kStoredOptionMarks[] = {
    {{},
     {{ID_OPTION_ON_TOP, false},
      {ID_OPTION_LAYER_NORMAL, true},
      {ID_OPTION_BELOW, false},
      {ID_OPTION_HOUR24, false},
      {ID_OPTION_LOCK_PLACE, false},
      {ID_OPTION_OPACITY_100, false},
      {ID_OPTION_OPACITY_88, false},
      {ID_OPTION_OPACITY_75, true},
      {ID_OPTION_OPACITY_50, false},
      {ID_OPTION_OPACITY_25, false},
      {ID_OPTION_START_AT_SIGN_IN, false}}},
    {{{Setting::Layer, 2}, {Setting::Hour24, 1}, {Setting::LockPlace, 1}, {Setting::Opacity, 128}},
     {{ID_OPTION_ON_TOP, false},
      {ID_OPTION_LAYER_NORMAL, false},
      {ID_OPTION_BELOW, true},
      {ID_OPTION_HOUR24, true},
      {ID_OPTION_LOCK_PLACE, true},
      {ID_OPTION_OPACITY_100, false},
      {ID_OPTION_OPACITY_88, false},
      {ID_OPTION_OPACITY_75, false},
      {ID_OPTION_OPACITY_50, true},
      {ID_OPTION_OPACITY_25, false},
      {ID_OPTION_START_AT_SIGN_IN, true}}},
};

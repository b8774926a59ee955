#pragma once

#include "settings/Settings.h"

#include <functional>
#include <string>
#include <vector>

// Saves made while the clock runs go to a thread of their own: a save may
// wait seconds for the lock another running copy holds, and the window
// must go on meanwhile. They are made one after another, in the order
// asked for, and each reports a failure as SaveSettings does.
using SaveDone = std::function<void(bool saved, const std::string& reason)>;
// `done`, where given, runs on the saving thread once the save is over.
void SaveSettingsLater(std::vector<SettingValue> values, SaveDone done = {}, Telling telling = Telling::Itself);
// Returns once every save asked for is made: before the program ends, and
// before the store is pointed elsewhere. False when the last of them failed.
bool FinishSaves();

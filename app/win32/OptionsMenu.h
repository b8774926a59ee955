#pragma once
#include <windows.h>

class CAppCommands;

// Inserts the extended menu's options (OptionRows) at the top of `menu`,
// then a separator, so that the File pop-up's items (Exit last) follow:
// each item checked where its option is on and greyed where it cannot work
// here, a choice's items with the round mark of one choice (in a pop-up of
// its own where the row names one, destroyed with `menu`).
void InsertOptions(HMENU menu, const CAppCommands& commands);

#pragma once

class CAppCommands;
class QMenu;

// Adds the extended menu's options (OptionRows) to `menu`: a switch's item
// checkable, a choice's items one exclusive group (in a pop-up of its own
// where the row names one). Each time the menu opens, its items show the
// options as they are then (they may have changed elsewhere) and whether
// they can work here; choosing one runs its command.
void AddOptions(QMenu* menu, CAppCommands& commands);

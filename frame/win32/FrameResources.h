#pragma once
// The main window's resources: its title string, menu (the File pop-up),
// accelerators and icon.
// Plain macros, for the resource compiler too.
#define IDR_MAINFRAME 128

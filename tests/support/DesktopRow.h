#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// One X11 desktop of a table the whole-program tests run on, for the Linux
// program and the Windows one (under Wine) alike.
struct DesktopRow {
    const char* name;
    // The display's scale as the program is told it: Qt's scale factor for
    // the Linux program, the display's DPI (96 per 1) for the Windows one.
    // 0: unset, 1.
    double scale = 0;
    int xftDpi = 0; // Xft.dpi in the X resources; 0: unset
    bool windowManager = true;
    const char* wm = "openbox";
    bool taskbarButton = false; // NoToolWindow=1: an ordinary window
    bool pastTheEdges = true;   // the window manager opens a window partly off the screen
};

// Listed by name (in CTest's list too), not as the object's bytes.
void PrintTo(const DesktopRow& row, std::ostream* out);
std::string RowName(const ::testing::TestParamInfo<DesktopRow>& info);

#pragma once

#include "platform/linux/LocalClock.h"
#include "view/Camera.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// What the command line asks for. Pure: no Qt, no files looked at.
struct CommandLine {
    enum class Action { Run, Snapshot, Help, Version, Error };
    Action action = Action::Run;
    std::string error;              // for Action::Error, one line
    std::string document;           // a file named to open (accepted and ignored)
    std::optional<SYSTEMTIME> time; // a frozen clock
    std::string snapshotFile;
    int width = 600;
    int height = 300;
    Camera camera;
    bool date = false; // the snapshot shows the date
    // Qt's own options (-platform, -display, -style, ...) are left to Qt;
    // the platform and the X display asked for are kept here for the
    // choice of display.
    std::string platform;
    std::string display;
};

// `args` without the program name.
CommandLine ParseCommandLine(std::span<const std::string_view> args);

// Where the window goes. Without a choice of the user's (`requested`: the
// -platform option, else QT_QPA_PLATFORM), an X server is preferred where
// one answers (Xwayland in a Wayland session: the clock's place, its
// translucency and its taskbar switch need it), else a Wayland display;
// but a compositor that shows X windows opaque and square and places them
// itself (`xPoor`: sway, weston) gets the clock natively where it answers, which
// draws its own translucency. A platform chosen by the user must have its
// display.
struct DisplayChoice {
    std::string platform; // to set as QT_QPA_PLATFORM; empty: leave it as it is
    bool found = true;    // false: no display for the window
};
DisplayChoice ChooseDisplay(std::string_view requested, bool xReachable, bool waylandReachable, bool xPoor);

// Whether a Qt platform (as Qt names it) shows its windows to someone at
// the machine: a message box shown elsewhere (on a virtual screen, or to a
// VNC viewer on the network) would wait for an answer that never comes.
bool PlatformShowsWindowsToAUser(std::string_view qtPlatform);

extern const char* const kUsage;
inline constexpr int kMaxSnapshotSide = 8192;

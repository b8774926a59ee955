#pragma once

#include <functional>
#include <string>
#include <string_view>

// The display server going away under the running clock (a session that
// ends without a session manager, a compositor that crashed, an X server
// killed): Qt warns and ends the process from the middle of its event
// handling, the X11 platform on the user-interface thread, the Wayland one
// on its own event thread. Watched, the clock ends instead: `lastWords`
// runs (it stores what the user chose), then one line of the program's own
// names the display, and the exit code is 1.
class CDisplayLoss {
public:
    static void Watch(std::string display, std::function<void()> lastWords);
    // Whether a message of Qt's says that its connection to the display
    // broke.
    static bool Says(std::string_view message);
};

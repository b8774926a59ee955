#pragma once

#include <functional>
#include <string>
#include <string_view>

// The display server going away under the clock (a session that ends
// without a session manager, a compositor that crashed, an X server
// killed), at any moment from the start on: Qt warns and ends the process
// from the middle of its event handling, the X11 platform on the
// user-interface thread, the Wayland one on its own event thread, and
// Mesa's GLX set-up may crash on the connection the server closed. The
// clock ends instead: what the user chose is stored (once there is a
// window), then one line of the program's own names the display, and the
// exit code is 1.
class CDisplayLoss {
public:
    // The display the line names, and the socket of a connection of the
    // program's own to its X server (-1: none), which sends nothing. From
    // now on the X server's going away ends the program so wherever the
    // toolkit or the driver meets it: in Xlib, or in a crash on a reply
    // that never came (Mesa's GLX set-up, Qt's screens).
    static void Name(std::string display, int serverSocket);
    // Once the window is up: Qt's word that its connection broke ends the
    // program so too, `lastWords` first (it stores what the user chose).
    static void Watch(std::function<void()> lastWords);
    // Whether a message of Qt's says that its connection to the display
    // broke.
    static bool Says(std::string_view message);
    // Whether the X server has gone away.
    static bool Gone();
    // Ends the program so, now.
    [[noreturn]] static void End();
};

#pragma once

#include <string>

// A Wayland display as it answers (or not): the socket WAYLAND_DISPLAY names
// (else "wayland-0"), in $XDG_RUNTIME_DIR unless the name is a path.
struct WaylandDisplay {
    bool reachable = false;
    std::string reason;     // why not, in a few words
    std::string compositor; // the program behind the socket ("weston", "sway"), where it can be told
};
WaylandDisplay ReachWaylandDisplay();

// Whether the session's compositor shows X windows worse than its own
// (opaque, square, placed by itself wherever they ask to be, not to be
// dragged): sway (SWAYSOCK is set for its programs, or XDG_CURRENT_DESKTOP
// names it) and weston.
bool XwaylandShowsPoorly(const std::string& compositor);

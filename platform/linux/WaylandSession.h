#pragma once

#include <string>

// Whether a Wayland display answers: the socket WAYLAND_DISPLAY names (else
// "wayland-0"), in $XDG_RUNTIME_DIR unless the name is a path. On failure
// *reason says why, in a few words.
bool CanReachWaylandDisplay(std::string* reason);

// Whether the session's compositor is sway (SWAYSOCK is set for its
// programs, or XDG_CURRENT_DESKTOP names it): it shows X windows opaque and
// square, and centres them wherever they ask to be.
bool SessionIsSway();

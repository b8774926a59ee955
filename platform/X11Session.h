#pragma once

#include <string>

struct xcb_connection_t;

// Whether an X display can be reached (DISPLAY set and the server
// answering). On failure *reason says why, in a few words.
bool CanReachXDisplay(std::string* reason);

// Asks the window manager to keep a mapped top-level window off the taskbar
// and the pager (the EWMH _NET_WM_STATE request). Without a window manager
// nothing happens, which is right: there is no taskbar either.
void RequestSkipTaskbar(xcb_connection_t* connection, unsigned window);

// Hands an interactive move (or a size from the bottom-right corner) of a
// top-level window to the window manager, starting at the pointer's root
// position, as EWMH _NET_WM_MOVERESIZE. Returns false when no window
// manager offers it (a bare X server): the caller then moves by itself.
bool RequestWmMoveResize(xcb_connection_t* connection, unsigned window, int rootX, int rootY, bool sizeBottomRight);

// The window's top-left corner on the root window, as the X server knows it.
bool WindowRootPosition(xcb_connection_t* connection, unsigned window, int* x, int* y);

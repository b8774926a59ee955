#pragma once

#include <memory>
#include <string>

struct xcb_connection_t;

struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const;
};
using XcbConnection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

// A connection to the X display `display`, else the one DISPLAY names, or
// null when none answers; *reason then says why, in a few words. Keep it
// open until the toolkit has connected: an X server started without
// -noreset resets when its last client leaves, and a connection made
// during the reset fails.
XcbConnection ReachXDisplay(const std::string& display, std::string* reason);

// The socket of `connection`, to watch for the X server's hanging up.
int ConnectionSocket(xcb_connection_t* connection);
// Whether the server has closed its end of `socket`, also with events
// still unread there. Safe in a signal handler.
bool ServerHungUp(int socket);

// Asks the window manager to keep a mapped top-level window off the taskbar
// and the pager (the EWMH _NET_WM_STATE request). Without a window manager
// nothing happens, which is right: there is no taskbar either.
void RequestSkipTaskbar(xcb_connection_t* connection, unsigned window);

// A window's screen is the one its root is of (a display may have several
// X screens, each with a window manager of its own), never the first one
// taken for it.
//
// Everything here speaks the X server's own pixels (device pixels), never
// the toolkit's scaled ones.
struct DeviceRect {
    int x, y, width, height;
    bool operator==(const DeviceRect&) const = default;
};

// Hands an interactive move (or a size from the bottom-right corner) of a
// top-level window to the window manager, as EWMH _NET_WM_MOVERESIZE,
// measured from the root position (rootX, rootY) where the drag began.
// Returns false when no window manager offers it (a bare X server), or it
// does not allow this window that action: the caller then moves by itself.
bool RequestWmMoveResize(xcb_connection_t* connection, unsigned window, int rootX, int rootY, bool sizeBottomRight);
// Ends a move or size handed over that way which the window manager could
// not see end: the button was released before it took the pointer.
void CancelWmMoveResize(xcb_connection_t* connection, unsigned window);

// Whether a pointer button is held down, whoever has the pointer.
bool PointerButtonHeld(xcb_connection_t* connection, unsigned window);

// The window's rectangle on the root window, as the X server knows it.
bool WindowGeometry(xcb_connection_t* connection, unsigned window, DeviceRect* rect);
// Moves and sizes a window (through the window manager, when there is one).
void ConfigureWindow(xcb_connection_t* connection, unsigned window, const DeviceRect& rect);

// Sets a top-level window's whole-window opacity (_NET_WM_WINDOW_OPACITY,
// `alpha` of 255): again once the window shows, for a compositor that
// ignores what was set before (mutter as GNOME's Wayland compositor).
void SetWindowOpacity(xcb_connection_t* connection, unsigned window, int alpha);

// Takes the resize increment and a base size below zero out of a window's
// WM_NORMAL_HINTS, where they are: Qt gives a window on a scaled display
// an increment of its scale and a base size of minus that, which some
// window managers apply to every resize (kwin, mutter) or overflow with
// (fluxbox). `evenIfRight` writes them also when they are right, for a
// window manager to read them again. True when it wrote them.
bool ClearResizeIncrement(xcb_connection_t* connection, unsigned window, bool evenIfRight = false);

// Tells window managers that the window can be closed, and moved and sized
// unless `fixed`, but neither maximised nor iconified, and has no
// decorations (Motif hints). Window managers that honour them offer no
// move or size of their own (Alt+drag, their window menu) for a fixed one.
void OfferWmFunctions(xcb_connection_t* connection, unsigned window, bool fixed);

// The atom of that name, made if need be.
unsigned NamedAtom(xcb_connection_t* connection, const char* name);

// Window layers as EWMH states: 0 none, 1 above the others, 2 below them.
// Whether the window manager of `window`'s screen keeps windows above or
// below on request.
bool WmSupportsLayers(xcb_connection_t* connection, unsigned window);
// Asks for a mapped window's layer.
void RequestLayer(xcb_connection_t* connection, unsigned window, int layer);
// The layer the window manager has the window in (also one chosen from its
// own menu).
int WmLayer(xcb_connection_t* connection, unsigned window);

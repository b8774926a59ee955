#pragma once

#include "frame/FrameGeometry.h"

// The main window's rectangle as the user chose it, to be stored: not what
// a window system did on its own. It starts as stored (before it was
// fitted to a screen) and follows what the window system is seen doing
// once it has placed the window as it opened (centred, tiled or fitted
// it): a move that keeps the size is the user's new place, a change of
// size that keeps the place the user's new size; both at once are a tile,
// a maximise or a snap, which the user did not choose as such, unless the
// window came back to the user's size (a tile undone by a drag) somewhere
// new. Device pixels, as the main window keeps them.
class CChosenGeometry {
public:
    // What a window manager does to a window as it maps (placing it,
    // answering the place asked for) is over this long after, or at the
    // user's first press.
    static constexpr int kPlacingMs = 500;

    explicit CChosenGeometry(const WindowRect& stored) : m_chosen(stored), m_seen(stored) {}

    // Whether the window system may still be placing the window as it
    // opens.
    bool Opening() const { return m_opening; }
    // The window system is done placing it: it is at `now`.
    void Settled(const WindowRect& now);
    // The window is at `now`; ignored while it opens.
    void Seen(const WindowRect& now);
    // The window system changed the window on its own: it is at `now`.
    void Imposed(const WindowRect& now);
    // Moved onto a screen of another scale, the window system gave it the
    // user's size at that scale: `now` is the user's, unless locked.
    void Rescaled(const WindowRect& now);
    // While locked nothing the window is seen doing is chosen: a window
    // manager that moves a locked window all the same (fluxbox's Alt+drag
    // honours no hint) changes no stored place or size.
    void Lock(bool locked) { m_locked = locked; }
    const WindowRect& Chosen() const { return m_chosen; }

private:
    WindowRect m_chosen;
    WindowRect m_seen; // where the window was last seen
    bool m_opening = true;
    bool m_locked = false;
};

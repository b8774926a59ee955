#pragma once

#include "frame/FrameGeometry.h"

// What the window system says of the window besides its rectangle:
// maximised, full-screen or iconified is a rectangle of its own making.
enum class WindowState { Normal, Maximised };
// Who changes the window: the user sizing it from its corner by the
// clock's own drag, or anyone (the user's move, the window manager,
// another program).
enum class Change { Any, UsersSize };

// The main window's rectangle as the user chose it, to be stored: not what
// a window system did on its own. It starts as stored (before it was
// fitted to a screen) and follows what the window system is seen doing
// once it has placed the window as it opened (centred, tiled or fitted
// it):
// - a move that keeps the size is the user's new place;
// - a change of size that keeps the place is the user's new size where the
//   window stands at the user's place; where it stands elsewhere (the
//   window system put it there) that size is the window system's too (a
//   maximise undone back to a tile), unless the user sized the window
//   from its corner, which makes the window as it stands the user's;
// - both at once are a tile, a maximise or a snap, which the user did not
//   choose as such, unless the window came back to the user's size (a
//   tile undone by a drag) somewhere new;
// - nothing the window is seen doing while maximised (or full-screen, or
//   iconified) is chosen.
// Where the window system tells no window its place (Wayland) only sizes
// count, and the place stays the one stored. Device pixels, as the main
// window keeps them.
class CChosenGeometry {
public:
    // What a window manager does to a window as it maps (placing it,
    // answering the place asked for) is over this long after, or at the
    // user's first press.
    static constexpr int kPlacingMs = 500;

    explicit CChosenGeometry(const WindowRect& stored, bool knowsPlace = true)
        : m_chosen(stored), m_seen(stored), m_knowsPlace(knowsPlace)
    {}

    // Whether the window system may still be placing the window as it
    // opens.
    bool Opening() const { return m_opening; }
    // The window system is done placing it: it is at `now`.
    void Settled(const WindowRect& now);
    // The window is at `now`; ignored while it opens.
    void Seen(const WindowRect& now, WindowState state = WindowState::Normal, Change change = Change::Any);
    // The window system changed the window on its own: it is at `now`.
    void Imposed(const WindowRect& now);
    // Moved onto a screen of another scale, the window system gave it the
    // user's size at that scale: `now` is the user's, unless locked.
    void Rescaled(const WindowRect& now);
    // While locked nothing the window is seen doing is chosen: a window
    // manager that moves a locked window all the same (fluxbox's Alt+drag
    // honours no hint) changes no stored place or size.
    void Lock(bool locked) { m_locked = locked; }
    bool Locked() const { return m_locked; }
    const WindowRect& Chosen() const { return m_chosen; }

private:
    // `now` as far as the window system tells it.
    WindowRect Told(const WindowRect& now) const;

    WindowRect m_chosen;
    WindowRect m_seen; // where the window was last seen
    bool m_knowsPlace;
    bool m_opening = true;
    bool m_locked = false;
};

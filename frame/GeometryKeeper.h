#pragma once

#include "frame/ChosenGeometry.h"
#include "frame/SaveSchedule.h"
#include "settings/Settings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The main window's place and size as the user chose them, and their
// store while the clock runs: one rule for every window system. The
// window system's front end tells it what the window is seen doing and
// when its timer runs; it decides what is the user's (CChosenGeometry),
// when that is stored (CSaveSchedule), and when a failure is told.
class CGeometryKeeper {
public:
    using Ms = CSaveSchedule::Ms;

    // What it asks of the front end.
    struct Port {
        // Starts a store of `values`, telling no one of a failure: Saved
        // follows once it is over, on the same thread, later or at once.
        std::function<void(std::vector<SettingValue> values)> save;
        // Tells the user that storing failed, and why.
        std::function<void(const std::string& reason)> tell;
        // Calls Due in `ms`; nullopt: not before something changes.
        std::function<void(std::optional<Ms> ms)> arm;
    };

    // `users`: the rectangle stored (before it was fitted to a screen);
    // `beside`: a copy opened beside another (CSaveSchedule); `knowsPlace`:
    // whether the window system tells the window its place.
    CGeometryKeeper(const WindowRect& users, bool beside, bool knowsPlace, Port port);

    // Whether the window system may still be placing the window as it
    // opens (CChosenGeometry).
    bool Opening() const { return m_chosen.Opening(); }
    // The window system is done placing it: it is at `now`.
    void Settled(const WindowRect& now) { m_chosen.Settled(now); }
    // The user pressed on the window, at `now`: from here on the user moves
    // and sizes it (a locked window stays put).
    void Pressed(const WindowRect& now);
    // The window is at `now`, as of `at`.
    void Seen(const WindowRect& now, WindowState state, Change change, Ms at);
    // The window system changed the window on its own: it is at `now`.
    void Imposed(const WindowRect& now) { m_chosen.Imposed(now); }
    // The window system gave it the user's size on a screen of another
    // scale: it is at `now`, as of `at`.
    void Rescaled(const WindowRect& now, Ms at);
    void Lock(bool locked) { m_chosen.Lock(locked); }
    bool Locked() const { return m_chosen.Locked(); }
    // While the window follows the pointer by the clock's own drag, nothing
    // is stored: once it is let go.
    void Hold(bool holding, Ms at);
    // The time Port::arm asked for has come.
    void Due(Ms at);
    // The store begun last is over.
    void Saved(bool saved, const std::string& reason, Ms at);

    const WindowRect& Chosen() const { return m_chosen.Chosen(); }
    // What stores the chosen rectangle (its size only where the window
    // system keeps the place to itself), for the stores at the end and at
    // a checkpoint, which tell their own failure; none for a copy that
    // stores nothing. Only reads: also from the thread that found the
    // display gone.
    std::vector<SettingValue> Values() const;

private:
    void Arm(Ms at);

    Port m_port;
    bool m_knowsPlace;
    CChosenGeometry m_chosen;
    CSaveSchedule m_saves;
    bool m_holding = false;
};

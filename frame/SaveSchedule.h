#pragma once

#include "frame/FrameGeometry.h"

#include <cstdint>
#include <optional>

// When the rectangle the user chose is stored while the clock runs, so
// that no end of the session loses it (the display server gone, a kill, a
// power cut): once it has stayed the same a moment (the drag is over), and
// no more than once a second over a series of drags.
class CSaveSchedule {
public:
    using Ms = std::int64_t; // a steady clock's milliseconds

    // Unchanged this long, a drag is over.
    static constexpr Ms kQuiet = 300;
    static constexpr Ms kInterval = 1000;

    // `beside`: a copy that opened beside another one, whose rectangle is
    // the one stored; it keeps nothing of its own until the user moves or
    // sizes it.
    explicit CSaveSchedule(const WindowRect& stored, bool beside = false)
        : m_stored(stored), m_chosen(stored), m_beside(beside)
    {}

    // The user's rectangle is `chosen` as of `now`.
    void Chose(const WindowRect& chosen, Ms now);
    // Whether this copy stores its rectangle at all, as it is chosen and at
    // the end (on Exit, when the session ends).
    bool Stores() const { return !m_beside; }
    // How long after `now` the chosen rectangle is to be stored; nullopt
    // while it is the one stored.
    std::optional<Ms> Due(Ms now) const;
    // `rect` was stored at `now`.
    void Stored(const WindowRect& rect, Ms now);

private:
    WindowRect m_stored;
    WindowRect m_chosen;
    Ms m_changed = 0;
    std::optional<Ms> m_lastStore;
    bool m_beside;
};

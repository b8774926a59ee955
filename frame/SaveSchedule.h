#pragma once

#include "frame/FrameGeometry.h"

#include <cstdint>
#include <optional>

// When the rectangle the user chose is stored while the clock runs, so
// that no end of the session loses it (the display server gone, a kill, a
// power cut): once it has stayed the same a moment (the drag is over), and
// no more than once a second over a series of drags. A store that fails
// (a full disk, a lock another program keeps) is tried again at that
// pace until one lands; only the first failure of such a run is told.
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
    // while it is the one stored, or while a store is under way.
    std::optional<Ms> Due(Ms now) const;
    // A store of `rect` begins at `now`.
    void Storing(const WindowRect& rect, Ms now);
    // The store under way is over: `stored`, whether it landed. Whether its
    // failure is to be told: the first of a run of failures only.
    bool Stored(bool stored);

private:
    WindowRect m_stored;
    WindowRect m_chosen;
    std::optional<WindowRect> m_storing;
    Ms m_changed = 0;
    std::optional<Ms> m_lastStore;
    bool m_beside;
    bool m_failing = false; // the last store failed, and was told
};

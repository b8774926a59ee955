#pragma once

#include "frame/FrameGeometry.h"

#include <functional>
#include <optional>

// Whether a press at `at` sizes the window (rather than moving it): in the
// corner zone of `zone` pixels.
bool PressSizes(const WindowRect& window, DevicePoint at, int zone);

// Whether a press at `at` is the window's at all: inside its rounded shape
// (the window less `inset` pixels, its corners rounded by `ellipse`-pixel
// quarter ellipses), or in the corner zone, which reaches the corner.
// Where a window system hands the clock presses beside its shape too, one
// elsewhere moves and sizes nothing.
bool PressOnWindow(const WindowRect& window, DevicePoint at, int zone, int inset, int ellipse);

// What a drag of the main window asks of the window system.
struct FrameDragPort {
    // Moves or sizes the window itself.
    std::function<void(const WindowRect&)> place;
    // Hands the drag to the window manager or compositor, the pointer at
    // `at`: to size from the corner or to move; false where it will not
    // take it.
    std::function<bool(bool sizes, DevicePoint at)> handOver;
    // Takes a handed drag back: its release came here first, before the
    // window manager took the pointer.
    std::function<void()> takeBack;
};

// A drag of the main window by a press the view does not take: once the
// pointer has gone beyond the drag threshold it moves the window, or sizes
// it when the press was in the corner zone. The window system takes the
// drag over where it will; else the window follows the pointer one to one.
// The one owner of the drag's state. All in device pixels.
class CFrameDrag {
public:
    // How often a front end looks where a window stands while the window
    // manager carries its drag, where the window manager tells it nothing
    // until the drag is over (openbox).
    static constexpr int kFollowMs = 50;

    // The drag waits for the threshold, and the window first catches up
    // with the pointer, so that the window manager goes on from there (a
    // compositor, which cannot be told a place, moves the window from the
    // press's place on, or a few pixels behind the pointer).
    explicit CFrameDrag(FrameDragPort port) : m_port(std::move(port)) {}

    // `fixed`: a locked window's press, whose drag moves and sizes nothing.
    void Press(const WindowRect& window, DevicePoint press, int cornerZone, bool fixed = false);
    void Move(DevicePoint now, int threshold, const FrameLimits& limits);
    // Whether the press was a tap: released before the pointer went beyond
    // the drag threshold.
    bool Release();
    // Whether the press sizes the window (it was in the corner zone).
    bool Sizes() const { return m_sizes; }
    // Whether the pointer is the drag's: from its press to its release.
    bool Holds() const { return m_state != State::None; }
    // Whether the window is following the pointer here, by this drag (its
    // release will come here too, unlike a handed one's).
    bool MovesItself() const { return m_state == State::Manual; }
    // Whether the window manager or compositor carries it, since its
    // threshold.
    bool Handed() const { return m_state == State::Handed; }
    // Drops a drag whose release never came (the window manager took it
    // with the pointer): a press the view takes is not the drag's.
    void Forget() { m_state = State::None; }

private:
    enum class State { None, Pending, Handed, Manual, Fixed };
    FrameDragPort m_port;
    State m_state = State::None;
    bool m_fixed = false;
    bool m_sizes = false;
    DevicePoint m_press{0, 0};
    WindowRect m_start{0, 0, 0, 0};
    // Where the pointer has since asked for the window, in moves of a
    // handed drag that came here.
    std::optional<WindowRect> m_unseen;
};

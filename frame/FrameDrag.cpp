/*
 * Follows a press through to its release. Press records the start and waits as Pending; the first
 * Move beyond the threshold places the window and offers the drag to the port, which makes it
 * Handed or Manual, while a fixed press ends in Fixed. Release returns to None from whichever
 * state was reached.
 */
#include "frame/FrameDrag.h"

#include "frame/FrameHitTest.h"
#include "frame/RoundRectRegion.h"

bool PressSizes(const WindowRect& window, DevicePoint at, int zone)
{
    const ScreenRect r{window.x, window.y, window.x + window.width, window.y + window.height};
    return FrameHitTest(HitCode::Client, r, at.x, at.y, zone) == HitCode::BottomRight;
}

bool PressOnWindow(const WindowRect& window, DevicePoint at, int zone, int inset, int ellipse)
{
    return PressSizes(window, at, zone) ||
           InRoundRect(at.x, at.y, window.x + inset, window.y + inset, window.x + window.width - inset,
                       window.y + window.height - inset, ellipse, ellipse);
}

void CFrameDrag::Press(const WindowRect& window, DevicePoint press, int cornerZone, bool fixed)
{
    m_fixed = fixed;
    m_sizes = !fixed && PressSizes(window, press, cornerZone);
    m_state = State::Pending;
    m_press = press;
    m_start = window;
    m_unseen.reset();
}

void CFrameDrag::Move(DevicePoint now, int threshold, const FrameLimits& limits)
{
    if (m_state == State::Handed) {
        // The window manager has not taken the pointer yet: it never sees
        // this move.
        m_unseen = DraggedRect(m_sizes, m_start, m_press, now, limits);
        // The rectangle is only remembered, as placing the window now would compete with the
        // window manager; Release uses the latest one.
        return;
    }
    if (m_state == State::None || m_state == State::Fixed)
        return;
    if (m_state == State::Pending && !BeyondDragThreshold(m_press, now, threshold))
        return;
    if (m_fixed) {
        m_state = State::Fixed;
        return;
    }
    // Computed from the press and the starting rectangle, not from the last move, so errors do not
    // add up. In Manual this runs at each move, but handOver is asked once.
    m_port.place(DraggedRect(m_sizes, m_start, m_press, now, limits));
    if (m_state == State::Pending)
        m_state = m_port.handOver(m_sizes, now) ? State::Handed : State::Manual;
}

bool CFrameDrag::Release()
{
    // Read before the state is reset; a fixed drag beyond the threshold has left Pending and is no
    // tap.
    const bool tap = m_state == State::Pending;
    if (m_state == State::Handed) {
        // Let go before the window manager took the pointer: the drag ends
        // here, where the pointer was let go.
        m_port.takeBack();
        // Empty when no move came after the hand-over; the window then stays where Move placed it.
        if (m_unseen)
            m_port.place(*m_unseen);
    }
    m_state = State::None;
    return tap;
}

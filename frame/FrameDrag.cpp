#include "frame/FrameDrag.h"

#include "frame/FrameHitTest.h"

void CFrameDrag::Press(const WindowRect& window, DevicePoint press, int cornerZone)
{
    const ScreenRect r{window.x, window.y, window.x + window.width, window.y + window.height};
    m_sizes = FrameHitTest(HitCode::Client, r, press.x, press.y, cornerZone) == HitCode::BottomRight;
    m_state = State::Pending;
    m_press = press;
    m_start = window;
}

void CFrameDrag::Move(DevicePoint now, int threshold, const FrameLimits& limits)
{
    if (m_state == State::None || m_state == State::Handed)
        return;
    if (m_state == State::Pending && !BeyondDragThreshold(m_press, now, threshold))
        return;
    if (m_state == State::Pending && m_handOverFirst) {
        m_state = m_port.handOver(m_sizes, now) ? State::Handed : State::Manual;
        if (m_state == State::Handed)
            return;
    }
    m_port.place(DraggedRect(m_sizes, m_start, m_press, now, limits));
    if (m_state == State::Pending)
        m_state = m_port.handOver(m_sizes, now) ? State::Handed : State::Manual;
}

void CFrameDrag::Release()
{
    if (m_state == State::Handed)
        m_port.takeBack();
    m_state = State::None;
}

#include "frame/ChosenGeometry.h"

void CChosenGeometry::Settled(const WindowRect& now)
{
    m_opening = false;
    m_seen = now;
}

void CChosenGeometry::Imposed(const WindowRect& now)
{
    m_seen = now;
}

void CChosenGeometry::Rescaled(const WindowRect& now)
{
    if (!m_locked)
        m_chosen = now;
    m_seen = now;
}

void CChosenGeometry::Seen(const WindowRect& now)
{
    if (m_opening || now == m_seen)
        return;
    if (m_locked) {
        m_seen = now;
        return;
    }
    const bool moved = now.x != m_seen.x || now.y != m_seen.y;
    const bool sized = now.width != m_seen.width || now.height != m_seen.height;
    if (!sized || (moved && now.width == m_chosen.width && now.height == m_chosen.height)) {
        m_chosen.x = now.x;
        m_chosen.y = now.y;
    } else if (!moved) {
        m_chosen.width = now.width;
        m_chosen.height = now.height;
    }
    m_seen = now;
}

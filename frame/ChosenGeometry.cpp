/*
 * Sorts the rectangles reported for the window into the user's choice and mere sightings. Reports
 * pass through Told first, and m_seen is the baseline for the next comparison in Seen, which
 * ignores reports until Settled has run.
 */
#include "frame/ChosenGeometry.h"

WindowRect CChosenGeometry::Told(const WindowRect& now) const
{
    return m_knowsPlace ? now : WindowRect{m_chosen.x, m_chosen.y, now.width, now.height};
}

void CChosenGeometry::Settled(const WindowRect& now)
{
    m_opening = false;
    m_seen = Told(now);
}

void CChosenGeometry::Imposed(const WindowRect& now)
{
    m_seen = Told(now);
}

void CChosenGeometry::Rescaled(const WindowRect& now)
{
    if (!m_locked)
        m_chosen = Told(now);
    m_seen = Told(now);
}

void CChosenGeometry::Seen(const WindowRect& rect, WindowState state, Change change)
{
    const WindowRect now = Told(rect);
    if (m_opening || now == m_seen)
        return;
    const WindowRect was = m_seen;
    // Updated even when locked or maximised, so the next change is measured from where the window
    // really was.
    m_seen = now;
    if (m_locked || state != WindowState::Normal)
        return;
    const bool moved = now.x != was.x || now.y != was.y;
    const bool sized = now.width != was.width || now.height != was.height;
    const bool usersSize = now.width == m_chosen.width && now.height == m_chosen.height;
    const bool usersPlace = was.x == m_chosen.x && was.y == m_chosen.y;
    // With 300 x 150 chosen, a tile to 960 x 1080 at a new place stores nothing; dragged back to
    // 300 x 150 elsewhere, the window stores only that place.
    if (!sized || (moved && usersSize)) {
        m_chosen.x = now.x;
        m_chosen.y = now.y;
    } else if (!moved && change == Change::UsersSize) {
        m_chosen = now;
    } else if (!moved && usersPlace) {
        m_chosen.width = now.width;
        m_chosen.height = now.height;
    }
}

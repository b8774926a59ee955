#include "frame/SaveSchedule.h"

#include <algorithm>

void CSaveSchedule::Chose(const WindowRect& chosen, Ms now)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    m_changed = now;
    m_beside = false;
}

std::optional<CSaveSchedule::Ms> CSaveSchedule::Due(Ms now) const
{
    if (m_chosen == m_stored)
        return std::nullopt;
    Ms due = m_changed + kQuiet;
    if (m_lastStore)
        due = std::max(due, *m_lastStore + kInterval);
    return std::max<Ms>(due - now, 0);
}

void CSaveSchedule::Stored(const WindowRect& rect, Ms now)
{
    m_stored = rect;
    m_lastStore = now;
}

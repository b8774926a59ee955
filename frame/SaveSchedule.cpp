/*
 * Works out from caller-supplied times when the chosen rectangle is next written: Chose restarts
 * the quiet wait, and only a Stored(true) after Storing updates the stored one.
 */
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
    if (m_chosen == m_stored || m_storing)
        return std::nullopt;
    // Changed at 1000 and last stored at 900, due is max(1300, 1900); at 1200, 700 ms remain.
    Ms due = m_changed + kQuiet;
    if (m_lastStore)
        due = std::max(due, *m_lastStore + kInterval);
    return std::max<Ms>(due - now, 0);
}

void CSaveSchedule::Storing(const WindowRect& rect, Ms now)
{
    m_storing = rect;
    m_lastStore = now;
}

bool CSaveSchedule::Stored(bool stored)
{
    if (stored && m_storing)
        m_stored = *m_storing;
    m_storing.reset();
    const bool tell = !stored && !m_failing;
    m_failing = !stored;
    return tell;
}

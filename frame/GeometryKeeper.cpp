/*
 * Passes what the front end reports to m_chosen, which holds the user's rectangle, then to
 * m_saves, which times its store, and arms the front end's timer to match. The timer comes back
 * through Due, which starts a save once no time is left. The save's end comes back through Saved,
 * which arms again.
 */
#include "frame/GeometryKeeper.h"

#include "frame/FrameSettings.h"

CGeometryKeeper::CGeometryKeeper(const WindowRect& users, bool beside, bool knowsPlace, Port port)
    : m_port(std::move(port)), m_knowsPlace(knowsPlace), m_chosen(users, knowsPlace), m_saves(users, beside)
{}

void CGeometryKeeper::Pressed(const WindowRect& now)
{
    if (m_chosen.Opening() && !m_chosen.Locked())
        m_chosen.Settled(now);
}

void CGeometryKeeper::Seen(const WindowRect& now, WindowState state, Change change, Ms at)
{
    m_chosen.Seen(now, state, change);
    m_saves.Chose(m_chosen.Chosen(), at);
    Arm(at);
}

void CGeometryKeeper::Rescaled(const WindowRect& now, Ms at)
{
    m_chosen.Rescaled(now);
    m_saves.Chose(m_chosen.Chosen(), at);
    Arm(at);
}

void CGeometryKeeper::Hold(bool holding, Ms at)
{
    if (holding == m_holding)
        return;
    m_holding = holding;
    Arm(at);
}

void CGeometryKeeper::Due(Ms at)
{
    const std::optional<Ms> due = m_saves.Due(at);
    // Returning without arming is enough while holding: Hold(false) arms the timer again.
    if (m_holding || !due)
        return;
    if (*due > 0) {
        m_port.arm(due);
        return;
    }
    // Marked as begun before the save, since the port may call Saved at once, from inside
    // m_port.save.
    m_saves.Storing(m_chosen.Chosen(), at);
    m_port.save(Values());
}

void CGeometryKeeper::Saved(bool saved, const std::string& reason, Ms at)
{
    const bool tell = m_saves.Stored(saved);
    Arm(at);
    // Last: a front end may tell in a dialog of its own, whose wait runs
    // the timer meanwhile.
    if (tell)
        m_port.tell(reason);
}

std::vector<SettingValue> CGeometryKeeper::Values() const
{
    if (!m_saves.Stores())
        return {};
    const auto values = FrameRectValues(m_chosen.Chosen());
    // Its place is the window system's secret: the one stored stays.
    return {values.begin() + (m_knowsPlace ? 0 : 2), values.end()};
}

void CGeometryKeeper::Arm(Ms at)
{
    m_port.arm(m_holding ? std::nullopt : m_saves.Due(at));
}

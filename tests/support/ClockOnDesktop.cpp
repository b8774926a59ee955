/*
 * Finds the clock's window by whatever means each desktop offers: an X window id, sway's own
 * report, or dark pixels in a weston screenshot. Start runs first, since on the X servers Window
 * needs the id it stores. The shared waits poll the virtual Window and Stored, so they work
 * unchanged on each desktop.
 */
#include "tests/support/ClockOnDesktop.h"

#include "tests/support/DragPath.h"
#include "tests/support/Eventually.h"

void ClockOnDesktop::Drag(QPoint from, QPoint to)
{
    DragThrough(DragPath(from, to));
}

QRect ClockOnDesktop::WaitForWindow(const std::function<bool(const QRect&)>& wanted)
{
    return Eventually([this] { return Window(); }, wanted);
}

QRect ClockOnDesktop::WaitForStored(const std::function<bool(const QRect&)>& wanted)
{
    return Eventually([this] { return Stored(); }, wanted);
}

bool X11Clock::Start(const QStringList& args)
{
    m_id = m_x.StartClock(args);
    return m_id != 0;
}

namespace {

int Luminance(QRgb c)
{
    // The weights sum to 10, so the result stays within 0 to 255; pure blue gives 25, pure red 76.
    return (qRed(c) * 3 + qGreen(c) * 6 + qBlue(c)) / 10;
}

} // namespace

QRect FindClock(const QImage& shot)
{
    QRect found;
    // The top 40 rows are skipped so that dark pixels in the panel can't stretch the box.
    for (int y = 40; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (Luminance(shot.pixel(x, y)) < 50)
                found |= QRect(x, y, 1, 1);
    return found;
}

bool WestonClock::Start(const QStringList& args)
{
    m_w.StartClock(args);
    return !WaitForWindow([](const QRect& r) { return !r.isEmpty(); }).isEmpty();
}

QRect WestonClock::Window()
{
    // With the pointer (drawn in the picture) out of the way; the window is
    // its visible region and the 3-pixel margin around it.
    m_w.Host().MouseMove(1000, 10);
    m_w.Settle();
    const QRect visible = FindClock(m_w.Screenshot());
    // An empty result must stay empty: a default QRect widened by 3 each way becomes 6 by 6, and
    // Start would take it for a window.
    return visible.isEmpty() ? visible : visible.adjusted(-3, -3, 3, 3);
}

bool SwayClock::Start(const QStringList& args)
{
    m_s.StartClock(args);
    return m_s.WaitForClockWindow([](const SwayDesktop::Window& w) { return w.floating; }).found;
}

QRect SwayClock::Window()
{
    const SwayDesktop::Window w = m_s.ClockWindow();
    return w.found ? w.rect : QRect();
}

QImage SwayClock::Picture()
{
    return m_s.Screenshot();
}

bool XwaylandClock::Start(const QStringList& args)
{
    m_w.StartClock(args);
    m_id = Eventually(
        [&] {
            // Keeps the first match only; no match gives an empty string, which keeps the wait
            // going.
            return m_w.RunX("xdotool", {"search", "--onlyvisible", "--name", "^QUORVANDE$"}).section('\n', 0, 0);
        },
        [](const QString& id) { return !id.isEmpty(); });
    return !m_id.isEmpty();
}

QRect XwaylandClock::Window()
{
    // The compositor's output lies at the top-left corner of the X server
    // it runs in: the Xwayland place is the screen's.
    const QString info = m_w.RunX("xwininfo", {"-id", m_id});
    const auto field = [&](const char* name) {
        // Takes the rest of the line after the label, so "Width: 600" gives 600; a missing label
        // gives 0.
        return info.section(QString::fromLatin1(name), 1, 1).section('\n', 0, 0).trimmed().toInt();
    };
    if (!info.contains("IsViewable"))
        return {};
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:")};
}

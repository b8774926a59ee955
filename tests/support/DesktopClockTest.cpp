/*
 * Prepares a row's desktop with the clock on it, and brings screen pictures and the program's own
 * snapshots to a form in which they can be compared. Shown relies on the picture of the empty
 * desktop that SetUp keeps.
 */
#include "tests/support/DesktopClockTest.h"

void DesktopClockTest::SetUp()
{
    const DesktopRow& d = GetParam();
    x = std::make_unique<XDesktop>(
        XDesktop::Options{.windowManager = d.windowManager, .wm = d.wm, .qtScale = d.scale, .xftDpi = d.xftDpi});
    ASSERT_TRUE(x->Ok());
    if (d.taskbarButton)
        x->WriteSettings("NoToolWindow=1");
    // Must come before StartClock, or Shown would blend a snapshot over a clock already in the
    // picture.
    desktop = x->Screenshot();
    id = x->StartClock({"--time", m_time});
    ASSERT_NE(id, 0u);
}

QImage DesktopClockTest::Shown(const QImage& snapshot)
{
    return x->Composites() ? XDesktop::Blended(snapshot, desktop.copy(Rect())) : snapshot;
}

QImage DesktopClockTest::Inner(const QImage& window) const
{
    const int m = S(20);
    return window.copy(m, m, window.width() - 2 * m, window.height() - 2 * m);
}

QImage DesktopClockTest::SnapshotAtTheWindowsSize(const QStringList& more)
{
    const QRect r = Rect();
    return x->Snapshot(QStringList{"--time", m_time, "--size", QStringLiteral("%1x%2").arg(r.width()).arg(r.height())} +
                       more);
}

#pragma once

#include "tests/support/SettingsFile.h"
#include "tests/support/SwayDesktop.h"
#include "tests/support/WaylandDesktop.h"
#include "tests/support/XDesktop.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <functional>
#include <source_location>
#include <memory>
#include <vector>

// One clock on one desktop, as a test that every desktop must pass sees
// it: the same five things (start, window, input, picture, settle) on an
// X11 desktop with or without a window manager, natively on a Wayland
// compositor, in a sway session, or (tests/app) the Windows program under
// Wine. Screen pixels throughout.
class ClockOnDesktop {
public:
    virtual ~ClockOnDesktop() = default;
    ClockOnDesktop() = default;
    ClockOnDesktop(const ClockOnDesktop&) = delete;
    ClockOnDesktop& operator=(const ClockOnDesktop&) = delete;

    virtual bool Ok() const = 0;
    // Starts the clock; whether its window shows.
    virtual bool Start(const QStringList& args = {}) = 0;
    // The clock's window on the screen, as the desktop tells it or, where
    // it tells no one (a Wayland compositor), as the picture shows it;
    // empty while it shows none.
    virtual QRect Window() = 0;
    // A left press at the path's first point, moves through the others,
    // the release at the last.
    virtual void DragThrough(const std::vector<QPoint>& path) = 0;
    // A left drag in a few steps.
    void Drag(QPoint from, QPoint to);
    virtual QImage Picture() = 0;
    // Its processes have handled what they were sent (DesktopProcesses).
    virtual bool Settle(std::source_location where = std::source_location::current()) = 0;
    // What the clock has stored of its rectangle: -1 for each value not
    // stored.
    virtual QRect Stored() = 0;
    // Ends the clock with `signal`: its exit code (-1 for a kill).
    virtual int End(int signal) = 0;

    // The window once `wanted` takes it, or as it is after a while.
    QRect WaitForWindow(const std::function<bool(const QRect&)>& wanted);
    QRect WaitForStored(const std::function<bool(const QRect&)>& wanted);
};

// The Linux program on an X11 desktop.
class X11Clock final : public ClockOnDesktop {
public:
    explicit X11Clock(XDesktop::Options options) : m_x(options) {}
    XDesktop& Desktop() { return m_x; }
    bool Ok() const override { return m_x.Ok(); }
    bool Start(const QStringList& args) override;
    QRect Window() override { return m_id != 0 ? m_x.WindowRect(m_id) : QRect(); }
    void DragThrough(const std::vector<QPoint>& path) override { m_x.DragThrough(path); }
    QImage Picture() override { return m_x.Screenshot(); }
    bool Settle(std::source_location where) override { return m_x.Settle(DesktopProcesses::kSettleMs, where); }
    QRect Stored() override { return StoredRectIn(m_x.ReadSettings()); }
    int End(int signal) override { return m_x.EndClock(signal); }

private:
    XDesktop m_x;
    unsigned m_id = 0;
};

// The Linux program in a session of a Wayland compositor, its input the
// pointer of the X server the compositor runs in: what the clock on weston
// and on Xwayland share.
class WaylandSessionClock : public ClockOnDesktop {
public:
    explicit WaylandSessionClock(WaylandDesktop::Options options) : m_w(options) {}
    bool Ok() const override { return m_w.Ok(); }
    void DragThrough(const std::vector<QPoint>& path) override { m_w.Host().DragThrough(path); }
    QImage Picture() override { return m_w.Screenshot(); }
    bool Settle(std::source_location where) override { return m_w.Settle(DesktopProcesses::kSettleMs, where); }
    QRect Stored() override { return StoredRectIn(m_w.ReadSettings()); }
    int End(int signal) override { return m_w.EndClock(signal); }

protected:
    WaylandDesktop m_w;
};

// The Linux program natively on weston.
class WestonClock final : public WaylandSessionClock {
public:
    WestonClock() : WaylandSessionClock({.input = true}) {}
    bool Start(const QStringList& args) override;
    QRect Window() override;
};

// The Linux program on the Xwayland of GNOME's or KDE's compositor (mutter,
// kwin_wayland), as their default sessions run it.
class XwaylandClock final : public WaylandSessionClock {
public:
    explicit XwaylandClock(WaylandDesktop::Compositor compositor) : WaylandSessionClock({.compositor = compositor}) {}
    bool Start(const QStringList& args) override;
    QRect Window() override;

private:
    QString m_id; // the clock's X window
};

// The Linux program natively in a headless sway session, its input a
// virtual pointer.
class SwayClock final : public ClockOnDesktop {
public:
    SwayClock() : m_s({}) {}
    bool Ok() const override { return m_s.Ok(); }
    bool Start(const QStringList& args) override;
    QRect Window() override;
    void DragThrough(const std::vector<QPoint>& path) override { m_s.DragThrough(path); }
    QImage Picture() override;
    bool Settle(std::source_location where) override { return m_s.Settle(where); }
    QRect Stored() override { return StoredRectIn(m_s.ReadSettings()); }
    int End(int signal) override { return m_s.EndClock(signal); }

private:
    SwayDesktop m_s;
};

// The clock's visible region in a picture of weston's: its black margin,
// blended over the desktop, is far darker than anything of weston's below
// the panel.
QRect FindClock(const QImage& shot);

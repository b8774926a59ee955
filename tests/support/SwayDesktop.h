#pragma once

#include "tests/support/ClockProcess.h"
#include "tests/support/DesktopProcesses.h"

#include <QImage>
#include <QProcess>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// A private sway session for whole-program tests: headless, drawn in
// software, with Xwayland when asked. sway will not run as root, so where
// the test does, sway and the clock run as `nobody`, in folders of theirs
// (home, runtime folder, settings); swaymsg and grim look on as root.
class SwayDesktop {
public:
    struct Options {
        bool xwayland = false;
        // A second output, HEADLESS-2, right of the first (1600 x 1000 at
        // scale 1), at this scale; 0: none.
        double secondScale = 0;
    };
    explicit SwayDesktop(Options options);
    ~SwayDesktop();
    SwayDesktop(const SwayDesktop&) = delete;
    SwayDesktop& operator=(const SwayDesktop&) = delete;

    bool Ok() const { return m_ok; }
    void WriteSettings(const QString& userDefaultLines);
    QString ReadSettings() const { return m_clock.ReadSettings(); }

    // Starts the clock as programs in a sway session start: WAYLAND_DISPLAY
    // and SWAYSOCK set, DISPLAY too with Xwayland, no platform chosen.
    void StartClock(const QStringList& args);
    QProcess& Clock() { return m_clock.Process(); }
    int WaitClockExit(int ms = 10000) { return m_clock.WaitExit(ms); }
    // Ends the clock by `signal` and waits: its exit code, or -1.
    int EndClock(int signal, int ms = 10000) { return m_clock.EndBy(signal, ms); }

    // The clock's window as sway's tree has it.
    struct Window {
        bool found = false;
        bool floating = false;
        bool x11 = false; // an Xwayland window
        QString border;   // "none", "csd", "pixel" or "normal" (with a title bar)
        QRect rect;       // on the output, without sway's decorations
    };
    Window ClockWindow();
    // The clock's window once sway has it and `ready` accepts it, or as it
    // is after 10 s.
    Window WaitForClockWindow(const std::function<bool(const Window&)>& ready);
    // Drags with the left button from `from` to `to` (in sway's layout of
    // the first output) in a few steps, through a virtual pointer.
    bool Drag(QPoint from, QPoint to);
    // Presses at the path's first point, moves through the others and
    // lets go at the last.
    bool DragThrough(const std::vector<QPoint>& path);
    // Runs a sway command; its answer.
    QString Command(const QString& command);
    // What swaymsg answers to `args`.
    QString Message(const QStringList& args);
    // What the outputs show (grim's picture of them all).
    QImage Screenshot();
    // Waits until sway and its clients have handled all they were sent.
    bool Settle(std::source_location where = std::source_location::current()) const
    {
        return m_processes.Settle(DesktopProcesses::kSettleMs, where);
    }
    // Lets `ms` pass for a timer of the clock's, then settles.
    void WaitOut(int ms, std::source_location where = std::source_location::current()) const
    {
        m_processes.WaitOut(ms, where);
    }

private:
    QProcessEnvironment Environment() const;
    QString AsUser(QStringList* args, const QString& program) const;

    bool m_ok = false;
    QTemporaryDir m_root; // home, runtime folder and settings, all the session user's
    QString m_waylandSocket;
    QString m_swaySocket;
    QString m_xDisplay;
    std::unique_ptr<QProcess> m_sway;
    ClockProcess m_clock{m_root.path() + "/config"};
    // Headless sway draws each frame of its output.
    DesktopProcesses m_processes{{"XDG_RUNTIME_DIR=" + (m_root.path() + "/runtime").toLocal8Bit()}, {}, {"sway"}};
};

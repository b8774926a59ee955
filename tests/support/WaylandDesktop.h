#pragma once

#include "tests/support/ClockProcess.h"
#include "tests/support/DesktopProcesses.h"

#include <QImage>
#include <QRegularExpression>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class XDesktop;

// A private Wayland desktop for whole-program tests: weston, drawn in
// software, on a socket of its own, with Xwayland when asked, and a
// settings folder of its own. Headless, weston has no input devices; with
// `input` it runs as a window of a private X server instead, whose pointer
// and keys (driven with xdotool) become its input devices. The clock never
// sees that X server. GNOME's compositor (mutter, with Xwayland, as
// GNOME's default session has it) and KDE's (kwin_wayland, a copy of it
// without its file capability, which this sandbox refuses) always run that
// way, nested in such an X server.
class WaylandDesktop {
public:
    enum class Compositor { Weston, Mutter, Kwin };
    struct Options {
        Compositor compositor = Compositor::Weston;
        bool xwayland = false; // always with mutter and kwin
        bool input = false;    // the same
        QSize output{1024, 768};
    };
    explicit WaylandDesktop(Options options);
    ~WaylandDesktop();
    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;

    bool Ok() const { return m_ok; }
    // The compositor's socket, as WAYLAND_DISPLAY names it.
    QString Socket() const { return m_socket; }
    // Ends the compositor, as one that crashes does; the clock is left to
    // notice.
    void EndCompositor();
    QString XDisplay() const { return m_xDisplay; } // with Xwayland
    QString ConfigHome() const { return m_config.path(); }
    void WriteSettings(const QString& userDefaultLines) { m_clock.WriteSettings(userDefaultLines); }
    QString ReadSettings() const { return m_clock.ReadSettings(); }

    // Starts the clock as a Wayland session starts programs: WAYLAND_DISPLAY
    // set, DISPLAY only with Xwayland, no platform chosen but in `env`
    // (NAME=value).
    void StartClock(const QStringList& args, const QStringList& env = {});
    QProcess& Clock() { return m_clock.Process(); }
    int WaitClockExit(int ms = 10000) { return m_clock.WaitExit(ms); }
    // Ends the clock by `signal` and waits: its exit code, or -1.
    int EndClock(int signal, int ms = 10000) { return m_clock.EndBy(signal, ms); }

    // What the compositor shows, as weston's screenshooter takes it.
    QImage Screenshot();
    // The X server weston runs in, with `input`: for pointer and keys.
    XDesktop& Host() { return *m_host; }
    // Runs an X tool on the Xwayland display; its standard output.
    QString RunX(const QString& program, const QStringList& args);
    // Waits until the compositor, its clients and (with `input`) the X
    // server it runs in have handled all they were sent.
    bool Settle(int ms = DesktopProcesses::kSettleMs,
                std::source_location where = std::source_location::current()) const
    {
        return Processes().Settle(ms, where);
    }
    // Lets `ms` pass for a timer of the clock's, then settles.
    void WaitOut(int ms, std::source_location where = std::source_location::current()) const
    {
        Processes().WaitOut(ms, where);
    }

private:
    void StartWeston(const Options& options, QProcessEnvironment env);
    void StartNested(const Options& options, QProcessEnvironment env);
    // Waits until the compositor's socket is there and, with Xwayland, its
    // X display is known: from its log (`named`), or as kwin tells it.
    bool WaitReady(bool xwayland, const QRegularExpression& named, bool toldByKwin);
    QProcessEnvironment Environment() const;
    DesktopProcesses Processes() const;

    bool m_ok = false;
    QTemporaryDir m_runtime; // XDG_RUNTIME_DIR: the compositor's socket lives here
    QTemporaryDir m_config;
    QString m_socket;
    QString m_xDisplay;
    std::unique_ptr<XDesktop> m_host;
    std::unique_ptr<QProcess> m_compositor;
    QString m_xAuthority; // mutter's, for its Xwayland
    ClockProcess m_clock{m_config.path()};
};

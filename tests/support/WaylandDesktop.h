#pragma once

#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A private Wayland desktop for whole-program tests: weston, headless and
// drawn in software, on a socket of its own, with Xwayland when asked, and
// a settings folder of its own. Weston's headless desktop has no input
// devices: a test can look at the clock but not drive it.
class WaylandDesktop {
public:
    struct Options {
        bool xwayland = false;
        QSize output{1024, 768};
    };
    explicit WaylandDesktop(Options options);
    ~WaylandDesktop();
    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;

    bool Ok() const { return m_ok; }
    QString XDisplay() const { return m_xDisplay; } // with Xwayland
    void WriteSettings(const QString& userDefaultLines);
    QString ReadSettings() const;

    // Starts the clock as a Wayland session starts programs: WAYLAND_DISPLAY
    // set, DISPLAY only with Xwayland, no platform chosen.
    void StartClock(const QStringList& args);
    QProcess& Clock() { return *m_clock; }
    int WaitClockExit(int ms = 10000);

    // What the compositor shows, as weston's screenshooter takes it.
    QImage Screenshot();
    // Runs an X tool on the Xwayland display; its standard output.
    QString RunX(const QString& program, const QStringList& args);

private:
    QProcessEnvironment Environment() const;

    bool m_ok = false;
    QTemporaryDir m_runtime; // XDG_RUNTIME_DIR: weston's socket lives here
    QTemporaryDir m_config;
    QString m_socket;
    QString m_xDisplay;
    std::unique_ptr<QProcess> m_weston;
    std::unique_ptr<QProcess> m_clock;
};

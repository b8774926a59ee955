#pragma once

#include "tests/support/ClockProcess.h"
#include "tests/support/DesktopProcesses.h"
#include "tests/support/QtPrinting.h"

#include <QDateTime>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct xcb_connection_t;

// A private X desktop for whole-program tests: Xvfb on a free display, with
// a window manager (openbox or fluxbox; xfwm4, kwin_x11 or mutter, which
// composite) and a compositor when asked, and a settings folder of its own. Drives the program as a user would, through
// xdotool, and looks at it through xprop, xwininfo and screenshots.
class XDesktop {
public:
    struct Options {
        bool windowManager = true;
        const char* wm = "openbox"; // "fluxbox"; or "xfwm4", "kwin_x11", "mutter", which composite
        bool compositor = false;
        double qtScale = 0;       // QT_SCALE_FACTOR for the clock; 0: unset
        int xftDpi = 0;           // Xft.dpi in the X resources; 0: unset
        QSize screen{1600, 1000}; // device pixels
        // The screen split into this many monitors side by side (RandR
        // monitors of one X screen, the first holding its output).
        int monitors = 1;
        // The desktop on the second X screen of a server with two (the
        // first one as large), as DISPLAY=:N.1 names it.
        bool secondScreen = false;
        bool glx = true;          // the server's OpenGL extension
        // Programs that run here and wake on a timer of their own with
        // nothing to do (DesktopProcesses).
        QList<QByteArray> ownTimers = {};
    };
    explicit XDesktop(Options options);
    XDesktop() : XDesktop(Options{}) {}
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool Ok() const { return !m_display.isEmpty(); }
    // Whether windows are blended (a compositor, or a window manager that
    // composites).
    bool Composites() const;
    // The display's scale factor, as the clock sees it.
    double Scale() const;
    // `pixels` at scale 1 as device pixels on this desktop.
    int Scaled(int pixels) const;
    QString Display() const { return m_display; }
    // Ends the X server, as the end of a session without a session manager
    // does; the window manager and the clock are left to notice.
    void EndXServer();
    QString ConfigHome() const { return m_config.path(); }
    // The session's runtime folder (XDG_RUNTIME_DIR), private to the desktop.
    QString RuntimeFolder() const { return m_runtime.path(); }
    QString SettingsFile() const { return m_clock.SettingsFile(); }
    void WriteSettings(const QString& userDefaultLines) { m_clock.WriteSettings(userDefaultLines); }
    QString ReadSettings() const { return m_clock.ReadSettings(); }
    // The settings once they read `expected`, or as they are after `ms`.
    QString WaitForSettings(const QString& expected, int ms = 10000) const;

    // Starts the clock; returns the id of its main window once it is mapped
    // (0 when it did not appear).
    unsigned StartClock(const QStringList& args = {}, const QStringList& env = {});
    // Starts the clock and returns at once; `program` is the clock's file
    // under another name, say.
    void LaunchClock(const QStringList& args = {}, const QStringList& env = {},
                     const QString& program = QStringLiteral(QUORVANDE_BINARY));
    // Starts another copy of the clock, as `other` (ended with it), with this
    // desktop's settings; the id of its main window once it is mapped.
    unsigned StartAnotherClock(ClockProcess& other, const QStringList& args = {});
    QProcess& Clock() { return m_clock.Process(); }
    // Waits for the clock to exit; its exit code, or -1.
    int WaitClockExit(int ms = 10000);
    // Ends the clock by `signal` and waits: its exit code, or -1.
    int EndClock(int signal, int ms = 10000) { return m_clock.EndBy(signal, ms); }

    // Runs an X tool on this display; its standard output, and its exit
    // code in `exitCode` (-1 for a signal, -2 where it had not ended after
    // 15 s).
    QString Run(const QString& program, const QStringList& args, int* exitCode = nullptr);
    QRect WindowRect(unsigned window); // outer rectangle on the root window
    // The window's rectangle once it is `expected`, or as it is after `ms`.
    QRect WaitForRect(unsigned window, const QRect& expected, int ms = 10000);
    QImage Screenshot();
    // Whether the screen shows something other than `before` within `ms`.
    bool ScreenChangesFrom(const QImage& before, int ms = 10000);
    // What the screen's `area` shows, straight from the X server.
    QImage Grab(QRect area);
    // Whether the screen's `area` comes to show what `wanted` accepts
    // within `ms` (looked at as Grab does).
    bool WaitForPicture(QRect area, const std::function<bool(const QImage&)>& wanted, int ms = 10000);
    // The program's own rendering without a display (--snapshot with these
    // options), with this desktop's settings: the picture a window of that
    // size and camera must show.
    QImage Snapshot(const QStringList& options);
    // Every different picture the screen shows in `area` during `ms`, or
    // until `enough` have shown, looked at every few milliseconds (straight
    // from the X server).
    std::vector<QImage> Pictures(QRect area, int ms, std::size_t enough = SIZE_MAX);
    // The times of day ("HH:mm:ss.zzz", in the time zone of `before`), one
    // inside each half second whose picture of the running clock a
    // screenshot taken between `before` and `after` can show: a frame takes
    // a moment to reach the screen.
    static QStringList MomentsBetween(const QDateTime& before, const QDateTime& after);
    // The top-level window so named once it shows; of the process `pid`
    // where one is given.
    unsigned FindWindow(const QString& nameRegex, int ms = 5000, qint64 pid = 0);

    // Pointer and keys, as separate xdotool steps, each handled by the
    // desktop (settled) before the next.
    void MouseMove(int x, int y);
    void MouseDown(int button);
    void MouseUp(int button);
    void KeyDown(const QString& key);
    void KeyUp(const QString& key);
    void Key(const QString& keys);
    void Drag(QPoint from, QPoint to, int steps = 6);
    // A left press at the path's first point, moves through the others,
    // the release at the last.
    void DragThrough(const std::vector<QPoint>& path);
    // Right-clicks at `at` and waits for the menu's window to show.
    // `extended`: with Shift held, for the extended menu.
    void OpenMenu(QPoint at, bool extended = false);
    // Right-clicks at `at` and picks a menu item by its mnemonic key.
    void MenuCommand(QPoint at, const QString& key, bool extended = false);
    // The pointer's picture as it shows now (XFixes), for telling one
    // cursor from another.
    QImage Cursor();
    // The window's bounding shape (the X shape extension's rectangles), in
    // its own coordinates; empty when it has none.
    QRegion Shape(unsigned window);
    // How many top-level windows are showing.
    int ViewableWindows();
    // Makes the window under the pointer see it leave and enter again, at
    // its true place: a program that follows the pointer by its moves
    // (weston in an X window) learns where it really is.
    void CrossPointer();

    static void Pause(int ms);
    // Waits until the X server, the window manager and every program on
    // this display have handled all they were sent.
    bool Settle(int ms = DesktopProcesses::kSettleMs,
                std::source_location where = std::source_location::current()) const
    {
        return m_processes.Settle(ms, where);
    }
    // Lets `ms` pass for a timer of the clock's, then settles.
    void WaitOut(int ms, std::source_location where = std::source_location::current()) const
    {
        m_processes.WaitOut(ms, where);
    }
    const DesktopProcesses& Processes() const { return m_processes; }
    // `over` at 192/255 over `below`, as a compositor shows the clock.
    static QImage Blended(const QImage& over, const QImage& below);
    // The largest difference of one colour channel between two pictures
    // (256 when their sizes differ).
    static int Difference(const QImage& a, const QImage& b);
    // Starts another X program on this desktop (an xlogo to cover the
    // clock, say), leading a process group of its own, which End ends.
    void Launch(QProcess& process, const QString& program, const QStringList& args) const;
    // Makes a helper process yet to start lead a process group of its own,
    // which End ends with it.
    static void Lead(QProcess& process);
    // Ends a helper process (with its group, where it leads one): politely,
    // then for sure.
    static void End(QProcess* process);

private:
    QProcessEnvironment Environment() const;
    // A connection of the tests' own to this display, and the root window
    // of its screen (0 where none answers).
    struct Connection {
        xcb_connection_t* c;
        unsigned root;
    };
    Connection Connect() const;
    // The id of the clock's main window once it is mapped (0 when it did
    // not appear): with `itsOwn`, of that process only.
    unsigned MainWindow(ClockProcess& clock, bool itsOwn);

    Options m_options;
    QString m_display;
    DesktopProcesses m_processes;
    QTemporaryDir m_config;
    QTemporaryDir m_runtime; // made with mode 0700, as a session's is
    QTemporaryDir m_wmHome;
    std::unique_ptr<QProcess> m_xvfb;
    std::unique_ptr<QProcess> m_wm;
    std::unique_ptr<QProcess> m_compositor;
    ClockProcess m_clock{m_config.path()};
};

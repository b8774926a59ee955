/*
 * Builds a private X11 desktop on Xvfb for a test and drives it from outside, as a user would. The
 * constructor starts the X server first, since all else needs its display, then the optional
 * resources, monitors, window manager and compositor. Tools such as xdotool, xprop and xwininfo
 * send input and find windows, while direct xcb connections grab pictures without starting a
 * process for each. The pointer and key calls end in Settle, so that the next step meets a desktop
 * that has handled the last one.
 */
#include "tests/support/XDesktop.h"

#include "tests/support/DragPath.h"
#include "tests/support/Eventually.h"
#include "tests/support/Pixels.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <csignal>
#include <cstdlib>

#include <xcb/xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <sys/prctl.h>
#include <unistd.h>

XDesktop::XDesktop(Options options) : m_options(options)
{
    // Xvfb picks a free display itself and tells us its number.
    int fds[2];
    // A plain pipe() leaves both ends open across exec, so Xvfb inherits the write end and can use
    // the number given with -displayfd.
    if (::pipe(fds) != 0)
        return;
    m_xvfb = std::make_unique<QProcess>();
    m_xvfb->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString screen = QStringLiteral("%1x%2x24").arg(options.screen.width()).arg(options.screen.height());
    QStringList arguments = {
        "-displayfd", QString::number(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "+extension", "Composite",
        "-noreset"};
    if (options.secondScreen)
        arguments << "-screen"
                  << "1" << screen;
    if (!options.glx)
        arguments << "-extension"
                  << "GLX";
    // The X server too ends with a test that is killed.
    m_xvfb->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // The child has its own copy of the write end once start() returns, so ours is closed next.
    // Left open, it would keep the read loop below waiting forever if Xvfb died without naming a
    // display.
    m_xvfb->start("Xvfb", arguments);
    ::close(fds[1]);
    QByteArray number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    // End of file came before any digit: Xvfb did not start or gave up. m_display stays empty and
    // none of the later steps run.
    if (number.isEmpty())
        return;
    // For the number 99 this is ":99", or ":99.1" with a second screen, which makes the second one
    // the default screen of every program given this display.
    m_display = ":" + QString::fromLatin1(number) + (options.secondScreen ? ".1" : "");
    m_processes = DesktopProcesses({"DISPLAY=" + m_display.toLatin1()}, {m_xvfb->processId()}, m_options.ownTimers);
    if (options.xftDpi != 0) {
        QProcess xrdb;
        xrdb.setProcessEnvironment(Environment());
        xrdb.start("xrdb", {"-merge"});
        xrdb.write(QStringLiteral("Xft.dpi: %1\n").arg(options.xftDpi).toLatin1());
        // xrdb reads its input to the end, so it finishes only once this channel is closed. It
        // must be done before the window manager and the clock start, as programs commonly read
        // Xft.dpi at startup.
        xrdb.closeWriteChannel();
        xrdb.waitForFinished(10000);
    }
    if (options.monitors > 1) {
        // Side by side, each at 96 dpi whatever Xft.dpi says: Qt takes its
        // scale from there.
        const int width = options.screen.width() / options.monitors, height = options.screen.height();
        // The sizes are pixels/millimetres, and 960 pixels at 96 dpi are 10 inches or 254 mm. A
        // 1920x1080 screen with two monitors gives M0 as 960/254x1080/285+0+0 and M1 the same at
        // +960. Only the first is tied to the output named "screen"; the rest have none.
        for (int i = 0; i < options.monitors; ++i)
            Run("xrandr", {"--setmonitor", QStringLiteral("M%1").arg(i),
                           QStringLiteral("%1/%2x%3/%4+%5+0")
                               .arg(width)
                               .arg(width * 254 / 960)
                               .arg(height)
                               .arg(height * 254 / 960)
                               .arg(i * width),
                           i == 0 ? "screen" : "none"});
    }
    if (options.windowManager) {
        m_wm = std::make_unique<QProcess>();
        // Before start(), because the group is set up in the child between fork and exec. Some
        // window managers below run under dbus-run-session, and End reaches them through that
        // group.
        Lead(*m_wm);
        // The window manager's own files go to a home of its own.
        QProcessEnvironment env = Environment();
        env.insert("HOME", m_wmHome.path());
        env.insert("XDG_CONFIG_HOME", m_wmHome.path() + "/.config");
        m_wm->setProcessEnvironment(env);
        // Those of desktops with a session bus wait seconds for their
        // services without one.
        const QString wm = QString::fromLatin1(options.wm);
        if (wm == "xfwm4")
            m_wm->start("dbus-run-session", {"--", "xfwm4", "--compositor=on", "--sm-client-disable"});
        else if (wm == "kwin_x11")
            m_wm->start("dbus-run-session", {"--", "kwin_x11", "--replace"});
        else if (wm == "mutter")
            m_wm->start("dbus-run-session", {"--", "mutter", "--x11", "--replace", "--sm-disable"});
        else {
            // Fluxbox's own style sets a wallpaper through fbsetbg, which
            // finds no program for it here and says so in a window, one
            // whose edges fluxbox snaps a window dragged near them to.
            if (wm == "fluxbox" && QDir().mkpath(m_wmHome.path() + "/.fluxbox")) {
                QFile overlay(m_wmHome.path() + "/.fluxbox/overlay");
                if (overlay.open(QIODevice::WriteOnly))
                    overlay.write("background: none\n");
            }
            m_wm->start(wm, wm == "openbox" ? QStringList{"--sm-disable"} : QStringList{});
        }
        // Ready once it has claimed the screen.
        Eventually(
            [&] {
                // Without a window manager xprop reports the property as missing, so the words
                // "window id" turn up only after the claim.
                return Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
            },
            [](bool claimed) { return claimed; }, 15000);
        // A desktop that draws its own background (mutter's) does so a
        // moment later: a test's backdrop is what it shows then.
        if (wm == "mutter")
            Eventually([&] { return Screenshot().pixel(options.screen.width() / 2, options.screen.height() / 2); },
                       [](QRgb centre) { return centre != qRgb(0, 0, 0); }, 15000);
    }
    if (options.compositor) {
        m_compositor = std::make_unique<QProcess>();
        m_compositor->setProcessEnvironment(Environment());
        m_compositor->start("xcompmgr", {});
        Settle(DesktopProcesses::kStartMs);
    }
}

XDesktop::~XDesktop()
{
    // Clients go before the server they are connected to: the clock, the compositor, the window
    // manager, and Xvfb last. End accepts null for those that were never started.
    m_clock.End();
    for (auto* p : {m_compositor.get(), m_wm.get(), m_xvfb.get()})
        End(p);
}

void XDesktop::EndXServer()
{
    End(m_xvfb.get());
}

// Worked out from the options, not asked of the X server. The window manager's name counts only
// when one was requested, and the three named here composite by themselves.
bool XDesktop::Composites() const
{
    const QString wm = QString::fromLatin1(m_options.wm);
    return m_options.compositor || (m_options.windowManager && (wm == "xfwm4" || wm == "kwin_x11" || wm == "mutter"));
}

// What a window with opacity 192 of 255 looks like over `below`. The weights 192 and 63 add up to
// 255, so equal colours stay as they are, and 127 rounds to the nearest: 200 over 100 is (38400 +
// 6300 + 127) / 255 = 175. `below` must be at least as large as `over`, since both are read at the
// same positions.
QImage XDesktop::Blended(const QImage& over, const QImage& below)
{
    QImage blended(over.size(), QImage::Format_RGB32);
    const auto mix = [](int a, int b) { return (a * 192 + b * 63 + 127) / 255; };
    for (int y = 0; y < over.height(); ++y) {
        for (int x = 0; x < over.width(); ++x) {
            const QRgb o = over.pixel(x, y), b = below.pixel(x, y);
            blended.setPixel(x, y, qRgb(mix(qRed(o), qRed(b)), mix(qGreen(o), qGreen(b)), mix(qBlue(o), qBlue(b))));
        }
    }
    return blended;
}

// The distance of the worst single pixel, not an average, so one wrong pixel in a large picture
// counts in full. Pictures of different sizes give 256 without a look at their pixels.
int XDesktop::Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            most = std::max(most, ColorDistance(a.pixel(x, y), b.pixel(x, y)));
        }
    return most;
}

// Call it before start(): the modifier runs in the child just before exec, and it replaces one set
// earlier. setpgid(0, 0) gives the child a group whose id is its own pid, which is what lets End
// signal the group as -pid.
void XDesktop::Lead(QProcess& process)
{
    // It ends with the test too where the test is killed (its time limit,
    // a run stopped part-way), so that it disturbs no later test.
    process.setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
}

void XDesktop::Launch(QProcess& process, const QString& program, const QStringList& args) const
{
    Lead(process);
    process.setProcessEnvironment(Environment());
    process.start(program, args);
}

void XDesktop::End(QProcess* process)
{
    // This check also protects the test itself: processId() is 0 for a process that is not
    // running, and kill() with 0 would signal the test's own group.
    if (process == nullptr || process->state() == QProcess::NotRunning)
        return;
    // The whole group, where it leads one: a compositor under a session
    // bus outlives the bus's runner, and one whose X server has gone spins.
    const auto group = static_cast<pid_t>(-process->processId());
    // A process that leads no group, such as Xvfb or xcompmgr, makes this kill fail, as no group
    // has its pid. Then terminate() reaches the process alone.
    if (::kill(group, SIGTERM) != 0)
        process->terminate();
    // Three seconds to end in good order, then force. `group` was computed before the wait because
    // processId() is 0 once the process has finished, and the last kill below still needs the
    // number.
    if (!process->waitForFinished(3000)) {
        if (::kill(group, SIGKILL) != 0)
            process->kill();
        process->waitForFinished(1000);
    }
    ::kill(group, SIGKILL); // what is left of it
}

QProcessEnvironment XDesktop::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", m_display);
    env.insert("XDG_CONFIG_HOME", m_config.path());
    env.insert("XDG_RUNTIME_DIR", m_runtime.path());
    // A test run from a real session inherits that session's variables. Left in, they could choose
    // another Qt platform, lead a program to the developer's own Wayland desktop or session
    // manager, or change the scale a test expects.
    env.remove("QT_QPA_PLATFORM");
    env.remove("WAYLAND_DISPLAY");
    env.remove("SESSION_MANAGER");
    env.remove("QT_SCALE_FACTOR");
    if (m_options.qtScale != 0)
        env.insert("QT_SCALE_FACTOR", QString::number(m_options.qtScale));
    return env;
}

double XDesktop::Scale() const
{
    // qtScale wins over xftDpi, and 0 means not set for both. An xftDpi of 144 gives 1.5, so
    // Scaled(11) is 16.5 rounded to 17; with qtScale 2 as well, the scale is 2.
    if (m_options.qtScale != 0)
        return m_options.qtScale;
    return m_options.xftDpi != 0 ? m_options.xftDpi / 96.0 : 1.0;
}

int XDesktop::Scaled(int pixels) const
{
    return qRound(pixels * Scale());
}

QString XDesktop::WaitForSettings(const QString& expected, int ms) const
{
    return Eventually([this] { return ReadSettings(); }, [&](const QString& now) { return now == expected; }, ms);
}

QString XDesktop::Run(const QString& program, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(program, args);
    // waitForFinished is false also for a program that could not be started, so that gives -2 too,
    // while -1 means it crashed. On a timeout `p` kills the program as it goes out of scope.
    const bool finished = p.waitForFinished(15000);
    // -2: still running after 15 s (and killed).
    if (exitCode != nullptr)
        *exitCode = !finished ? -2 : p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

unsigned XDesktop::FindWindow(const QString& nameRegex, int ms, qint64 pid)
{
    QElapsedTimer timer;
    timer.start();
    // The search comes before the time check, so even `ms` 0 looks once. Each round starts several
    // tools, so the last one can run past `ms`.
    do {
        QStringList search{"search", "--onlyvisible"};
        // xdotool takes a window that meets any one of its conditions unless told --all, which
        // makes both the pid and the name count.
        if (pid != 0)
            search << "--all"
                   << "--pid" << QString::number(pid);
        search << "--name" << nameRegex;
        const QStringList ids = Run("xdotool", search).split('\n', Qt::SkipEmptyParts);
        // The top-level one: managed by the window manager, or (without
        // one) a child of the root window; the view's windows are neither.
        for (const QString& id : ids) {
            if (Run("xprop", {"-id", id, "WM_STATE"}).contains("Normal") ||
                Run("xwininfo", {"-children", "-id", id})
                    .contains(QRegularExpression("Parent window id: 0x[0-9a-f]+ \\(the root window\\)")))
                return id.toUInt();
        }
        Pause(50);
    } while (timer.elapsed() < ms);
    return 0;
}

void XDesktop::LaunchClock(const QStringList& args, const QStringList& env, const QString& program)
{
    m_clock.Start(program, args, Environment(), env);
}

unsigned XDesktop::StartClock(const QStringList& args, const QStringList& env)
{
    // LaunchClock returns without waiting for a window; MainWindow does the waiting, and gives 0
    // if none appears.
    LaunchClock(args, env);
    return MainWindow(m_clock, false);
}

unsigned XDesktop::StartAnotherClock(ClockProcess& other, const QStringList& args)
{
    other.Start(QStringLiteral(QUORVANDE_BINARY), args, Environment());
    return MainWindow(other, true);
}

unsigned XDesktop::MainWindow(ClockProcess& clock, bool itsOwn)
{
    if (!clock.Running())
        return 0;
    // Two clocks have windows of the same title, so for a second one only the pid tells its window
    // from the first's.
    const unsigned id = FindWindow("^QUORVANDE$", 8000, itsOwn ? clock.Process().processId() : 0);
    Settle(DesktopProcesses::kStartMs); // its first frames
    return id;
}

int XDesktop::WaitClockExit(int ms)
{
    return m_clock.WaitExit(ms);
}

QRect XDesktop::WindowRect(unsigned window)
{
    int code = 0;
    QElapsedTimer took;
    took.start();
    const QString info = Run("xwininfo", {"-id", QString::number(window)}, &code);
    if (code != 0)
        std::fprintf(stderr, "xwininfo -id %u: exit %d after %lld ms\n", window, code,
                     static_cast<long long>(took.elapsed()));
    // Takes the rest of the line after a label: "  Width: 200" gives 200. A label that is not
    // there gives 0, so a window that has gone comes out as an empty rectangle at 0,0.
    auto field = [&](const char* name) {
        const int at = info.indexOf(QLatin1String(name));
        return at < 0 ? 0 : info.mid(at + int(strlen(name))).section('\n', 0, 0).trimmed().toInt();
    };
    return {field("Absolute upper-left X:"), field("Absolute upper-left Y:"), field("Width:"), field("Height:")};
}

QRect XDesktop::WaitForRect(unsigned window, const QRect& expected, int ms)
{
    return Eventually([&] { return WindowRect(window); }, [&](const QRect& now) { return now == expected; }, ms);
}

QImage XDesktop::Screenshot()
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start("import", {"-window", "root", "png:-"});
    p.waitForFinished(15000);
    // One fixed format, so that two screenshots compare by their pixels whichever kind of PNG
    // import wrote. If import fails, the picture is null.
    return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

bool XDesktop::ScreenChangesFrom(const QImage& before, int ms)
{
    // The whole screen is compared, so `before` should come from Screenshot() on this desktop. A
    // picture of another size counts as a change at once.
    return Eventually([&] { return Screenshot() != before; }, [](bool changed) { return changed; }, ms);
}

QImage XDesktop::Snapshot(const QStringList& options)
{
    const QString file = m_config.path() + "/snapshot.png";
    // Without this, a run that wrote nothing would hand back the picture of an earlier call; now
    // it gives a null one.
    QFile::remove(file);
    QProcess p;
    QProcessEnvironment env = Environment();
    // The clock has to draw this picture with no X server to connect to.
    env.remove("DISPLAY");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUORVANDE_BINARY), QStringList{"--snapshot", file} + options);
    p.waitForFinished(30000);
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

XDesktop::Connection XDesktop::Connect() const
{
    int number = 0;
    // xcb_connect returns an object even when it fails, and that too must be released. A failure
    // is therefore passed on as root 0, and callers check the root but disconnect in either case.
    xcb_connection_t* c = xcb_connect(m_display.toLatin1().constData(), &number);
    if (xcb_connection_has_error(c) != 0)
        return {c, 0};
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Steps on to the screen named in the display: ":99.1" sets number to 1 and moves once. The
    // check of rem keeps it on the last screen if the number is too high.
    for (; number > 0 && screen.rem > 1; --number)
        xcb_screen_next(&screen);
    return {c, screen.data->root};
}

namespace {

// What `area` of the screen whose root is `root` shows, straight from the
// X server.
QImage GrabFrom(xcb_connection_t* c, xcb_window_t root, QRect area)
{
    // The area must lie inside the root window; otherwise the server answers with an error, the
    // reply is null and so is the picture.
    const auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(area.x()),
                                      static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                                      static_cast<std::uint16_t>(area.height()), ~0u);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, nullptr);
    if (reply == nullptr)
        return {};
    // The QImage only wraps the reply's memory, so copy() must come before the free below. Four
    // bytes a pixel fit the depth of 24 that Xvfb is started with.
    const QImage image =
        QImage(xcb_get_image_data(reply), area.width(), area.height(), area.width() * 4, QImage::Format_RGB32).copy();
    std::free(reply);
    return image;
}

} // namespace

QImage XDesktop::Grab(QRect area)
{
    const auto [c, root] = Connect();
    const QImage image = root != 0 ? GrabFrom(c, root, area) : QImage();
    xcb_disconnect(c);
    return image;
}

std::vector<QImage> XDesktop::Pictures(QRect area, int ms, std::size_t enough)
{
    std::vector<QImage> pictures;
    const auto [c, root] = Connect();
    QElapsedTimer timer;
    timer.start();
    while (root != 0 && timer.elapsed() < ms && pictures.size() < enough) {
        const QImage image = GrabFrom(c, root, area);
        // Only a picture that differs from the one before is kept, so the list shows changes in
        // order: A, A, B, A is stored as A, B, A. One shown for less than a round may be missed.
        if (!image.isNull() && (pictures.empty() || image != pictures.back()))
            pictures.push_back(image);
        Pause(3);
    }
    xcb_disconnect(c);
    return pictures;
}

bool XDesktop::WaitForPicture(QRect area, const std::function<bool(const QImage&)>& wanted, int ms)
{
    const auto [c, root] = Connect();
    QElapsedTimer timer;
    timer.start();
    bool seen = false;
    while (root != 0 && !seen && timer.elapsed() < ms) {
        const QImage image = GrabFrom(c, root, area);
        // A failed grab is never passed to `wanted`, which can therefore count on a picture with
        // pixels.
        seen = !image.isNull() && wanted(image);
        Pause(10);
    }
    xcb_disconnect(c);
    return seen;
}

QStringList XDesktop::MomentsBetween(const QDateTime& before, const QDateTime& after)
{
    constexpr qint64 kHalf = 500, kFrameLag = 150;
    QStringList moments;
    // One moment from the middle of each half second the span touches, away from the edges where
    // rounding could tip it. The start is moved back 150 ms for a frame drawn a little earlier:
    // 12:00:00.100 to 12:00:00.700 gives 11:59:59.750, 12:00:00.250 and 12:00:00.750.
    for (qint64 slot = (before.toMSecsSinceEpoch() - kFrameLag) / kHalf; slot <= after.toMSecsSinceEpoch() / kHalf;
         ++slot)
        moments << before.addMSecs(slot * kHalf + kHalf / 2 - before.toMSecsSinceEpoch()).toString("HH:mm:ss.zzz");
    return moments;
}

void XDesktop::CrossPointer()
{
    const auto [c, root] = Connect();
    if (root != 0) {
        xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
        if (pointer != nullptr) {
            // A tiny window mapped under the pointer and taken away again.
            const xcb_window_t window = xcb_generate_id(c);
            // Override-redirect keeps the window manager from framing or moving the window, which
            // has to stay exactly under the pointer.
            const std::uint32_t overrideRedirect = 1;
            xcb_create_window(c, XCB_COPY_FROM_PARENT, window, root, pointer->root_x, pointer->root_y, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT,
                              &overrideRedirect);
            // A request with a reply works as a round trip: once the answer is here, the server
            // has handled everything sent before it on this connection.
            const auto sync = [c = c] { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); };
            xcb_map_window(c, window);
            sync();
            // The window below must have handled the pointer leaving before the destroy makes it
            // enter again; otherwise the two could reach it together.
            Settle();
            xcb_destroy_window(c, window);
            sync();
            std::free(pointer);
        }
    }
    xcb_disconnect(c);
    Settle();
}

void XDesktop::Pause(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

void XDesktop::MouseMove(int x, int y)
{
    // On this display's screen: xdotool stays on the one the pointer is on.
    Run("xdotool",
        {"mousemove", "--screen", m_options.secondScreen ? "1" : "0", QString::number(x), QString::number(y)});
    Settle();
}

void XDesktop::MouseDown(int button)
{
    // xdotool presses wherever the pointer is, so MouseMove comes first. Buttons have X's numbers:
    // 1 is left, 3 is right.
    Run("xdotool", {"mousedown", QString::number(button)});
    Settle();
}

void XDesktop::MouseUp(int button)
{
    Run("xdotool", {"mouseup", QString::number(button)});
    Settle();
}

void XDesktop::KeyDown(const QString& key)
{
    Run("xdotool", {"keydown", key});
    Settle();
}

void XDesktop::KeyUp(const QString& key)
{
    Run("xdotool", {"keyup", key});
    Settle();
}

void XDesktop::Key(const QString& keys)
{
    Run("xdotool", {"key", keys});
    Settle();
}

int XDesktop::ViewableWindows()
{
    const auto [c, root] = Connect();
    int count = 0;
    if (root != 0) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
        if (tree != nullptr) {
            const xcb_window_t* children = xcb_query_tree_children(tree);
            for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
                xcb_get_window_attributes_reply_t* attributes =
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
                // A window can vanish between the list and this question; its reply is then null
                // and it is not counted. Only direct children of the root are looked at, which
                // includes menus and window managers' frames.
                count += attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE ? 1 : 0;
                std::free(attributes);
            }
            std::free(tree);
        }
    }
    xcb_disconnect(c);
    return count;
}

void XDesktop::OpenMenu(QPoint at, bool extended)
{
    // The menu is recognised only by there being more viewable windows than before, so the count
    // must be taken before the press.
    const int before = ViewableWindows();
    MouseMove(at.x(), at.y());
    if (extended)
        KeyDown("shift");
    // As a hand clicks: what the press makes the window manager do (focus
    // the window) is done before the release (which opens Windows' menu).
    MouseDown(3);
    MouseUp(3);
    if (extended)
        KeyUp("shift");
    Eventually([this] { return ViewableWindows(); }, [&](int now) { return now > before; });
    Settle(); // its first paint
}

void XDesktop::MenuCommand(QPoint at, const QString& key, bool extended)
{
    OpenMenu(at, extended);
    Key(key);
}

void XDesktop::Drag(QPoint from, QPoint to, int steps)
{
    DragThrough(DragPath(from, to, steps));
}

void XDesktop::DragThrough(const std::vector<QPoint>& path)
{
    // The path needs at least one point, as front() is read unchecked; with a single point this is
    // a plain click. The button stays down over the rest, and each move settles, so a dragged
    // window gets to follow every step.
    MouseMove(path.front().x(), path.front().y());
    MouseDown(1);
    for (std::size_t i = 1; i < path.size(); ++i)
        MouseMove(path[i].x(), path[i].y());
    MouseUp(1);
}

QImage XDesktop::Cursor()
{
    ::Display* display = XOpenDisplay(m_display.toLatin1().constData());
    if (display == nullptr)
        return {};
    QImage picture;
    if (XFixesCursorImage* cursor = XFixesGetCursorImage(display)) {
        picture = QImage(cursor->width, cursor->height, QImage::Format_ARGB32);
        // XFixes hands out each pixel in an unsigned long, 8 bytes on 64-bit Linux, with the
        // colour in the low 32 bits. The array therefore cannot be wrapped as an image and is
        // copied one by one.
        for (int y = 0; y < cursor->height; ++y)
            for (int x = 0; x < cursor->width; ++x)
                picture.setPixel(x, y, static_cast<QRgb>(cursor->pixels[y * cursor->width + x]));
        XFree(cursor);
    }
    XCloseDisplay(display);
    return picture;
}

QRegion XDesktop::Shape(unsigned window)
{
    ::Display* display = XOpenDisplay(m_display.toLatin1().constData());
    if (display == nullptr)
        return {};
    QRegion shape;
    int count = 0;
    int ordering = 0;
    // The rectangles are relative to the window's own origin, not the screen's, and are joined
    // into one region. A window without a shape gives its full rectangle; an empty region can also
    // mean that the display did not open.
    if (XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering)) {
        for (int i = 0; i < count; ++i)
            shape += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
        XFree(rects);
    }
    XCloseDisplay(display);
    return shape;
}

/*
 * Runs one of three compositors for a test and finds out how clients reach it. Weston runs
 * headless, or inside a private X server when input is wanted; mutter and kwin always run nested
 * in such a server. The constructor starts the server, then the compositor, and WaitReady()
 * watches for the Wayland socket and the Xwayland display. What it learns goes into m_xDisplay and
 * m_xAuthority, and Environment() passes these to the clock and tools started later.
 */
#include "tests/support/WaylandDesktop.h"

#include "tests/support/XDesktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <csignal>

#include <unistd.h>

WaylandDesktop::WaylandDesktop(Options options)
{
    // Set before the first Environment() call, which puts it into WAYLAND_DISPLAY.
    m_socket = QStringLiteral("quorvande-test-%1").arg(::getpid());
    m_compositor = std::make_unique<QProcess>();
    XDesktop::Lead(*m_compositor);
    const bool nested = options.compositor != Compositor::Weston;
    // No Xwayland display is known yet, so this copy has no DISPLAY. The host's is added for the
    // compositor alone; the clock never gets it from here.
    QProcessEnvironment env = Environment();
    if (options.input || nested) {
        m_host = std::make_unique<XDesktop>(XDesktop::Options{.windowManager = false, .screen = options.output});
        env.insert("DISPLAY", m_host->Display());
    }
    if (nested)
        StartNested(options, env);
    else
        StartWeston(options, env);
    const bool mutter = options.compositor == Compositor::Mutter;
    // Weston and mutter name their X display in their output, as in ":1"; kwin's comes from files
    // its script writes. The nested ones are started with Xwayland whatever the options say, so
    // their display is always waited for.
    m_ok = WaitReady(
        options.xwayland || nested,
        QRegularExpression(mutter ? "Using public X11 display (:[0-9]+)" : "xserver listening on display (:[0-9]+)"),
        options.compositor == Compositor::Kwin);
    // The file's name begins with a dot and ends in a part that varies, hence QDir::Hidden and the
    // wildcard. X clients need it as XAUTHORITY to be let in.
    const QStringList auth = QDir(m_runtime.path()).entryList({".mutter-Xwaylandauth.*"}, QDir::Files | QDir::Hidden);
    if (mutter && !auth.isEmpty())
        m_xAuthority = m_runtime.path() + "/" + auth.front();
    Settle(DesktopProcesses::kStartMs); // the shell's panel and background
    // Weston takes the X pointer's moves as relative ones, from wherever it
    // thinks the pointer is; tell it where it really is.
    if (m_host && m_ok)
        m_host->CrossPointer();
}

void WaylandDesktop::StartWeston(const Options& options, QProcessEnvironment env)
{
    m_compositor->setProcessEnvironment(env);
    // The x11 backend opens Weston as a window on the host and takes input from there; the
    // headless one has no input. `--debug` is what lets weston-screenshooter take pictures.
    QStringList args{"--backend=" + QString(options.input ? "x11" : "headless") + "-backend.so",
                     "--use-pixman",
                     "--socket=" + m_socket,
                     QStringLiteral("--width=%1").arg(options.output.width()),
                     QStringLiteral("--height=%1").arg(options.output.height()),
                     "--debug"};
    if (options.xwayland)
        args << "--xwayland";
    m_compositor->start("weston", args);
}

void WaylandDesktop::StartNested(const Options& options, QProcessEnvironment env)
{
    // Its files in a home of its own; it wants a session bus.
    env.insert("HOME", m_runtime.path());
    // Replaces the folder from Environment(), keeping the compositor's own settings apart from the
    // clock's in m_config.
    env.insert("XDG_CONFIG_HOME", m_runtime.path() + "/config");
    m_compositor->setProcessEnvironment(env);
    if (options.compositor == Compositor::Mutter) {
        // Mutter opens its window on the host through DISPLAY in `env`. The socket name must be
        // m_socket, since WaitReady() looks for that file.
        m_compositor->start("dbus-run-session",
                            {"--", "mutter", "--nested", "--wayland", "--wayland-display=" + m_socket});
        return;
    }
    // Named as itself: its plug-ins look for the name. The program it
    // starts tells its Xwayland display, and its own process, which kwin
    // does not end with itself (a bound in case the test is killed before
    // it can).
    const QString kwin = m_runtime.path() + "/kwin_wayland";
    const QString tell = m_runtime.path() + "/tell";
    QFile::copy("/usr/bin/kwin_wayland", kwin);
    QFile script(tell);
    if (script.open(QIODevice::WriteOnly)) {
        // HOME is m_runtime here, so the three files land where WaitReady() and EndCompositor()
        // look. `exec` keeps the shell's process id, so the number written before it is that of
        // the sleep, which lasts 15 minutes at most.
        script.write(
            "#!/bin/sh\necho \"$DISPLAY\" > \"$HOME/display\"\necho \"$XAUTHORITY\" > \"$HOME/xauth\"\n"
            "echo $$ > \"$HOME/started.pid\"\nexec sleep 900\n");
        // A program file still open for writing cannot be run, so it is closed before kwin starts
        // it.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_compositor->start("dbus-run-session", {"--", kwin, "--x11-display", m_host->Display(), "--socket", m_socket,
                                             "--xwayland", QStringLiteral("--width=%1").arg(options.output.width()),
                                             QStringLiteral("--height=%1").arg(options.output.height()), tell});
}

// Gives up after 15 s. Without Xwayland the socket alone is enough; with it, the display's name
// must be known as well.
bool WaylandDesktop::WaitReady(bool xwayland, const QRegularExpression& named, bool toldByKwin)
{
    QElapsedTimer timer;
    timer.start();
    QString log;
    while (timer.elapsed() < 15000) {
        m_compositor->waitForReadyRead(100);
        // Collected over all rounds, because a line may arrive in pieces and match only when
        // whole.
        log += QString::fromLocal8Bit(m_compositor->readAllStandardError() + m_compositor->readAllStandardOutput());
        const auto display = named.match(log);
        if (display.hasMatch())
            m_xDisplay = display.captured(1);
        QFile told(m_runtime.path() + "/display"), auth(m_runtime.path() + "/xauth");
        // The script writes the display first and the authority second, so both files must be
        // there before either is used.
        if (toldByKwin && told.open(QIODevice::ReadOnly) && auth.open(QIODevice::ReadOnly)) {
            m_xDisplay = QString::fromLocal8Bit(told.readAll()).trimmed();
            m_xAuthority = QString::fromLocal8Bit(auth.readAll()).trimmed();
        }
        if (QFileInfo::exists(m_runtime.path() + "/" + m_socket) && (!xwayland || !m_xDisplay.isEmpty()))
            return true;
    }
    return false;
}

// The runtime folder marks this desktop's processes. With a host, its processes are added, since
// input and drawing pass through it too.
DesktopProcesses WaylandDesktop::Processes() const
{
    const DesktopProcesses own({"XDG_RUNTIME_DIR=" + m_runtime.path().toLocal8Bit()}, {});
    return m_host ? own.And(m_host->Processes()) : own;
}

void WaylandDesktop::EndCompositor()
{
    XDesktop::End(m_compositor.get());
    // What kwin started outlives it.
    QFile started(m_runtime.path() + "/started.pid");
    if (started.open(QIODevice::ReadOnly)) {
        // Text that is no number reads as 0, and kill() with 0 would signal the test's own process
        // group. Weston and mutter leave no such file.
        if (const pid_t pid = started.readAll().trimmed().toInt(); pid > 0)
            ::kill(pid, SIGTERM);
    }
}

// The clock goes before its compositor. The host X server is a member and goes only after this
// body, so the compositor inside it ends first.
WaylandDesktop::~WaylandDesktop()
{
    m_clock.End();
    EndCompositor();
}

QProcessEnvironment WaylandDesktop::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_runtime.path());
    env.insert("XDG_CONFIG_HOME", m_config.path());
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("WAYLAND_DISPLAY", m_socket);
    // Removed first and set again below only when an Xwayland display is known; otherwise a clock
    // under test could open its window on the user's own X server.
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.remove("QT_SCALE_FACTOR");
    env.remove("SESSION_MANAGER");
    if (!m_xAuthority.isEmpty())
        env.insert("XAUTHORITY", m_xAuthority);
    if (!m_xDisplay.isEmpty()) {
        env.insert("DISPLAY", m_xDisplay);
        // Mesa's DRI3 path draws nothing into Xwayland without a GPU (here);
        // its older path does.
        env.insert("LIBGL_DRI3_DISABLE", "1");
    }
    return env;
}

void WaylandDesktop::StartClock(const QStringList& args, const QStringList& env)
{
    m_clock.Start(QStringLiteral(QUORVANDE_BINARY), args, Environment(), env);
}

// With a host, its screen already shows the compositor's window. Otherwise Weston's tool writes a
// PNG into its working folder under a name of its own choosing, so it gets an empty folder and the
// first PNG found is the picture.
QImage WaylandDesktop::Screenshot()
{
    if (m_host)
        return m_host->Screenshot();
    QTemporaryDir shots;
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.setWorkingDirectory(shots.path());
    p.start("weston-screenshooter", {});
    p.waitForFinished(10000);
    const QStringList files = QDir(shots.path()).entryList({"*.png"});
    // Nothing written, as when the tool could not start, gives a null image.
    if (files.isEmpty())
        return {};
    return QImage(shots.path() + "/" + files.front()).convertToFormat(QImage::Format_RGB32);
}

// Runs an X tool against the compositor's Xwayland and returns what it printed within 10 s.
// Failure is not reported apart from the output, and without Xwayland the tool gets no DISPLAY.
QString WaylandDesktop::RunX(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

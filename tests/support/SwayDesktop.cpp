/*
 * Builds a throwaway home and runtime folder, starts a headless sway in it and drives it from
 * outside: swaymsg for commands and the window tree, grim for pictures, a helper program for the
 * pointer. Environment() ties these together: until m_ok is set it names only the folders, which
 * is what sway itself needs, and afterwards also the sockets and X display its clients need. The
 * constructor therefore has to prepare folders, config and ownership first, then start sway, then
 * find its sockets. When the test runs as root, AsUser() wraps sway and the clock so that they run
 * as another user.
 */
#include "tests/support/SwayDesktop.h"

#include "tests/support/DragPath.h"
#include "tests/support/Eventually.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <csignal>

#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr const char* kAppId = "com.utorvel.quorvande";

// Gives a file or folder to `user`.
void GiveTo(const QString& folder, const passwd* user)
{
    ::chown(folder.toLocal8Bit().constData(), user->pw_uid, user->pw_gid);
}

// The first window of the clock's in sway's tree.
QJsonObject FindClock(const QJsonObject& node)
{
    // A Wayland window is known by its app_id; an Xwayland one has none in sway's tree and is
    // known by its X title. Missing keys read as empty strings, so other nodes simply fail to
    // match.
    if (node["app_id"].toString() == kAppId || node["window_properties"].toObject()["title"].toString() == "QUORVANDE")
        return node;
    // Depth first, tiled children before floating ones. An empty object means not found.
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node[children].toArray()) {
            const QJsonObject found = FindClock(child.toObject());
            if (!found.isEmpty())
                return found;
        }
    }
    return {};
}

} // namespace

// Leaves m_ok false when the config cannot be written or sway is not ready within 10 s. In the
// first case m_sway stays null, which the destructor allows for.
SwayDesktop::SwayDesktop(Options options)
{
    // Null when the test is not root; every change of owner below is then skipped.
    const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    const QString root = m_root.path();
    const QString settingsFolder = QFileInfo(m_clock.SettingsFile()).path();
    for (const QString& folder : {root + "/runtime", settingsFolder})
        QDir().mkpath(folder);
    // A runtime folder is meant to be open to its owner alone.
    QFile::setPermissions(m_root.path() + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile config(m_root.path() + "/sway.conf");
    if (!config.open(QIODevice::WriteOnly))
        return;
    // DragThrough() gives the pointer helper this same size, so the two must change together.
    config.write("output HEADLESS-1 resolution 1600x1000\n");
    // `force` starts Xwayland at once instead of at the first X client. The exec line then leaves
    // the display's name in a file in HOME, which is m_root, for the loop below to read.
    if (options.xwayland)
        config.write("xwayland force\nexec sh -c 'echo \"$DISPLAY\" > \"$HOME/display\"'\n");
    else
        config.write("xwayland disable\n");
    // Closing writes out the buffered text before sway reads the file.
    config.close();
    if (nobody != nullptr) {
        // The temporary folder starts out closed to other users. Each path is handed over by
        // itself because GiveTo() does not descend into folders.
        QFile::setPermissions(m_root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
        for (const QString& path : {root, root + "/runtime", root + "/config", settingsFolder, root + "/sway.conf"})
            GiveTo(path, nobody);
    }

    m_sway = std::make_unique<QProcess>();
    // m_ok is still false here, so sway gets no WAYLAND_DISPLAY or DISPLAY, neither its own nor
    // the surrounding desktop's.
    QProcessEnvironment env = Environment();
    env.insert("WLR_BACKENDS", "headless");
    env.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    env.insert("WLR_RENDERER", "pixman");
    m_sway->setProcessEnvironment(env);
    QStringList args{"-c", m_root.path() + "/sway.conf"};
    // sway too ends with a test that is killed (a run stopped part-way).
    m_sway->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // start() takes the arguments by reference, so it sees what AsUser() put in front of them,
    // whichever is evaluated first.
    m_sway->start(AsUser(&args, "sway"), args);
    // Ready once its sockets are there (and, with Xwayland, its display
    // is named).
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000 && !m_ok) {
        QThread::msleep(50);
        const QDir runtime(m_root.path() + "/runtime");
        // Sockets are listed only with QDir::System. The single `?` matches wayland-1 but not
        // wayland-1.lock.
        const QStringList wayland = runtime.entryList({"wayland-?"}, QDir::System);
        const QStringList ipc = runtime.entryList({"sway-ipc.*"}, QDir::System);
        QFile display(m_root.path() + "/display");
        if (options.xwayland && display.open(QIODevice::ReadOnly))
            m_xDisplay = QString::fromLocal8Bit(display.readAll()).trimmed();
        // An X display file that exists but is still empty counts as not ready, and the next round
        // reads it again.
        if (!wayland.isEmpty() && !ipc.isEmpty() && (!options.xwayland || !m_xDisplay.isEmpty())) {
            m_waylandSocket = wayland.front();
            m_swaySocket = runtime.filePath(ipc.front());
            m_ok = true;
        }
    }
    // swaymsg finds sway through SWAYSOCK, which Environment() sets only once m_ok is true. The
    // second output starts at x = 1600, where the first ends; at scale 2 it covers 800 x 500 of
    // the layout.
    if (m_ok && options.secondScale != 0) {
        Command("create_output");
        Command("output HEADLESS-1 position 0 0");
        Command(
            QStringLiteral("output HEADLESS-2 resolution 1600x1000 position 1600 0 scale %1").arg(options.secondScale));
    }
}

// The clock ends first, while its compositor still runs. A sway that never became ready gets no
// exit command and is killed after the 3 s wait.
SwayDesktop::~SwayDesktop()
{
    m_clock.End();
    if (m_ok)
        Command("exit");
    if (m_sway && !m_sway->waitForFinished(3000)) {
        m_sway->kill();
        m_sway->waitForFinished(1000);
    }
}

// Changes `args` in place and returns the program to start. As root, sway with `-c file` becomes
// setpriv with `--pdeathsig=KILL --reuid=nobody --regid=nogroup --init-groups -- sway -c file`;
// each prepend goes to the front, so the options end up in reverse order.
QString SwayDesktop::AsUser(QStringList* args, const QString& program) const
{
    if (::geteuid() != 0)
        return program;
    args->prepend(program);
    args->prepend("--");
    // A parent-death signal does not outlive the change of user: setpriv
    // sets it again, so that the program ends with a test that is killed.
    for (const char* option : {"--init-groups", "--regid=nogroup", "--reuid=nobody", "--pdeathsig=KILL"})
        args->prepend(option);
    return "setpriv";
}

QProcessEnvironment SwayDesktop::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Values from the desktop the tests are run on would steer the clock to another display or
    // platform.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "SESSION_MANAGER", "XDG_CURRENT_DESKTOP"})
        env.remove(name);
    env.insert("HOME", m_root.path());
    env.insert("XDG_RUNTIME_DIR", m_root.path() + "/runtime");
    env.insert("XDG_CONFIG_HOME", m_root.path() + "/config");
    if (m_ok) {
        env.insert("WAYLAND_DISPLAY", m_waylandSocket);
        env.insert("SWAYSOCK", m_swaySocket);
        env.insert("XDG_SESSION_TYPE", "wayland");
    }
    if (!m_xDisplay.isEmpty()) {
        env.insert("DISPLAY", m_xDisplay);
        // Mesa's DRI3 path draws nothing into Xwayland without a GPU.
        env.insert("LIBGL_DRI3_DISABLE", "1");
    }
    return env;
}

void SwayDesktop::WriteSettings(const QString& userDefaultLines)
{
    m_clock.WriteSettings(userDefaultLines);
    // A file written by root would belong to root, and the clock, running as nobody, could not
    // write to it.
    if (const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr)
        GiveTo(m_clock.SettingsFile(), nobody);
}

void SwayDesktop::StartClock(const QStringList& args)
{
    QStringList all = args;
    const QString program = AsUser(&all, QStringLiteral(QUORVANDE_BINARY));
    m_clock.Start(program, all, Environment());
}

bool SwayDesktop::Drag(QPoint from, QPoint to)
{
    return DragThrough(DragPath(from, to));
}

// The path must hold at least one point. (10,10) to (50,10) is sent as "10,10", "down", "50,10",
// "up"; a single point makes a click.
bool SwayDesktop::DragThrough(const std::vector<QPoint>& path)
{
    const auto at = [](QPoint p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); };
    QStringList steps{at(path.front()), "down"};
    for (std::size_t i = 1; i < path.size(); ++i)
        steps << at(path[i]);
    steps << "up";
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(QStringLiteral(VIRTUAL_POINTER), {"1600", "1000"});
    // Each step once sway and the clock have handled the one before.
    for (const QString& step : steps) {
        p.write((step + "\n").toLatin1());
        // Each step is answered by one line; a helper silent for 10 s, or gone, fails the drag.
        while (!p.canReadLine())
            if (!p.waitForReadyRead(10000))
                return false;
        p.readLine();
        Settle();
    }
    // End of input ends the helper's loop, and it exits with 0.
    p.closeWriteChannel();
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

QString SwayDesktop::Command(const QString& command)
{
    return Message({command});
}

QString SwayDesktop::Message(const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start("swaymsg", args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives a null image when grim fails or takes longer than 10 s.
QImage SwayDesktop::Screenshot()
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start("grim", {"-t", "png", "-"});
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(1000);
    }
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

SwayDesktop::Window SwayDesktop::ClockWindow()
{
    // With no answer from swaymsg the JSON is empty, and the window counts as not found.
    const QJsonObject node = FindClock(QJsonDocument::fromJson(Message({"-r", "-t", "get_tree"}).toUtf8()).object());
    if (node.isEmpty())
        return {};
    const QJsonObject rect = node["rect"].toObject();
    return {true, node["type"].toString() == "floating_con", node["shell"].toString() == "xwayland",
            node["border"].toString(),
            QRect(rect["x"].toInt(), rect["y"].toInt(), rect["width"].toInt(), rect["height"].toInt())};
}

SwayDesktop::Window SwayDesktop::WaitForClockWindow(const std::function<bool(const Window&)>& ready)
{
    // `ready` is called only for a window that was found, so it need not check that itself.
    return Eventually([this] { return ClockWindow(); }, [&](const Window& w) { return w.found && ready(w); });
}

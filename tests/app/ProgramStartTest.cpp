// The program as it starts from a command line: the options it takes, a
// file named to it, a settings path that is no file, a display that is
// missing, lost or hangs up.
#include "platform/MessageText.h"
#include "tests/support/ResettingXServer.h"
#include "tests/support/Eventually.h"
#include "tests/support/XDesktop.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace {

TEST(Window, AFileThatCannotBeOpenedIsNamedAndNoClockAppears)
{
    XDesktop x;
    const QString fifo = x.ConfigHome() + "/a-fifo";
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    struct Row {
        QString path;
        const char* reason;
    };
    const Row rows[] = {
        {x.ConfigHome() + "/no-such-file.txt", "No such file or directory"},
        {fifo, "not a regular file"}, // opening it would wait for a writer
        {"/dev/zero", "not a regular file"},
        {x.ConfigHome(), "Is a directory"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path.toStdString());
        x.StartClock({r.path});
        const unsigned box = x.FindWindow("^QUORVANDE$", 5000);
        ASSERT_NE(box, 0u) << "no message: the program hangs";
        EXPECT_LT(x.WindowRect(box).width(), 600) << "a message box, not the clock";
        x.Key("Return");
        EXPECT_EQ(x.WaitClockExit(), 1);
        const QString err = QString::fromLocal8Bit(x.Clock().readAllStandardError());
        EXPECT_TRUE(err.contains("cannot open '" + r.path + "': " + r.reason)) << err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(x.SettingsFile()));
}

TEST(Window, ASettingsPathThatIsNotAFileNeitherHangsNorIsReplaced)
{
    // A FIFO would block a plain open at start-up and at the save.
    XDesktop x;
    QDir().mkpath(x.ConfigHome() + "/uTorvel");
    ASSERT_EQ(::mkfifo(x.SettingsFile().toLocal8Bit().constData(), 0600), 0);
    const unsigned id = x.StartClock();
    ASSERT_NE(id, 0u) << "no window: the start hangs";
    EXPECT_EQ(x.WindowRect(id), QRect(30, 30, 600, 300)) << "the defaults";
    EXPECT_EQ(x.EndClock(SIGTERM), 1) << "the save at the end hangs, or is said to have been made";
    const QString err = QString::fromLocal8Bit(x.Clock().readAllStandardError());
    EXPECT_TRUE(err.contains(x.SettingsFile()) && err.contains("not a regular file")) << err.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(x.SettingsFile().toLocal8Bit().constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "left as it is";
}

TEST(Window, AnExistingFileIsAcceptedAndIgnored)
{
    XDesktop x;
    x.WriteSettings("Shadow=0");
    EXPECT_NE(x.StartClock({x.SettingsFile()}), 0u);
}

TEST(CommandLineProgram, VersionHelpAndNoDisplay)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("XDG_RUNTIME_DIR");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUORVANDE_BINARY), {"--version"});
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), "QUORVANDE Version 1.1.0\n");
    p.start(QStringLiteral(QUORVANDE_BINARY), {"--help"});
    p.waitForFinished();
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().contains("--snapshot"));
    p.start(QStringLiteral(QUORVANDE_BINARY), {});
    p.waitForFinished();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const QByteArray err = p.readAllStandardError();
    EXPECT_TRUE(err.startsWith("quorvande: no display found")) << err.constData();
    EXPECT_TRUE(err.contains("--snapshot")) << err.constData();
    EXPECT_EQ(err.count('\n'), 1) << err.constData();
}

TEST(CommandLineProgram, StartsOnAFreshXServerAndNamesTheDisplayItLost)
{
    XDesktop x({.windowManager = false});
    ASSERT_TRUE(x.Ok());
    {
        // The clock is this X server's first client: its look for a display
        // must not be what makes the server reset under the toolkit.
        ResettingXServer server(x.Display(), ResettingXServer::Mode::Resets);
        ASSERT_TRUE(server.Ok());
        x.LaunchClock({"--time", "10:08:20"}, {"DISPLAY=" + server.Display()});
        EXPECT_NE(x.FindWindow("^QUORVANDE$", 8000), 0u) << x.Clock().readAllStandardError().constData();
        EXPECT_EQ(server.TurnedAway(), 0);
        x.Clock().terminate();
        EXPECT_EQ(x.WaitClockExit(), 0);
    }
    ResettingXServer server(x.Display(), ResettingXServer::Mode::AcceptsOnce);
    ASSERT_TRUE(server.Ok());
    x.LaunchClock({}, {"DISPLAY=" + server.Display()});
    EXPECT_EQ(x.WaitClockExit(20000), 1);
    const QString err = QString::fromUtf8(x.Clock().readAllStandardError());
    EXPECT_TRUE(err.startsWith("quorvande: cannot start on Qt's platform ")) << err.toStdString();
    EXPECT_TRUE(err.contains("could not connect to display " + server.Display())) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << "one line: " << err.toStdString();
}

// A display server that hangs up on the clock as it starts, after the
// clock found the connection open and before it wrote its first request
// (the clock is held at that write until the server has hung up), never
// ends it by a signal: the start fails with its one line and exit code 1.
TEST(CommandLineProgram, ADisplayThatHangsUpAsItStartsEndsTheStartWithOneLine)
{
    XDesktop x({.windowManager = false});
    ResettingXServer server(x.Display(), ResettingXServer::Mode::HangsUpLater);
    ASSERT_TRUE(server.Ok());
    const QString mark = x.ConfigHome() + "/held";
    // The first write is the clock's look for a display, the second the
    // toolkit's first request, on a connection the server leaves open.
    x.LaunchClock({}, {"DISPLAY=" + server.Display(), "LD_PRELOAD=" FAILING_CALLS, "FAILING_CALL=writev:2:hold",
                       "FAILING_CALL_MARK=" + mark, "ASAN_OPTIONS=verify_asan_link_order=0"});
    ASSERT_TRUE(Eventually([&] { return QFileInfo::exists(mark); }, [](bool b) { return b; }, 20000))
        << "the toolkit's first request was never held";
    server.HangUp();
    ASSERT_TRUE(QFile::remove(mark));
    EXPECT_EQ(x.WaitClockExit(20000), 1) << "ended by a signal";
    EXPECT_EQ(server.TurnedAway(), 1);
    const QString err = QString::fromUtf8(x.Clock().readAllStandardError());
    EXPECT_TRUE(err.startsWith("quorvande: cannot start on Qt's platform ")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1) << "one line: " << err.toStdString();
}

// The X server ends at some moment of the clock's start: before the clock
// reached it, while the toolkit connects, while the renderer sets up its
// OpenGL context (where Mesa crashes on the closed connection), or as the
// window shows. Whenever it is, the clock ends with one line of its own
// naming the display, and exit code 1.
TEST(CommandLineProgram, TheXServerEndingAtAnyMomentOfTheStartEndsItWithOneLine)
{
    for (int round = 1; round <= 2; ++round) {
        for (int ms = 10; ms <= 100; ms += 5) {
            SCOPED_TRACE(
                QStringLiteral("round %1, the server ended %2 ms after the start").arg(round).arg(ms).toStdString());
            XDesktop x({.windowManager = false});
            ASSERT_TRUE(x.Ok());
            x.LaunchClock({"--time", "10:08:20"});
            XDesktop::Pause(ms);
            x.EndXServer();
            // A clock that had not reached the server yet (a sanitizer build
            // on a busy machine starts slowly) finds it gone once it does.
            EXPECT_EQ(x.WaitClockExit(30000), 1) << "ended by a signal, or still running";
            const QString err = QString::fromUtf8(x.Clock().readAllStandardError());
            const QString display = Quoted(x.Display().toStdString()).c_str();
            // Once the server has ended, another test's may take its number
            // (sway's Xwayland, as another user, asks for authorization,
            // which Xlib says so itself) before the clock connects.
            EXPECT_TRUE(err.endsWith("quorvande: the display " + display + " went away\n") ||
                        err.contains("quorvande: no display found (cannot connect to display " + display))
                << err.toStdString();
            EXPECT_EQ(err.count("quorvande:"), 1) << err.toStdString();
            EXPECT_FALSE(err.contains("Qt's platform")) << err.toStdString();
        }
    }
}

TEST(CommandLineProgram, QtsOptionsAndTheDisplaysNamesFailLikeOurs)
{
    XDesktop x({.windowManager = false});
    struct Row {
        const char* what;
        QStringList args;
        QStringList env; // NAME=value, or NAME= to remove it
        QString says;
        int exitCode = 1;
    };
    const Row rows[] = {
        {"no such platform", {"-platform", "foo"}, {}, "cannot start on Qt's platform 'foo' (Qt's platforms here: '"},
        {"a framebuffer without its device",
         {"-platform", "linuxfb:fb=/nonexistent"},
         {},
         "cannot start on Qt's platform 'linuxfb:fb=/nonexistent': '"},
        {"the same asked for through the environment",
         {},
         {"QT_QPA_PLATFORM=foo\x1b]0;t"},
         "cannot start on Qt's platform 'foo\\x1B]0;t'"},
        {"an X display that is not there",
         {"-display", "bad\x1b[31m\nline"},
         {"WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR="},
         "cannot connect to display 'bad\\x1B[31m\\nline'"},
        {"a Wayland display that is not there",
         {"--"},
         {"DISPLAY=", "WAYLAND_DISPLAY=w\nx", "XDG_RUNTIME_DIR=/tmp"},
         "no Wayland display 'w\\nx'"},
        {"Wayland asked for where only X11 answers",
         {"-platform", "wayland"},
         {"WAYLAND_DISPLAY=none-here", "XDG_RUNTIME_DIR=/tmp"},
         "cannot start on Qt's platform 'wayland': no Wayland display 'none-here' (No such file or directory)"},
        {"the same asked for through the environment",
         {},
         {"QT_QPA_PLATFORM=wayland-egl", "XDG_RUNTIME_DIR="},
         "cannot start on Qt's platform 'wayland-egl': no Wayland display"},
        {"a platform without a screen anyone sees, and so without OpenGL",
         {"-platform", "minimal"},
         {},
         "ChoosePixelFormat failed"},
        {"the same, a display only Vulkan draws on", {"-platform", "vkkhrdisplay"}, {}, "ChoosePixelFormat failed"},
        {"no platform named", {"-platform", ""}, {}, "option '-platform' needs the name of one of Qt's platforms", 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", x.Display());
        env.insert("XDG_CONFIG_HOME", x.ConfigHome());
        env.remove("QT_QPA_PLATFORM");
        // The whole of standard error is the message under test: a leak
        // report at exit in a sanitizer build (Qt's display-only platforms
        // never free their input handlers) is not the program's.
        if (env.contains("LSAN_OPTIONS"))
            env.insert("LSAN_OPTIONS", env.value("LSAN_OPTIONS") + ":detect_leaks=0");
        for (const QString& e : r.env) {
            const QString name = e.section('=', 0, 0), value = e.section('=', 1);
            if (value.isEmpty())
                env.remove(name);
            else
                env.insert(name, value);
        }
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUORVANDE_BINARY), r.args);
        ASSERT_TRUE(p.waitForFinished(20000)) << "it did not end";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "an abort";
        EXPECT_EQ(p.exitCode(), r.exitCode);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.startsWith("quorvande: ")) << err.toStdString();
        EXPECT_TRUE(err.contains(r.says)) << err.toStdString();
        EXPECT_EQ(err.count('\n'), r.exitCode == 2 ? 2 : 1) << "one line: " << err.toStdString();
        EXPECT_FALSE(err.contains(QChar(0x1b))) << err.toStdString();
    }
}

} // namespace

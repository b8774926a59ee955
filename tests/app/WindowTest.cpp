// The whole program under a private X server, seen and driven as a user
// would: the main window, its place, its look, its menu and its end.
#include "tests/support/XDesktop.h"

#include <QDir>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace {

QString Prop(XDesktop& x, unsigned id, const char* name)
{
    return x.Run("xprop", {"-id", QString::number(id), name});
}

// Right-clicks the clock and picks a menu item by its mnemonic.
void MenuCommand(XDesktop& x, QPoint at, const QString& key)
{
    x.MouseMove(at.x(), at.y());
    x.Run("xdotool", {"click", "3"});
    XDesktop::Pause(400);
    x.Key(key);
}

TEST(Window, FirstStartOpensAtTheDefaultPlaceTranslucentRoundedAndOffTheTaskbar)
{
    XDesktop x({.windowManager = true, .compositor = true});
    ASSERT_TRUE(x.Ok());
    const QImage empty = x.Screenshot();
    const unsigned id = x.StartClock({"--time", "10:08:20"});
    ASSERT_NE(id, 0u);
    EXPECT_EQ(x.WindowRect(id), QRect(30, 30, 600, 300));
    EXPECT_TRUE(Prop(x, id, "_NET_WM_NAME").contains("\"QUORVANDE\""));
    EXPECT_TRUE(Prop(x, id, "_NET_WM_WINDOW_OPACITY").contains("= 3233857728")); // 0xC0C0C0C0: 192/255
    EXPECT_TRUE(Prop(x, id, "_NET_WM_STATE").contains("_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(x.Run("xwininfo", {"-shape", "-id", QString::number(id)}).contains("Window shape extents:  594x294+3+3"));

    const QImage shot = x.Screenshot();
    // Outside the rounded region the desktop shows: the 3-pixel margin and
    // the cut corner; inside, the clock blended over it at 192/255.
    for (const QPoint p : {QPoint(31, 100), QPoint(34, 34), QPoint(626, 326)})
        EXPECT_EQ(shot.pixel(p), empty.pixel(p)) << p.x() << "," << p.y();
    const QPoint inside(45, 180); // the black margin left of the board
    const QRgb below = empty.pixel(inside), seen = shot.pixel(inside);
    const int expected = qRound(qRed(below) * (255 - 192) / 255.0);
    EXPECT_NEAR(qRed(seen), expected, 2) << "black at 192/255 over the desktop";
    EXPECT_NE(seen, qRgb(0, 0, 0));
}

TEST(Window, NoToolWindowGivesATaskbarButton)
{
    XDesktop x;
    x.WriteSettings("NoToolWindow=1");
    const unsigned id = x.StartClock();
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(Prop(x, id, "_NET_WM_STATE").contains("SKIP_TASKBAR"));
    EXPECT_TRUE(Prop(x, id, "_NET_WM_WINDOW_TYPE").contains("_NET_WM_WINDOW_TYPE_NORMAL"));
    EXPECT_TRUE(x.Run("xwininfo", {"-shape", "-id", QString::number(id)}).contains("594x294+3+3"));
}

TEST(Window, ReopensWhereItWasClosed)
{
    struct Row {
        QString stored;
        QRect expected;
    };
    const Row rows[] = {
        {"WndX=200\nWndY=150\nWndWidth=500\nWndHeight=250", {200, 150, 500, 250}},
        {"WndX=-100\nWndY=40\nWndWidth=600\nWndHeight=300", {-100, 40, 600, 300}},
        {"WndX=5000\nWndY=5000\nWndWidth=640\nWndHeight=320", {30, 30, 640, 320}}, // off every screen
        {"WndX=40\nWndY=50\nWndWidth=20\nWndHeight=10", {40, 50, 200, 100}},       // below the minimum
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored.toStdString());
        XDesktop x;
        x.WriteSettings(r.stored);
        unsigned id = x.StartClock();
        ASSERT_NE(id, 0u);
        EXPECT_EQ(x.WindowRect(id), r.expected);
        // Exit from the menu, then start again: the same rectangle.
        MenuCommand(x, x.WindowRect(id).center(), "x");
        EXPECT_EQ(x.WaitClockExit(), 0);
        const QString saved = x.ReadSettings();
        EXPECT_TRUE(saved.contains(QStringLiteral("WndX=%1\n").arg(r.expected.x()))) << saved.toStdString();
        EXPECT_TRUE(saved.contains(QStringLiteral("WndWidth=%1\n").arg(r.expected.width()))) << saved.toStdString();
        id = x.StartClock();
        EXPECT_EQ(x.WindowRect(id), r.expected);
    }
}

TEST(Window, EndingTheSessionKeepsTheGeometry)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        XDesktop x;
        ASSERT_NE(x.StartClock(), 0u);
        ASSERT_FALSE(QFile::exists(x.SettingsFile()));
        ::kill(static_cast<pid_t>(x.Clock().processId()), signal);
        EXPECT_EQ(x.WaitClockExit(), 0) << signal;
        const QString saved = x.ReadSettings();
        EXPECT_EQ(saved, "[UserDefault]\nWndX=30\nWndY=30\nWndWidth=600\nWndHeight=300\n") << signal;
    }
}

TEST(Window, AboutBoxShowsTheVersionAndClosesWithEscape)
{
    XDesktop x;
    const unsigned id = x.StartClock();
    ASSERT_NE(id, 0u);
    MenuCommand(x, {300, 150}, "a");
    const unsigned about = x.FindWindow(QStringLiteral("^バージョン情報 QUORVANDE$"));
    ASSERT_NE(about, 0u);
    x.Key("Escape");
    XDesktop::Pause(300);
    EXPECT_EQ(x.Run("xdotool", {"search", "--onlyvisible", "--name", "^バージョン情報"}).trimmed(), "");
    EXPECT_EQ(x.Clock().state(), QProcess::Running);
}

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
    ::kill(static_cast<pid_t>(x.Clock().processId()), SIGTERM);
    EXPECT_EQ(x.WaitClockExit(), 0) << "the save at the end hangs";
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

} // namespace

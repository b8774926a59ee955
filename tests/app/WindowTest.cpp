// The whole program under a private X server, seen and driven as a user
// would: the main window, its place, its look, its menu and its end.
#include "face/FaceLayout.h"
#include "frame/SaveSchedule.h"
#include "tests/support/FaceSamples.h"
#include "tests/support/Pixels.h"
#include "tests/support/ResettingXServer.h"
#include "tests/support/SessionManager.h"
#include "tests/support/StaleHintsWm.h"
#include "tests/support/Eventually.h"
#include "tests/support/XDesktop.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <csignal>
#include <cstdio>

#include <sys/stat.h>

namespace {

QString Prop(XDesktop& x, unsigned id, const char* name)
{
    return x.Run("xprop", {"-id", QString::number(id), name});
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
    EXPECT_TRUE(
        x.Run("xwininfo", {"-shape", "-id", QString::number(id)}).contains("Window shape extents:  594x294+3+3"));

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

TEST(Window, ARenamedProgramStillBelongsToItsDesktopEntry)
{
    // Desktops match a window to its entry by the class of WM_CLASS.
    XDesktop x;
    const QString renamed = x.ConfigHome() + "/my-clock";
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVANDE_BINARY), renamed));
    x.LaunchClock({}, {}, renamed);
    const unsigned id = x.FindWindow("^QUORVANDE$", 8000);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(Prop(x, id, "WM_CLASS").contains("\"my-clock\", \"QUORVANDE\""))
        << Prop(x, id, "WM_CLASS").toStdString();
    QFile entry(QStringLiteral(QUORVANDE_SOURCE_DIR "/app/com.utorvel.quorvande.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nStartupWMClass=QUORVANDE\n"));
}

TEST(Window, ReopensWhereItWasClosed)
{
    struct Row {
        QString stored;
        QRect expected;
        QString kept = {}; // what the next start finds; the stored values where empty
    };
    const Row rows[] = {
        {"WndX=200\nWndY=150\nWndWidth=500\nWndHeight=250", {200, 150, 500, 250}},
        {"WndX=-100\nWndY=40\nWndWidth=600\nWndHeight=300", {-100, 40, 600, 300}},
        // Off every screen (a monitor unplugged since): shown in reach, and
        // kept for when the monitor is back.
        {"WndX=5000\nWndY=5000\nWndWidth=640\nWndHeight=320", {30, 30, 640, 320}},
        {"WndX=40\nWndY=50\nWndWidth=20\nWndHeight=10",
         {40, 50, 200, 100}, // below the minimum
         "WndX=40\nWndY=50\nWndWidth=200\nWndHeight=100"},
        // From a bigger monitor: fitted to the screen, all of it in reach;
        // the size the user chose there is kept.
        {"WndX=100\nWndY=50\nWndWidth=5000\nWndHeight=3000", {0, 0, 1600, 1000}},
        {"WndX=0\nWndY=0\nWndWidth=100000\nWndHeight=100000",
         {0, 0, 1600, 1000},
         "WndX=0\nWndY=0\nWndWidth=16384\nWndHeight=16384"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored.toStdString());
        XDesktop x;
        x.WriteSettings(r.stored);
        unsigned id = x.StartClock();
        ASSERT_NE(id, 0u);
        EXPECT_EQ(x.WindowRect(id), r.expected);
        // Exit from the menu, then start again: the same rectangle.
        x.MenuCommand(x.WindowRect(id).center(), "x");
        EXPECT_EQ(x.WaitClockExit(), 0);
        EXPECT_EQ(x.ReadSettings(), "[UserDefault]\n" + (r.kept.isEmpty() ? r.stored : r.kept) + "\n");
        id = x.StartClock();
        EXPECT_EQ(x.WindowRect(id), r.expected);
    }
}

// The X server ends under the clock, as a plain window-manager session's
// end does: the clock ends with one line of its own naming the display,
// exit code 1, and the place the user chose is stored: after a drag, and
// in the middle of one too, where the window follows the pointer by the
// clock's own doing (no window manager), and no drag is over yet.
TEST(Window, TheXServerEndingLosesNoMoveAndEndsWithOneLine)
{
    struct Row {
        const char* what;
        bool windowManager;
        bool released;
    };
    for (const Row& r : {Row{"openbox, the drag over", true, true}, Row{"no window manager, mid-drag", false, false}}) {
        SCOPED_TRACE(r.what);
        XDesktop x({.windowManager = r.windowManager});
        const unsigned id = x.StartClock({"--time", "10:08:20"});
        ASSERT_NE(id, 0u);
        const QRect moved = x.WindowRect(id).translated(120, 60);
        const QPoint grab = x.WindowRect(id).topLeft() + QPoint(170, 100);
        x.MouseMove(grab.x(), grab.y());
        x.MouseDown(1);
        for (int i = 1; i <= 6; ++i)
            x.MouseMove(grab.x() + 120 * i / 6, grab.y() + 60 * i / 6);
        if (r.released) {
            XDesktop::Pause(250);
            x.MouseUp(1);
        }
        ASSERT_EQ(Eventually([&] { return x.WindowRect(id); }, [&](const QRect& w) { return w == moved; }), moved);
        if (!r.released) {
            XDesktop::Pause(3 * CSaveSchedule::kQuiet);
            EXPECT_EQ(x.ReadSettings(), "") << "stored before the drag was over";
        }
        x.EndXServer();
        EXPECT_EQ(x.WaitClockExit(), 1);
        const QString err = QString::fromUtf8(x.Clock().readAllStandardError());
        EXPECT_TRUE(err.endsWith("quorvande: the display '" + x.Display() + "' went away\n")) << err.toStdString();
        EXPECT_EQ(err.count("quorvande:"), 1) << err.toStdString();
        EXPECT_FALSE(err.contains("X11 connection broke")) << "Qt's words" << err.toStdString();
        const QString stored = x.ReadSettings();
        EXPECT_TRUE(stored.contains(QStringLiteral("WndX=%1\nWndY=%2\n").arg(moved.x()).arg(moved.y())))
            << stored.toStdString();
    }
}

// A window manager that read the size hints as it took the window, before
// the clock's mend of them reached it, and listens only since (fluxbox, now
// and then): the clock writes the mended hints once more when the window is
// taken, so that a corner drag by an odd number of pixels sizes the window
// exactly. The order is forced: this window manager waits for the mend
// before it listens.
TEST(Window, AWindowManagerThatReadTheHintsBeforeTheirMendIsGivenThemAgain)
{
    XDesktop x({.windowManager = false, .xftDpi = 192});
    ASSERT_TRUE(x.Ok());
    StaleHintsWm wm(x.Display());
    ASSERT_TRUE(wm.Ok());
    const unsigned id = x.StartClock();
    ASSERT_NE(id, 0u);
    ASSERT_EQ(wm.IncrementAtTaking(), 2) << "Qt's increment was not what it read: the test shows nothing";
    EXPECT_EQ(Eventually([&] { return wm.Increment(); }, [](int i) { return i == 1; }, 3000), 1)
        << "never told of the mend";
    const QRect before = x.WindowRect(id);
    const QPoint corner = before.bottomRight() - QPoint(16, 16);
    x.Drag(corner, corner + QPoint(37, 21));
    const QRect odd(before.topLeft(), before.size() + QSize(37, 21));
    EXPECT_EQ(Eventually([&] { return x.WindowRect(id); }, [&](const QRect& r) { return r == odd; }, 3000), odd);
}

// KDE's kwin tiles a window dragged against a screen's edge (half or a
// quarter of the screen): that size is kwin's, and the user's stays stored.
TEST(MoreDesktops, KwinsQuickTileIsNeverStoredAsTheUsersSize)
{
    for (const int dpi : {0, 192}) {
        SCOPED_TRACE(dpi);
        XDesktop x({.wm = "kwin_x11", .xftDpi = dpi});
        ASSERT_TRUE(x.Ok());
        const unsigned id = x.StartClock();
        ASSERT_NE(id, 0u);
        const QRect before = x.WindowRect(id);
        const QPoint grab = before.topLeft() + QPoint(x.Scaled(170), x.Scaled(100));
        x.MouseMove(grab.x(), grab.y());
        x.MouseDown(1);
        for (int i = 1; i <= 6; ++i)
            x.MouseMove(grab.x() + (1599 - grab.x()) * i / 6, grab.y());
        XDesktop::Pause(500);
        x.MouseUp(1);
        const QRect tiled = Eventually([&] { return x.WindowRect(id); }, [](QRect r) { return r.width() == 800; });
        ASSERT_EQ(tiled.width(), 800) << "kwin did not tile the window";
        ::kill(static_cast<pid_t>(x.Clock().processId()), SIGTERM);
        EXPECT_EQ(x.WaitClockExit(), 0);
        const QString saved = x.ReadSettings();
        EXPECT_TRUE(
            saved.contains(QStringLiteral("WndWidth=%1\nWndHeight=%2\n").arg(before.width()).arg(before.height())))
            << saved.toStdString();
        EXPECT_FALSE(saved.contains("WndY=0\n")) << saved.toStdString();
    }
}

// A window manager that sizes the window beyond every screen (fluxbox did,
// misreading Qt's size hints at 192 dpi) neither ends the clock nor is
// drawn, and the window is put back where the user had it.
TEST(Window, ASizeBeyondEveryScreenNeitherEndsTheClockNorIsStored)
{
    XDesktop x({.windowManager = false});
    x.WriteSettings("WndX=100\nWndY=80\nWndWidth=640\nWndHeight=320");
    const unsigned id = x.StartClock();
    ASSERT_NE(id, 0u);
    x.Run("xdotool", {"windowsize", QString::number(id), "65534", "65534"});
    EXPECT_EQ(Eventually([&] { return x.WindowRect(id); }, [](QRect r) { return r == QRect(100, 80, 640, 320); }),
              QRect(100, 80, 640, 320));
    EXPECT_EQ(x.Clock().state(), QProcess::Running);

    // The size given while the clock stands still right after a whole frame
    // (a new size draws whole ones), so that its next tick comes before it
    // hears of the size: the renderer takes the size afresh for that frame.
    const auto pid = static_cast<pid_t>(x.Clock().processId());
    // What the window system does in the first half second the clock takes
    // for its placing, not for the user's choice.
    XDesktop::Pause(600);
    for (int round = 1; round <= 4 && x.Clock().state() == QProcess::Running; ++round) {
        SCOPED_TRACE(round);
        const QRect legit(100, 80, 640 + round, 320);
        x.Run("xdotool", {"windowsize", QString::number(id), QString::number(legit.width()), "320"});
        // Once the clock has taken it (and stored it): the frames of a new
        // size are whole.
        const QString taken = QStringLiteral("WndWidth=%1\n").arg(legit.width());
        ASSERT_TRUE(Eventually([&] { return x.ReadSettings(); }, [&](const QString& s) { return s.contains(taken); })
                        .contains(taken));
        ::kill(pid, SIGSTOP);
        x.Run("xdotool", {"windowsize", QString::number(id), "65534", "65534"});
        EXPECT_EQ(x.WindowRect(id).width(), 65534) << "the server has the size";
        XDesktop::Pause(700); // a tick falls due meanwhile
        ::kill(pid, SIGCONT);
        EXPECT_EQ(Eventually([&] { return x.WindowRect(id); }, [&](QRect r) { return r == legit; }), legit);
    }
    ASSERT_EQ(x.Clock().state(), QProcess::Running) << "ended by a size no renderer can take";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(x.WaitClockExit(), 0);
    EXPECT_EQ(x.ReadSettings(), "[UserDefault]\nWndX=100\nWndY=80\nWndWidth=644\nWndHeight=320\n")
        << "the last size the user chose";
}

// Starts the clock in a session of `manager`'s; its window's id once it
// shows, or 0.
unsigned StartInSession(XDesktop& x, CTestSessionManager& manager)
{
    if (!manager.Ok()) {
        ADD_FAILURE() << manager.Error();
        return 0;
    }
    // The clock joins the session while it starts: the manager answers
    // before the window shows.
    x.LaunchClock({}, {"SESSION_MANAGER=" + QString::fromStdString(manager.Address())});
    if (!manager.WaitForClient(10000)) {
        ADD_FAILURE() << "the clock did not join the session";
        return 0;
    }
    return x.FindWindow("^QUORVANDE$", 8000);
}

TEST(Window, ASessionCheckpointSavesTheGeometryAndTheClockRunsOn)
{
    CTestSessionManager manager;
    XDesktop x;
    const unsigned id = StartInSession(x, manager);
    ASSERT_NE(id, 0u);
    XDesktop::Pause(300);
    x.Drag({300, 200}, {300 + 70, 200 + 40});

    // A checkpoint (not the end of the session): saved, and still running.
    ASSERT_TRUE(manager.SaveYourself(false, 5000));
    EXPECT_EQ(x.WaitForSettings("[UserDefault]\nWndX=100\nWndY=70\nWndWidth=600\nWndHeight=300\n"),
              "[UserDefault]\nWndX=100\nWndY=70\nWndWidth=600\nWndHeight=300\n");
    XDesktop::Pause(300);
    EXPECT_EQ(x.Clock().state(), QProcess::Running) << "a checkpoint ended the clock";
    EXPECT_EQ(x.WindowRect(id), QRect(100, 70, 600, 300));

    // The end of the session: saved, and the program ends.
    x.Drag({300, 200}, {300 + 10, 200 + 30});
    ASSERT_TRUE(manager.SaveYourself(true, 5000));
    manager.Die();
    EXPECT_EQ(x.WaitClockExit(5000), 0);
    EXPECT_EQ(x.ReadSettings(), "[UserDefault]\nWndX=110\nWndY=100\nWndWidth=600\nWndHeight=300\n");
}

TEST(Window, EveryEndKeepsTheGeometry)
{
    struct End {
        const char* what;
        std::function<void(XDesktop&, unsigned)> make;
    };
    const auto signal = [](int number) {
        return [number](XDesktop& x, unsigned) { ::kill(static_cast<pid_t>(x.Clock().processId()), number); };
    };
    const End ends[] = {
        {"SIGTERM (log-off)", signal(SIGTERM)},
        {"SIGHUP (a closed terminal)", signal(SIGHUP)},
        {"SIGINT (Ctrl-C)", signal(SIGINT)},
        {"the window manager's close",
         [](XDesktop& x, unsigned id) {
             x.Run("wmctrl", {"-i", "-c", QString::number(id)});
         }},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.what);
        XDesktop x;
        const unsigned id = x.StartClock();
        ASSERT_NE(id, 0u);
        ASSERT_FALSE(QFile::exists(x.SettingsFile()));
        x.Drag({300, 200}, {300 + 40, 200 + 20});
        e.make(x, id);
        EXPECT_EQ(x.WaitClockExit(), 0);
        EXPECT_EQ(x.ReadSettings(), "[UserDefault]\nWndX=70\nWndY=50\nWndWidth=600\nWndHeight=300\n");
    }
}

// The saves fail (the file was made read-only): the drag's store says so
// in one line as it fails, the last save at the end in another, and the
// program ends with 1, its settings as they were.
TEST(Window, ALastSaveThatFailsEndsTheProgramWithOne)
{
    XDesktop x;
    x.WriteSettings("WndX=30");
    ASSERT_EQ(::chmod(x.SettingsFile().toLocal8Bit().constData(), 0444), 0);
    ASSERT_NE(x.StartClock(), 0u);
    x.Drag({300, 200}, {300 + 40, 200 + 20});
    const QString line = "quorvande: could not save settings to '" + x.SettingsFile() + "': Permission denied\n";
    QString err;
    x.Clock().setReadChannel(QProcess::StandardError);
    ASSERT_TRUE(Eventually(
        [&] {
            x.Clock().waitForReadyRead(50);
            err += QString::fromLocal8Bit(x.Clock().readAllStandardError());
            return err.contains(line);
        },
        [](bool said) { return said; }))
        << "the drag's store: " << err.toStdString();
    ::kill(static_cast<pid_t>(x.Clock().processId()), SIGTERM);
    EXPECT_EQ(x.WaitClockExit(), 1);
    err += QString::fromLocal8Bit(x.Clock().readAllStandardError());
    EXPECT_EQ(err.count(line), 2) << err.toStdString();
    EXPECT_EQ(x.ReadSettings(), "[UserDefault]\nWndX=30\n");
}

// Started with a signal ignored (nohup, a shell's `trap '' HUP`), the
// clock keeps it ignored; the other ends work as ever.
TEST(Window, SignalsIgnoredAtTheStartStayIgnored)
{
    struct Row {
        const char* what;
        QString program;
        QStringList args;
        int ignored;
    };
    const QString clock = QStringLiteral(QUORVANDE_BINARY);
    const Row rows[] = {
        {"nohup", "nohup", {clock}, SIGHUP},
        {"trap '' INT", "sh", {"-c", "trap '' INT; exec \"$0\"", clock}, SIGINT},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        XDesktop x;
        x.LaunchClock(r.args, {}, r.program);
        ASSERT_NE(x.FindWindow("^QUORVANDE$"), 0u);
        ::kill(static_cast<pid_t>(x.Clock().processId()), r.ignored);
        XDesktop::Pause(700);
        EXPECT_EQ(x.Clock().state(), QProcess::Running) << "ended by an ignored signal";
        EXPECT_EQ(x.ReadSettings(), "") << "saved as at the end";
        x.Drag({300, 200}, {300 + 40, 200 + 20});
        ::kill(static_cast<pid_t>(x.Clock().processId()), SIGTERM);
        EXPECT_EQ(x.WaitClockExit(), 0);
        EXPECT_EQ(x.ReadSettings(), "[UserDefault]\nWndX=70\nWndY=50\nWndWidth=600\nWndHeight=300\n");
    }
}

TEST(Window, SavesWaitForAnotherCopysWhileTheClockGoesOnAndTheEndWaitsForTheLast)
{
    CTestSessionManager manager;
    XDesktop x;
    ASSERT_NE(StartInSession(x, manager), 0u);
    x.Drag({300, 200}, {300 + 40, 200 + 20});
    const QString first = "[UserDefault]\nWndX=70\nWndY=50\nWndWidth=600\nWndHeight=300\n";
    ASSERT_EQ(x.WaitForSettings(first), first) << "the drag's store";

    // Another copy of the clock holds the settings' lock, as while it saves.
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", x.ConfigHome());
    holder.setProcessEnvironment(env);
    holder.start(QStringLiteral(SETTINGS_PROBE), {"hold"});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readAllStandardOutput(), "held\n");

    // The next drag's store and a checkpoint's save wait; the clock goes on
    // showing the time.
    x.Drag({300, 200}, {300 + 30, 200 + 20});
    ASSERT_TRUE(manager.SaveYourself(false, 5000));
    EXPECT_GE(x.Pictures(QRect(100, 70, 600, 300), 2000).size(), 2u) << "the window froze";
    EXPECT_EQ(x.ReadSettings(), first) << "saved past the lock";

    // The end of the program waits for its last save.
    ::kill(static_cast<pid_t>(x.Clock().processId()), SIGTERM);
    EXPECT_EQ(x.WaitClockExit(1500), -1) << "ended before its save was made";
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(5000));
    EXPECT_EQ(x.WaitClockExit(), 0);
    EXPECT_EQ(x.ReadSettings(), "[UserDefault]\nWndX=100\nWndY=70\nWndWidth=600\nWndHeight=300\n");
}

TEST(Window, TheRunningClockShowsEachHalfSecondAsItComes)
{
    XDesktop x;
    ASSERT_NE(x.StartClock({}, {"TZ=UTC0"}), 0u);
    const QRect window(30, 30, 600, 300), inner(20, 20, 560, 260);
    // Nothing touched: the colon alone changes every half second.
    const std::vector<QImage> seen = x.Pictures(window, 15000, 3);
    EXPECT_GE(seen.size(), 3u) << "the picture does not move on";
    // Each picture is the program's own rendering of the moment: of the
    // half seconds a screenshot may show, the one it does.
    for (int i = 0; i < 3; ++i) {
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QImage shot = x.Screenshot().copy(window);
        const QStringList moments = XDesktop::MomentsBetween(before, QDateTime::currentDateTimeUtc());
        int best = 256;
        for (const QString& moment : moments)
            best = std::min(best, XDesktop::Difference(shot.copy(inner), x.Snapshot({"--time", moment}).copy(inner)));
        EXPECT_LE(best, 2) << "none of " << moments.join(' ').toStdString();
    }
}

TEST(Window, TheMenuKeyWorksWhileTheClockIsActive)
{
    XDesktop x;
    // A frozen time: the picture changes only when a menu opens.
    ASSERT_NE(x.StartClock({"--time", "10:08:30"}), 0u);
    const auto menuOpens = [&](const char* key) {
        const QImage before = x.Screenshot();
        x.Key(key);
        return x.ScreenChangesFrom(before);
    };
    const QImage closed = x.Screenshot();
    EXPECT_TRUE(menuOpens("Menu")) << "right after the start, without a click";
    // At the clock's top-left corner, where the user looks; not elsewhere.
    const QImage open = x.Screenshot();
    EXPECT_GT(XDesktop::Difference(open.copy(32, 32, 100, 30), closed.copy(32, 32, 100, 30)), 50);
    EXPECT_EQ(XDesktop::Difference(open.copy(400, 200, 200, 100), closed.copy(400, 200, 200, 100)), 0);
    x.Key("Escape");
    EXPECT_TRUE(menuOpens("shift+F10"));
    x.Key("a");
    ASSERT_NE(x.FindWindow(QStringLiteral("^バージョン情報 QUORVANDE$")), 0u);
    x.Key("Return");
    XDesktop::Pause(300);
    EXPECT_TRUE(menuOpens("Menu")) << "after the About box closed";
    x.Key("Escape");
    // With Shift held the Menu key opens the extended menu, whose options
    // reach far below the plain menu's rows; Shift+F10 and the Menu key
    // alone the plain one.
    const QRect options(40, 200, 100, 40);
    const auto reachesOptions = [&](const char* key) {
        const QImage before = x.Screenshot();
        x.Key(key);
        EXPECT_TRUE(x.ScreenChangesFrom(before)) << key << " opened no menu";
        const bool reaches = XDesktop::Difference(x.Screenshot().copy(options), closed.copy(options)) > 50;
        x.Key("Escape");
        Eventually([&] { return x.Screenshot(); }, [&](const QImage& s) { return s == closed; });
        return reaches;
    };
    EXPECT_TRUE(reachesOptions("shift+Menu"));
    EXPECT_FALSE(reachesOptions("Menu"));
    EXPECT_FALSE(reachesOptions("shift+F10"));
}

TEST(Window, TheFirstFrameOnScreenIsAWholeOne)
{
    XDesktop x;
    const QRect window(30, 30, 600, 300);
    x.LaunchClock({"--time", "10:08:30"});
    // The desktop, then the first frame.
    const std::vector<QImage> seen = x.Pictures(window, 15000, 2);
    ASSERT_GE(seen.size(), 2u) << "the clock never showed";
    const QImage clock = seen.back();
    // Inside the rounded region, the picture is the program's own rendering
    // of that moment.
    const QRect inner(20, 20, 560, 260);
    EXPECT_LE(XDesktop::Difference(clock.copy(inner), x.Snapshot({"--time", "10:08:30"}).copy(inner)), 2);
    for (std::size_t i = 1; i + 1 < seen.size(); ++i)
        EXPECT_EQ(XDesktop::Difference(seen[i].copy(inner), seen.front().copy(inner)), 0)
            << "picture " << i << " of " << seen.size() << " is neither the desktop nor the whole clock";
}

TEST(Window, TheClockIsNeitherMaximisedNorIconified)
{
    XDesktop x;
    const unsigned id = x.StartClock();
    ASSERT_NE(id, 0u);
    // What window managers are told: move, size and close only.
    EXPECT_TRUE(Prop(x, id, "_MOTIF_WM_HINTS").contains("= 0x3, 0x26, 0x0"))
        << Prop(x, id, "_MOTIF_WM_HINTS").toStdString();
    // What one that offers them anyway gets.
    x.Run("wmctrl", {"-i", "-r", QString::number(id), "-b", "add,maximized_vert,maximized_horz"});
    XDesktop::Pause(600);
    EXPECT_EQ(x.WindowRect(id), QRect(30, 30, 600, 300));
    EXPECT_FALSE(Prop(x, id, "_NET_WM_STATE").contains("MAXIMIZED"));
    x.Run("xdotool", {"windowminimize", QString::number(id)});
    XDesktop::Pause(600);
    EXPECT_TRUE(x.Run("xwininfo", {"-id", QString::number(id)}).contains("IsViewable")) << "iconified";
    x.MenuCommand({300, 150}, "x");
    EXPECT_EQ(x.WaitClockExit(), 0);
    EXPECT_EQ(x.ReadSettings(), "[UserDefault]\nWndX=30\nWndY=30\nWndWidth=600\nWndHeight=300\n");
}

TEST(Window, TheDialogsOfferCloseOnly)
{
    XDesktop x;
    ASSERT_NE(x.StartClock(), 0u);
    for (const auto& [key, title] : {std::pair{"a", "^バージョン情報 QUORVANDE$"}, std::pair{"comma", "^環境設定$"}}) {
        SCOPED_TRACE(title);
        x.MenuCommand({300, 150}, key);
        const unsigned dialog = x.FindWindow(QString::fromUtf8(title));
        ASSERT_NE(dialog, 0u);
        // Motif hints: functions and decorations without iconify (0x08,
        // 0x20) and maximise (0x10, 0x40).
        const QStringList hints = Prop(x, dialog, "_MOTIF_WM_HINTS").section('=', 1).split(',');
        ASSERT_GE(hints.size(), 3) << Prop(x, dialog, "_MOTIF_WM_HINTS").toStdString();
        bool ok = false;
        EXPECT_EQ(hints[1].trimmed().toUInt(&ok, 16) & 0x19u, 0u) << "functions";
        EXPECT_EQ(hints[2].trimmed().toUInt(&ok, 16) & 0x61u, 0u) << "decorations";
        x.Key("Escape");
        XDesktop::Pause(300);
    }
}

TEST(Window, AChangedTimeZoneShowsWithinASecond)
{
    XDesktop x;
    const QString link = x.ConfigHome() + "/zone";
    const auto pointAt = [&](const char* zone) {
        QFile::remove(link + ".new");
        ASSERT_TRUE(QFile::link(QStringLiteral("/usr/share/zoneinfo/") + zone, link + ".new"));
        ASSERT_EQ(::rename((link + ".new").toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    };
    // The hour the clock shows, read from its hour digits: the 12-hour
    // digits of UTC+5 and of UTC-1 always differ.
    const auto shows = [&](int utcOffset) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(utcOffset * 3600);
            const QImage shot = x.Screenshot().copy(30, 30, 600, 300);
            const QDateTime after = QDateTime::currentDateTimeUtc().addSecs(utcOffset * 3600);
            if (before.time().hour() != after.time().hour())
                continue;
            const SYSTEMTIME t{static_cast<std::uint16_t>(after.time().hour()), 0, 0, 0};
            const QRgb board = shot.pixel(ProjectToView(kBareBoardX, kBareBoardY, 0));
            for (const FaceSample& sample : FaceSamples(t)) {
                const auto slot = [](FaceElement e) { return "slot " + std::to_string(static_cast<int>(e)) + " "; };
                if (!sample.what.starts_with(slot(FaceElement::HourOne)) &&
                    !sample.what.starts_with(slot(FaceElement::HourTen)))
                    continue;
                if (sample.lit != (ColorDistance(shot.pixel(ProjectToView(sample.x, sample.y, 1)), board) > 30))
                    return false;
            }
            return true;
        }
        return false;
    };
    pointAt("Etc/GMT-5");
    ASSERT_NE(x.StartClock({}, {"TZ=" + link}), 0u);
    EXPECT_TRUE(shows(5)) << "UTC+5 at the start";
    pointAt("Etc/GMT+1"); // as setting the system's zone repoints the link
    XDesktop::Pause(1300);
    EXPECT_TRUE(shows(-1)) << "UTC-1 a second after the change";
}

TEST(Window, AboutBoxShowsTheVersionAndClosesWithEscape)
{
    XDesktop x;
    const unsigned id = x.StartClock();
    ASSERT_NE(id, 0u);
    x.MenuCommand({300, 150}, "a");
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

// Log-off while the start says that FILE cannot be opened: the box goes,
// and the start ends as it does once the box is answered.
TEST(Window, ASignalWhileTheStartShowsItsMessageEndsTheStartAsItWould)
{
    XDesktop x;
    const QString missing = x.ConfigHome() + "/no-such-file.txt";
    x.StartClock({missing});
    ASSERT_NE(x.FindWindow("^QUORVANDE$", 5000), 0u) << "no message";
    ::kill(static_cast<pid_t>(x.Clock().processId()), SIGTERM);
    EXPECT_EQ(x.WaitClockExit(), 1) << "ended by the signal itself";
    EXPECT_TRUE(QString::fromLocal8Bit(x.Clock().readAllStandardError()).contains("cannot open '" + missing + "'"));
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
    EXPECT_EQ(x.WaitClockExit(), 1) << "the save at the end hangs, or is said to have been made";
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

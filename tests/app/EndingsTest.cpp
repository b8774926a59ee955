// How the running clock ends, and that each end keeps what the user chose:
// the X server going away, the session manager, signals, a last save that
// fails, another copy's save under way.
#include "frame/FrameDrag.h"
#include "frame/SaveSchedule.h"
#include "tests/support/SessionManager.h"
#include "tests/support/Eventually.h"
#include "tests/support/XDesktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <csignal>
#include <cstdio>

#include <sys/stat.h>

namespace {

// The X server ends under the clock, as a plain window-manager session's
// end does: the clock ends with one line of its own naming the display,
// exit code 1, and the place the user chose is stored: after a drag, and
// in the middle of one too, where the window follows the pointer by the
// clock's own doing (no window manager), and no drag is over yet, or where
// the window manager carries the drag and tells the window nothing of it
// until it is over (openbox).
TEST(Window, TheXServerEndingLosesNoMoveAndEndsWithOneLine)
{
    struct Row {
        const char* what;
        bool windowManager;
        bool released;
    };
    for (const Row& r : {Row{"openbox, the drag over", true, true}, Row{"no window manager, mid-drag", false, false},
                         Row{"openbox, mid-drag", true, false}}) {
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
        if (r.released)
            x.MouseUp(1);
        ASSERT_EQ(x.WaitForRect(id, moved), moved);
        if (!r.released && !r.windowManager) {
            x.WaitOut(static_cast<int>(CSaveSchedule::kQuiet)); // a save it had set itself to make
            EXPECT_EQ(x.ReadSettings(), "") << "stored before the drag was over";
        }
        if (!r.released && r.windowManager) {
            // The clock looks where the window stands as the window manager
            // carries it (every CFrameDrag::kFollowMs), and stores it once
            // it stands still: for the look to have come, on a busy machine.
            const QString place = QStringLiteral("WndX=%1\nWndY=%2\n").arg(moved.x()).arg(moved.y());
            EXPECT_TRUE(Eventually([&] { return x.ReadSettings(); },
                                   [&](const QString& s) { return s.contains(place); }, 5000)
                            .contains(place))
                << "the window manager's drag, still held, was never seen";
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
    x.Settle();
    x.Drag({300, 200}, {300 + 70, 200 + 40});

    // A checkpoint (not the end of the session): saved, and still running.
    ASSERT_TRUE(manager.SaveYourself(false, 5000));
    EXPECT_EQ(x.WaitForSettings("[UserDefault]\nWndX=100\nWndY=70\nWndWidth=600\nWndHeight=300\n"),
              "[UserDefault]\nWndX=100\nWndY=70\nWndWidth=600\nWndHeight=300\n");
    x.Settle();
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
    EXPECT_EQ(x.EndClock(SIGTERM), 1);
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
        x.Settle();
        EXPECT_EQ(x.Clock().state(), QProcess::Running) << "ended by an ignored signal";
        EXPECT_EQ(x.ReadSettings(), "") << "saved as at the end";
        x.Drag({300, 200}, {300 + 40, 200 + 20});
        EXPECT_EQ(x.EndClock(SIGTERM), 0);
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
    EXPECT_EQ(x.EndClock(SIGTERM, 1500), -1) << "ended before its save was made";
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(5000));
    EXPECT_EQ(x.WaitClockExit(), 0);
    EXPECT_EQ(x.ReadSettings(), "[UserDefault]\nWndX=100\nWndY=70\nWndWidth=600\nWndHeight=300\n");
}

// Log-off while the start says that FILE cannot be opened: the box goes,
// and the start ends as it does once the box is answered.
TEST(Window, ASignalWhileTheStartShowsItsMessageEndsTheStartAsItWould)
{
    XDesktop x;
    const QString missing = x.ConfigHome() + "/no-such-file.txt";
    x.StartClock({missing});
    ASSERT_NE(x.FindWindow("^QUORVANDE$", 5000), 0u) << "no message";
    EXPECT_EQ(x.EndClock(SIGTERM), 1) << "ended by the signal itself";
    EXPECT_TRUE(QString::fromLocal8Bit(x.Clock().readAllStandardError()).contains("cannot open '" + missing + "'"));
    EXPECT_FALSE(QFile::exists(x.SettingsFile()));
}

} // namespace

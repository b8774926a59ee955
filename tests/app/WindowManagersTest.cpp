// The whole program beside window managers that get in its way: one that
// reads the size hints too early, a quick tile, a size beyond every screen.
#include "frame/ChosenGeometry.h"
#include "frame/SaveSchedule.h"
#include "tests/support/StaleHintsWm.h"
#include "tests/support/Eventually.h"
#include "tests/support/XDesktop.h"
#include "view/TickSchedule.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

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
    EXPECT_EQ(x.WaitForRect(id, odd, 3000), odd);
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
        x.MouseUp(1);
        const QRect tiled = Eventually([&] { return x.WindowRect(id); }, [](QRect r) { return r.width() == 800; });
        ASSERT_EQ(tiled.width(), 800) << "kwin did not tile the window";
        EXPECT_EQ(x.EndClock(SIGTERM), 0);
        const QString saved = x.ReadSettings();
        EXPECT_TRUE(
            saved.contains(QStringLiteral("WndWidth=%1\nWndHeight=%2\n").arg(before.width()).arg(before.height())))
            << saved.toStdString();
        EXPECT_FALSE(saved.contains("WndY=0\n")) << saved.toStdString();
    }
}

// What a window manager does to the clock's window on its own or at the
// user's bidding, and what of it the clock stores as the user's: its move
// (Alt+drag), another program's move (wmctrl), but not a tile, nor a
// maximise (which the clock undoes) after one, nor the tile's size at the
// user's place once the maximise is undone.
void ExpectOnlyTheUsersChoicesStored(const char* wm)
{
    const QString stored = "[UserDefault]\nWndX=100\nWndY=100\nWndWidth=600\nWndHeight=300\n";
    struct Row {
        const char* what;
        std::function<void(XDesktop&, unsigned)> act;
        QRect shown;  // where the window then is
        QRect chosen; // what is stored; the rectangle stored as it opened where it is
    };
    const auto wmctrl = [](const QStringList& args) {
        return [args](XDesktop& x, unsigned id) {
            x.Run("wmctrl", QStringList{"-i", "-r", QString::number(id)} + args);
        };
    };
    const QRect opened(100, 100, 600, 300);
    const Row rows[] = {
        {"another program's move", wmctrl({"-e", "0,200,150,-1,-1"}), {200, 150, 600, 300}, {200, 150, 600, 300}},
        {"the window manager's move, an Alt+drag",
         [](XDesktop& x, unsigned) {
             x.KeyDown("alt");
             x.Drag({300, 200}, {300 + 60, 200 + 40});
             x.KeyUp("alt");
         },
         {160, 140, 600, 300},
         {160, 140, 600, 300}},
        {"a tile, then a maximise",
         [&](XDesktop& x, unsigned id) {
             wmctrl({"-e", "0,0,0,960,780"})(x, id);
             ASSERT_EQ(x.WaitForRect(id, QRect(0, 0, 960, 780)), QRect(0, 0, 960, 780)) << "not tiled";
             wmctrl({"-b", "add,maximized_vert,maximized_horz"})(x, id);
         },
         {0, 0, 960, 780},
         opened},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        XDesktop x({.wm = wm});
        ASSERT_TRUE(x.Ok());
        x.WriteSettings("WndX=100\nWndY=100\nWndWidth=600\nWndHeight=300");
        const unsigned id = x.StartClock({"--time", "10:08:20"});
        ASSERT_NE(id, 0u);
        ASSERT_EQ(x.WaitForRect(id, opened), opened);
        // The window manager's placing as the window opens is over.
        x.WaitOut(CChosenGeometry::kPlacingMs);
        r.act(x, id);
        EXPECT_EQ(x.WaitForRect(id, r.shown), r.shown);
        const QString chosen = QStringLiteral("[UserDefault]\nWndX=%1\nWndY=%2\nWndWidth=%3\nWndHeight=%4\n")
                                   .arg(r.chosen.x())
                                   .arg(r.chosen.y())
                                   .arg(r.chosen.width())
                                   .arg(r.chosen.height());
        if (r.chosen != opened) {
            EXPECT_EQ(x.WaitForSettings(chosen), chosen) << "not stored as it was chosen";
        } else {
            x.WaitOut(static_cast<int>(CSaveSchedule::kQuiet + CSaveSchedule::kInterval));
            EXPECT_EQ(x.ReadSettings(), stored) << "stored as the window manager had it";
        }
        EXPECT_EQ(x.EndClock(SIGTERM), 0);
        EXPECT_EQ(x.ReadSettings(), chosen) << "at the end";
    }
}

TEST(Window, OnlyWhatTheUserChoseOfTheWindowManagersDoingIsStored)
{
    ExpectOnlyTheUsersChoicesStored("openbox");
}

TEST(MoreDesktops, OnlyWhatTheUserChoseOfKwinsDoingIsStored)
{
    ExpectOnlyTheUsersChoicesStored("kwin_x11");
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
    EXPECT_EQ(x.WaitForRect(id, QRect(100, 80, 640, 320)), QRect(100, 80, 640, 320));
    EXPECT_EQ(x.Clock().state(), QProcess::Running);

    // The size given while the clock stands still right after a whole frame
    // (a new size draws whole ones), so that its next tick comes before it
    // hears of the size: the renderer takes the size afresh for that frame.
    const auto pid = static_cast<pid_t>(x.Clock().processId());
    // What the window system does in the first half second the clock takes
    // for its placing, not for the user's choice.
    x.WaitOut(CChosenGeometry::kPlacingMs);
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
        XDesktop::Pause(kTickPeriodMs + 200); // a tick falls due meanwhile
        ::kill(pid, SIGCONT);
        EXPECT_EQ(x.WaitForRect(id, legit), legit);
    }
    ASSERT_EQ(x.Clock().state(), QProcess::Running) << "ended by a size no renderer can take";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(x.WaitClockExit(), 0);
    EXPECT_EQ(x.ReadSettings(), "[UserDefault]\nWndX=100\nWndY=80\nWndWidth=644\nWndHeight=320\n")
        << "the last size the user chose";
}

} // namespace

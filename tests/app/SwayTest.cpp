// The whole program in a sway session, a tiling Wayland compositor: the
// clock floats without a title bar, and what sway decides on its own about
// its place and size is never stored over what the user chose.
#include "frame/ChosenGeometry.h"
#include "tests/support/DragPath.h"
#include "tests/support/Eventually.h"
#include "tests/support/SwayDesktop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace {

const QString kStored = "[UserDefault]\nWndX=77\nWndY=55\nWndWidth=700\nWndHeight=350\n";

bool Floats(const SwayDesktop::Window& w)
{
    return w.floating;
}

TEST(Sway, NativelyTheClockFloatsWithoutATitleBarAndOnlyTheUsersSizeIsStored)
{
    SwayDesktop s({});
    ASSERT_TRUE(s.Ok()) << "sway did not start";
    s.WriteSettings("WndX=77\nWndY=55\nWndWidth=700\nWndHeight=350");
    s.StartClock({"--time", "10:08:30"});
    const SwayDesktop::Window w = s.WaitForClockWindow(Floats);
    ASSERT_TRUE(w.found) << "no window";
    EXPECT_TRUE(w.floating) << "tiled";
    EXPECT_FALSE(w.x11);
    EXPECT_TRUE(w.border == "csd" || w.border == "none") << w.border.toStdString();
    EXPECT_EQ(w.rect.size(), QSize(700, 350));
    EXPECT_EQ(s.EndClock(SIGTERM), 0);
    EXPECT_EQ(s.ReadSettings(), kStored) << "nothing moved or sized: nothing changes";

    // Sized by the user (a sway command, as a key binding gives it): stored.
    // What the window system does in the first half second after the
    // window shows is taken as its own placing.
    s.StartClock({"--time", "10:08:30"});
    ASSERT_TRUE(s.WaitForClockWindow(Floats).found);
    s.WaitOut(CChosenGeometry::kPlacingMs);
    s.Command("[app_id=\"com.utorvel.quorvande\"] resize set 800 400");
    EXPECT_EQ(s.WaitForClockWindow([](const auto& seen) { return seen.rect.size() == QSize(800, 400); }).rect.size(),
              QSize(800, 400))
        << "the size stayed fixed";
    // Stored once the clock has taken the size, as it runs; and at its end.
    const std::string sized = "[UserDefault]\nWndX=77\nWndY=55\nWndWidth=800\nWndHeight=400\n";
    const auto stored = [&] { return s.ReadSettings().toStdString(); };
    EXPECT_EQ(Eventually(
                  stored, [&](const std::string& now) { return now == sized; }, 5000),
              sized);
    EXPECT_EQ(s.EndClock(SIGTERM), 0);
    EXPECT_EQ(stored(), sized);
}

TEST(Sway, WithXwaylandTheClockStillRunsNativelyAndOnX11ItsCentredPlaceIsNotStored)
{
    SwayDesktop s({.xwayland = true});
    ASSERT_TRUE(s.Ok()) << "sway with Xwayland did not start";
    s.WriteSettings("WndX=77\nWndY=55\nWndWidth=700\nWndHeight=350");
    s.StartClock({"--time", "10:08:30"});
    SwayDesktop::Window w = s.WaitForClockWindow(Floats);
    ASSERT_TRUE(w.found) << "no window";
    EXPECT_FALSE(w.x11) << "on Xwayland sway shows it opaque and square";
    EXPECT_TRUE(w.floating);
    EXPECT_EQ(s.EndClock(SIGTERM), 0);
    EXPECT_EQ(s.ReadSettings(), kStored);

    // Asked for X11 all the same: sway centres the window wherever it asks
    // to be; that place is sway's, and the stored one stays.
    s.StartClock({"--time", "10:08:30", "-platform", "xcb"});
    w = s.WaitForClockWindow(Floats);
    ASSERT_TRUE(w.found) << "no window";
    EXPECT_TRUE(w.x11);
    EXPECT_NE(w.rect.topLeft(), QPoint(77, 55));
    s.WaitOut(CChosenGeometry::kPlacingMs);
    EXPECT_EQ(s.EndClock(SIGTERM), 0);
    EXPECT_EQ(s.ReadSettings(), kStored);
}

// Two outputs of different scales (1 and 1.5, where Qt draws at 2): the
// size is one on both, in the first output's pixels. Moved to the other
// output and back it stays what the user chose; sized there, it is stored
// as the user sees it and opens so on the first.
TEST(Sway, TheSizeIsTheSameOnOutputsOfDifferentScales)
{
    SwayDesktop s({.secondScale = 1.5});
    ASSERT_TRUE(s.Ok()) << "sway did not start";
    s.WriteSettings("WndX=77\nWndY=55\nWndWidth=700\nWndHeight=350");
    const auto onSecond = [](const SwayDesktop::Window& w) { return w.floating && w.rect.x() >= 1600; };
    const auto sized = [](QSize size) {
        return [size](const SwayDesktop::Window& w) { return w.rect.size() == size; };
    };
    const QString clock = "[app_id=\"com.utorvel.quorvande\"] ";

    s.StartClock({"--time", "10:08:30"});
    ASSERT_TRUE(s.WaitForClockWindow(Floats).found);
    s.WaitOut(CChosenGeometry::kPlacingMs);
    s.Command(clock + "move to output HEADLESS-2");
    SwayDesktop::Window w = s.WaitForClockWindow(onSecond);
    ASSERT_TRUE(onSecond(w)) << w.rect.x();
    EXPECT_EQ(w.rect.size(), QSize(700, 350)) << "the same size on the scaled output";
    s.Settle();
    EXPECT_EQ(s.EndClock(SIGTERM), 0);
    EXPECT_EQ(s.ReadSettings(), kStored) << "moved, never sized: nothing changes";

    // Sized by the user on the scaled output.
    s.StartClock({"--time", "10:08:30"});
    ASSERT_TRUE(s.WaitForClockWindow(Floats).found);
    s.WaitOut(CChosenGeometry::kPlacingMs);
    s.Command(clock + "move to output HEADLESS-2");
    w = s.WaitForClockWindow(onSecond);
    ASSERT_TRUE(onSecond(w)) << w.rect.x();
    EXPECT_EQ(w.rect.size(), QSize(700, 350));
    s.Command(clock + "resize set 800 400");
    EXPECT_EQ(s.WaitForClockWindow(sized({800, 400})).rect.size(), QSize(800, 400));
    // sway's tree may have the size before the clock has taken it: stored
    // once the clock has.
    EXPECT_TRUE(Eventually([&] { return s.ReadSettings(); }, [](const QString& stored) {
                    return stored.contains("WndWidth=800\n");
                }).contains("WndWidth=800\n"));
    EXPECT_EQ(s.EndClock(SIGTERM), 0);
    EXPECT_EQ(s.ReadSettings().toStdString(), "[UserDefault]\nWndX=77\nWndY=55\nWndWidth=800\nWndHeight=400\n");

    // And so it opens, on either output.
    s.StartClock({"--time", "10:08:30"});
    EXPECT_EQ(s.WaitForClockWindow(sized({800, 400})).rect.size(), QSize(800, 400));
    s.WaitOut(CChosenGeometry::kPlacingMs);
    s.Command(clock + "move to output HEADLESS-1");
    w = s.WaitForClockWindow([](const SwayDesktop::Window& seen) { return seen.rect.x() < 1600; });
    EXPECT_LT(w.rect.x(), 1600);
    EXPECT_EQ(w.rect.size(), QSize(800, 400));
    EXPECT_EQ(s.EndClock(SIGTERM), 0);
    EXPECT_EQ(s.ReadSettings().toStdString(), "[UserDefault]\nWndX=77\nWndY=55\nWndWidth=800\nWndHeight=400\n");
}

// A drag follows the pointer once it has gone past the drag threshold, and
// the corner sizes the window by the pointer's travel, from its very
// corner too. A drag in the transparent margin beside the rounded
// shape moves nothing (sway moves a window by a press beside its input
// region, as by a title bar).
TEST(Sway, DragsMoveAndSizeTheWindowAsFarAsThePointerGoes)
{
    SwayDesktop s({});
    ASSERT_TRUE(s.Ok()) << "sway did not start";
    s.WriteSettings("WndX=77\nWndY=55\nWndWidth=600\nWndHeight=300");
    s.StartClock({"--time", "10:08:30"});
    const SwayDesktop::Window before = s.WaitForClockWindow(Floats);
    ASSERT_TRUE(before.found);
    s.WaitOut(CChosenGeometry::kPlacingMs);
    // Then the drag inside goes after it: all the window moves is by that.
    const QPoint margin = before.rect.topLeft() + QPoint(1, 150);
    ASSERT_TRUE(s.Drag(margin, margin + QPoint(60, 40))) << "no virtual pointer";
    const QPoint grab = before.rect.topLeft() + QPoint(200, 120);
    ASSERT_TRUE(s.Drag(grab, grab + QPoint(120, 80))) << "no virtual pointer";
    const auto moved = [&](const SwayDesktop::Window& w) { return w.rect.topLeft() != before.rect.topLeft(); };
    const SwayDesktop::Window after = s.WaitForClockWindow(moved);
    // sway places a moved window to the pixel, rounding the pointer's
    // place, and moves it from where the pointer is as the move begins:
    // its first step beyond the drag threshold behind.
    const auto behind = [](QPoint from, QPoint to) { return 1 + (DragPath(from, to)[1] - from).manhattanLength(); };
    const QPoint travel = after.rect.topLeft() - before.rect.topLeft();
    EXPECT_LE((travel - QPoint(120, 80)).manhattanLength(), behind(grab, grab + QPoint(120, 80)))
        << travel.x() << "," << travel.y();
    EXPECT_EQ(after.rect.size(), before.rect.size());

    const QPoint corner = after.rect.bottomRight(); // its last pixel, in the margin
    ASSERT_TRUE(s.Drag(corner, corner + QPoint(90, 45)));
    const auto sized = [&](const SwayDesktop::Window& w) { return w.rect.size() != after.rect.size(); };
    const SwayDesktop::Window resized = s.WaitForClockWindow(sized);
    EXPECT_EQ(resized.rect.topLeft(), after.rect.topLeft());
    const QSize grown = resized.rect.size() - after.rect.size();
    EXPECT_LE(std::abs(grown.width() - 90) + std::abs(grown.height() - 45), behind(corner, corner + QPoint(90, 45)))
        << grown.width() << "x" << grown.height();
    EXPECT_EQ(s.EndClock(SIGTERM), 0);
    EXPECT_EQ(s.ReadSettings().toStdString(),
              QStringLiteral("[UserDefault]\nWndX=77\nWndY=55\nWndWidth=%1\nWndHeight=%2\n")
                  .arg(resized.rect.width())
                  .arg(resized.rect.height())
                  .toStdString());
}

} // namespace

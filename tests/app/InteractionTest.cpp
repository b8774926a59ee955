// Pointer interaction with the running clock, as a user does it, on the
// desktops users have: with a window manager (which moves and sizes on
// request: openbox, xfwm4, fluxbox, KDE's kwin, GNOME's mutter) and without
// one (the program moves and sizes by itself), at scale 1, 1.5 and 2 (Qt's
// scale factor, or the X resources' Xft.dpi).
// Every place and distance is in screen (device) pixels.
#include "frame/FrameGeometry.h"
#include "frame/RoundRectRegion.h"
#include "tests/support/DesktopClockTest.h"
#include "tests/support/Eventually.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

const DesktopRow kDesktops[] = {
    {.name = "Openbox"},
    {.name = "BareX", .windowManager = false},
    {.name = "OpenboxScale2", .scale = 2},
    {.name = "BareXScale2", .scale = 2, .windowManager = false},
    {.name = "OpenboxScale1_5", .scale = 1.5},
    {.name = "OpenboxXftDpi192", .xftDpi = 192},
    {.name = "OpenboxTaskbarButton", .taskbarButton = true},
    {.name = "Xfwm4", .wm = "xfwm4"},
    {.name = "Xfwm4TaskbarButton", .wm = "xfwm4", .taskbarButton = true},
};

// The other desktops people use: run once, not again under the sanitizers
// (the clock's code is the same, only the window manager differs).
const DesktopRow kMoreDesktops[] = {
    {.name = "Fluxbox", .wm = "fluxbox"},
    {.name = "FluxboxXftDpi192", .xftDpi = 192, .wm = "fluxbox"},
    {.name = "KwinX11", .wm = "kwin_x11", .pastTheEdges = false},
    {.name = "KwinX11XftDpi192", .xftDpi = 192, .wm = "kwin_x11", .pastTheEdges = false},
    {.name = "MutterX11", .wm = "mutter", .pastTheEdges = false},
    {.name = "MutterX11XftDpi192", .xftDpi = 192, .wm = "mutter", .pastTheEdges = false},
};

class Interaction : public DesktopClockTest {
protected:
    Interaction() : DesktopClockTest("10:08:12.200") {}

    void SetUp() override
    {
        DesktopClockTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(Rect(), QRect(S(30), S(30), S(600), S(300))) << "the default place, scaled with the display";
    }

    // Ends the program from its menu, starts it again, and says where it
    // opened: once it is at `expected` (a busy window manager may show it
    // elsewhere first, before the program puts it in its place), or where
    // it still is after a while.
    QRect Restarted(const QRect& expected)
    {
        x->MenuCommand(Rect().topLeft() + QPoint(S(100), S(100)), "x");
        EXPECT_EQ(x->WaitClockExit(), 0);
        id = x->StartClock({"--time", Time()});
        return x->WaitForRect(id, expected, 5000);
    }

    // Whether the settings hold `r` as the window's rectangle, once they do
    // or after a while.
    bool EventuallyStored(const QRect& r)
    {
        const auto stores = [&] {
            const QString stored = x->ReadSettings();
            return stored.contains(QStringLiteral("WndX=%1\n").arg(r.x())) &&
                   stored.contains(QStringLiteral("WndY=%1\n").arg(r.y())) &&
                   stored.contains(QStringLiteral("WndWidth=%1\n").arg(r.width())) &&
                   stored.contains(QStringLiteral("WndHeight=%1\n").arg(r.height()));
        };
        return Eventually(
            stores, [](bool b) { return b; }, 5000);
    }

    // The window's shape as the X server holds it: the window less 3
    // pixels with its corners rounded by 20 x 20 quarter ellipses, each
    // length at the display's scale, in screen pixels: at scale 2 as smooth
    // as at scale 1, not scale 1's outline in steps of two.
    void ExpectRoundedShape(QSize units)
    {
        const QSize size(S(units.width()), S(units.height()));
        const QRegion shape =
            Eventually([this] { return x->Shape(id); },
                       [&](const QRegion& r) { return r.boundingRect().width() == size.width() - 2 * S(3); }, 3000);
        QRegion rule;
        for (const RegionRow& row : RoundRectRows(S(3), S(3), size.width() - S(3), size.height() - S(3), S(20), S(20)))
            rule += QRect(row.x0, row.y, row.x1 - row.x0, 1);
        const QRegion wrong = shape.xored(rule);
        EXPECT_TRUE(wrong.isEmpty()) << "pixels in one and not the other, first at " << wrong.boundingRect().x() << ","
                                     << wrong.boundingRect().y() << "; " << shape.rectCount() << " rectangles";
    }
};

TEST_P(Interaction, PlainDragsMoveTheWindowOneToOneAndItReopensThere)
{
    const QRect before = Rect();
    const QPoint grab = before.topLeft() + QPoint(S(170), S(100));
    x->Drag(grab, grab + QPoint(137, 61));
    EXPECT_EQ(Rect(), before.translated(137, 61));
    // Up and left, past the screen's edges where the window manager opens
    // a window there (kwin and mutter pull a new window into the screen).
    const QPoint by = GetParam().pastTheEdges ? QPoint(-250, -179) : QPoint(-100, -20);
    const QPoint again = Rect().topLeft() + QPoint(S(170), S(100));
    x->Drag(again, again + by);
    const QRect moved = before.translated(QPoint(137, 61) + by);
    EXPECT_EQ(Rect(), moved);
    EXPECT_EQ(Restarted(moved), moved) << "Exit, then start: exactly where it was";
}

TEST_P(Interaction, TheCornerSizesDownToTheMinimumAndItReopensThatLarge)
{
    const QRect before = Rect();
    ExpectRoundedShape(QSize(600, 300));
    // Just inside the rounded corner: in the corner zone.
    const QPoint corner = before.bottomRight() - QPoint(S(8), S(8));
    x->Drag(corner, corner + QPoint(80, 40));
    EXPECT_EQ(Rect(), QRect(before.topLeft(), before.size() + QSize(80, 40)));
    const QRect sized(before.topLeft(), before.size() + QSize(80, 40));
    EXPECT_EQ(Restarted(sized), sized);
    // Narrower only: the picture is drawn again at once, for the new size.
    const QPoint narrow = Rect().bottomRight() - QPoint(S(8), S(8));
    x->Drag(narrow, narrow - QPoint(100, 0));
    // A busy window manager may still be sizing when the button is up.
    const QRect expectNarrowed(before.topLeft(), before.size() + QSize(80 - 100, 40));
    const QRect narrowed = x->WaitForRect(id, expectNarrowed, 2000);
    ASSERT_EQ(narrowed, expectNarrowed);
    // A compositor shows the picture with its next frame of the screen.
    const QImage fresh = Inner(Shown(SnapshotAtTheWindowsSize()));
    const auto shows = [&](const QImage& clock) { return XDesktop::Difference(clock, fresh) <= 2; };
    EXPECT_TRUE(shows(Eventually([this] { return Inner(Clock()); }, shows, 2000))) << "a stale picture after narrowing";
    const QPoint corner2 = Rect().bottomRight() - QPoint(S(8), S(8));
    x->Drag(corner2, before.topLeft() + QPoint(S(50), S(50)));
    EXPECT_EQ(Rect(), QRect(before.topLeft(), QSize(S(200), S(100))));
    // The rounded region follows the new size.
    ExpectRoundedShape(QSize(200, 100));
    // By an odd number of pixels, exactly: no resize increment (Qt's, of
    // the display's scale) applies. The clock takes Qt's out of the size
    // hints as soon as its event loop sees them written, and the window
    // manager reads them again: on a busy machine, a moment after the last
    // resize.
    const QRegularExpression increment(R"(resize increment: (\d\d|[2-9]))");
    const auto hints = [this] { return x->Run("xprop", {"-id", QString::number(id), "WM_NORMAL_HINTS"}); };
    EXPECT_FALSE(Eventually(
                     hints, [&](const QString& h) { return !h.contains(increment); }, 3000)
                     .contains(increment));
    x->Settle(); // for the window manager to read them again
    const QPoint corner3 = Rect().bottomRight() - QPoint(S(8), S(8));
    x->Drag(corner3, corner3 + QPoint(37, 21));
    const QRect odd(before.topLeft(), QSize(S(200) + 37, S(100) + 21));
    EXPECT_EQ(x->WaitForRect(id, odd, 2000), odd);
}

// What a drag chose is stored once the drag is over, while the clock runs:
// a kill a moment later (as a crash or a power cut would end it) loses
// neither the new place nor the new size.
TEST_P(Interaction, WhatADragChoseIsStoredAtOnceAndOutlivesAKill)
{
    const QRect before = Rect();
    const QPoint grab = before.topLeft() + QPoint(S(170), S(100));
    x->Drag(grab, grab + QPoint(137, 61));
    const QRect moved = before.translated(137, 61);
    ASSERT_EQ(x->WaitForRect(id, moved, 2000), moved);
    EXPECT_TRUE(EventuallyStored(moved)) << "the move, while the clock runs: " << x->ReadSettings().toStdString();

    const QPoint corner = moved.bottomRight() - QPoint(S(8), S(8));
    x->Drag(corner, corner + QPoint(70, 30));
    const QRect sized(moved.topLeft(), moved.size() + QSize(70, 30));
    ASSERT_EQ(x->WaitForRect(id, sized, 2000), sized);
    EXPECT_TRUE(EventuallyStored(sized)) << "the size, while the clock runs: " << x->ReadSettings().toStdString();

    ASSERT_EQ(x->EndClock(SIGKILL), -1) << "killed";
    id = x->StartClock({"--time", Time()});
    EXPECT_EQ(x->WaitForRect(id, sized, 5000), sized);
}

// Copies started while one runs (at login and again by hand) open beside
// it, as the clock's rule for copies places them, and keep nothing of that
// place, also once they end. A copy moved stores its own place; with the
// others gone, the next opens where that is.
TEST_P(Interaction, MoreCopiesOpenBesideTheFirstAndStoreOnlyWhereTheyAreMoved)
{
    // Small, so that the copies find room beside it at every scale.
    const QRect before = Rect();
    x->Drag(before.bottomRight() - QPoint(S(8), S(8)), before.topLeft() + QPoint(S(50), S(50)));
    const QRect first(before.topLeft(), QSize(S(200), S(100)));
    ASSERT_EQ(x->WaitForRect(id, first, 2000), first);
    ASSERT_TRUE(EventuallyStored(first)) << x->ReadSettings().toStdString();
    const QString stored = x->ReadSettings();
    const WindowRect at{first.x(), first.y(), first.width(), first.height()};
    const QSize screen = x->Screenshot().size();
    const ScreenArea area{{0, 0, screen.width(), screen.height()}, {0, 0, screen.width(), screen.height()}};
    const auto beside = [&](int copy) {
        const WindowRect r = BesideFrameRect(at, copy, {&area, 1}, S(kCopyGap));
        return QRect(r.x, r.y, r.width, r.height);
    };
    ASSERT_FALSE(beside(1).intersects(first));
    ASSERT_FALSE(beside(2).intersects(first) || beside(2).intersects(beside(1)));

    ClockProcess second(x->ConfigHome()), third(x->ConfigHome());
    const unsigned secondId = x->StartAnotherClock(second, {"--time", Time()});
    ASSERT_NE(secondId, 0u);
    EXPECT_EQ(x->WaitForRect(secondId, beside(1), 5000), beside(1));
    const unsigned thirdId = x->StartAnotherClock(third, {"--time", Time()});
    ASSERT_NE(thirdId, 0u);
    EXPECT_EQ(x->WaitForRect(thirdId, beside(2), 5000), beside(2));
    EXPECT_EQ(x->ReadSettings().toStdString(), stored.toStdString()) << "a place of opening was stored";

    // The second, moved, keeps its place; the third, ended as it opened,
    // changes nothing; the second opens there once it is the only copy.
    // (Away from the others, whose edges a window manager's move resists.)
    const QPoint grabSecond = beside(1).topLeft() + QPoint(S(100), S(50));
    x->Drag(grabSecond, grabSecond + QPoint(23, 41));
    const QRect moved = beside(1).translated(23, 41);
    ASSERT_EQ(x->WaitForRect(secondId, moved, 2000), moved);
    EXPECT_TRUE(EventuallyStored(moved)) << x->ReadSettings().toStdString();
    const QString storedMoved = x->ReadSettings();
    third.End();
    EXPECT_EQ(x->ReadSettings().toStdString(), storedMoved.toStdString())
        << "a copy that opened beside the others stored a place";
    second.End();
    ASSERT_EQ(x->EndClock(SIGKILL), -1) << "killed";
    id = x->StartClock({"--time", Time()});
    EXPECT_EQ(x->WaitForRect(id, moved, 5000), moved);
    // The locks that number the copies lie in the session's runtime
    // folder: the settings folder holds only the settings and their lock.
    EXPECT_EQ(QDir(x->ConfigHome() + "/uTorvel").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"QUORVANDE.conf", "QUORVANDE.conf.lock"}));
    EXPECT_EQ(QDir(x->RuntimeFolder() + "/quorvande").entryList({"*.copy-*"}, QDir::Files).size(), 3);
    EXPECT_EQ(QFileInfo(x->RuntimeFolder() + "/quorvande").permissions() &
                  ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                    QFile::ExeUser),
              QFile::Permissions{})
        << "others may reach the copies' locks";
}

TEST_P(Interaction, DragJustOutsideTheCornerZoneMoves)
{
    const QRect before = Rect();
    const QPoint outside(before.x() + before.width() - S(32), before.bottom() - S(8)); // x = right - zone
    x->Drag(outside, outside + QPoint(20, 20));
    EXPECT_EQ(Rect(), before.translated(20, 20));
}

// The drag threshold is the same length on the screen at every scale, and
// a drag just past it moves the window all the way.
TEST_P(Interaction, ADragJustPastTheThresholdMovesTheWholeWay)
{
    const QRect before = Rect();
    const QPoint grab = before.topLeft() + QPoint(S(170), S(100));
    const int past = S(10) + 5;
    x->Drag(grab, grab + QPoint(past, 0), 3);
    EXPECT_EQ(Eventually([this] { return Rect(); }, [&](const QRect& r) { return r != before; }, 2000),
              before.translated(past, 0));
    const QPoint again = Rect().topLeft() + QPoint(S(170), S(100));
    x->Drag(again, again + QPoint(0, S(10) - 3), 3);
    EXPECT_EQ(Rect(), before.translated(past, 0)) << "below the threshold: a click";
}

// A drag of small steps, whose threshold falls on a later one, moves the
// window all the way too (the window caught up with the pointer first),
// here from its default place to where no other window's edge is near.
TEST_P(Interaction, ADragOfSmallStepsMovesTheWholeWay)
{
    const QRect before = Rect();
    const QPoint grab = before.topLeft() + QPoint(S(120), S(120));
    x->Drag(grab, grab + QPoint(90, 50), 10);
    EXPECT_EQ(Eventually([this] { return Rect(); }, [&](const QRect& r) { return r != before; }, 2000),
              before.translated(90, 50));
}

// The pointer shows what a press would do: it sizes in the corner zone
// (unless Ctrl or Shift makes the press the view's), and moves elsewhere.
TEST_P(Interaction, TheCornerShowsTheSizeCursorWherePressingSizes)
{
    const QRect r = Rect();
    const auto cursorAt = [this](QPoint at) {
        x->MouseMove(at.x() - 1, at.y());
        x->MouseMove(at.x(), at.y());
        return x->Cursor();
    };
    const QImage inside = cursorAt(r.topLeft() + QPoint(S(300), S(150)));
    const QPoint corner = r.bottomRight() - QPoint(S(8), S(8));
    const QImage sizing =
        Eventually([&] { return cursorAt(corner); }, [&](const QImage& c) { return c != inside; }, 3000);
    EXPECT_NE(sizing, inside) << "an arrow where a press sizes the window";
    EXPECT_EQ(cursorAt(QPoint(r.x() + r.width() - S(32), corner.y())), inside) << "just outside the corner zone";
    x->KeyDown("ctrl");
    EXPECT_EQ(cursorAt(corner), inside) << "with Ctrl a press turns the clock";
    x->KeyUp("ctrl");
    EXPECT_EQ(cursorAt(corner), sizing);
}

TEST_P(Interaction, AClickOrATapLeavesTheWindowWhereItIs)
{
    const QRect before = Rect();
    const QPoint at = before.topLeft() + QPoint(S(200), S(120));
    x->MouseMove(at.x(), at.y());
    x->Run("xdotool", {"click", "1"}); // press and release within a few milliseconds
    x->Settle();
    x->MouseMove(at.x() + 100, at.y() + 50);
    x->MouseMove(at.x() + 160, at.y() + 90);
    EXPECT_EQ(Rect(), before) << "the window follows the pointer with no button held";
    // The keyboard is the program's, not held by a window manager's move.
    const QImage quiet = x->Screenshot();
    x->Key("Menu");
    EXPECT_TRUE(x->ScreenChangesFrom(quiet)) << "the menu key reaches the clock";
    x->Key("Escape");
}

TEST_P(Interaction, CtrlAndShiftDragsRightAfterAMoveTurnAndShiftTheClock)
{
    // A plain move first: with a window manager its release never reaches
    // the program, and the next press must still decide afresh.
    const QPoint grab = Rect().topLeft() + QPoint(S(300), S(150));
    x->Drag(grab, grab + QPoint(60, 30));
    const QRect place = Rect();
    ASSERT_EQ(place, QRect(S(30) + 60, S(30) + 30, S(600), S(300)));

    // Distances that are whole pixels at every scale: 48 device pixels are
    // 48, 32 or 24 of the program's.
    const auto drag = [&](const char* key, QPoint by) {
        const QPoint from = place.topLeft() + QPoint(S(240), S(120));
        x->MouseMove(from.x(), from.y());
        x->KeyDown(key);
        x->MouseDown(1);
        for (int i = 1; i <= 4; ++i)
            x->MouseMove(from.x() + by.x() * i / 4, from.y() + by.y() * i / 4);
        x->MouseUp(1);
        x->KeyUp(key);
    };
    const double s = x->Scale();
    drag("ctrl", {48, -24}); // a degree per pixel: yaw right, pitch up
    EXPECT_EQ(Rect(), place) << "the window stays where it is";
    const QString yaw = QString::number(48 / s), pitch = QString::number(-24 / s);
    const QImage turned = SnapshotAtTheWindowsSize({"--yaw", yaw, "--pitch", pitch});
    // A compositing window manager shows the last frame with its next one.
    const auto differenceFrom = [&](const QImage& snapshot) {
        const QImage shown = Inner(Shown(snapshot));
        return Eventually([&] { return XDesktop::Difference(Inner(Clock()), shown); },
                          [](int difference) { return difference <= 2; }, 2000);
    };
    EXPECT_LE(differenceFrom(turned), 2) << "turned as by --yaw " << yaw.toStdString();

    drag("shift", {48, 24}); // 0.05 units per pixel: right and down
    EXPECT_EQ(Rect(), place);
    const QImage shifted =
        SnapshotAtTheWindowsSize({"--yaw", yaw, "--pitch", pitch, "--shift-x", QString::number(48 / s * 0.05),
                                  "--shift-y", QString::number(-24 / s * 0.05)});
    EXPECT_LE(differenceFrom(shifted), 2) << "shifted as by --shift-x";
    EXPECT_GT(XDesktop::Difference(Inner(turned), Inner(shifted)), 30) << "the shift shows";
}

TEST_P(Interaction, RightClickOpensTheMenuAndEscapeClosesIt)
{
    const QPoint at = Rect().topLeft() + QPoint(S(220), S(120));
    // The menu hangs from the pointer, down and to the right.
    const QRect below(at.x() + 2, at.y() + 2, S(120), S(40));
    const QImage empty = x->Grab(below);
    x->MouseMove(at.x(), at.y());
    x->Run("xdotool", {"click", "3"});
    // A compositor may blend the same picture a level apart another time.
    const auto shows = [&](const QImage& seen) { return XDesktop::Difference(seen, empty) <= 2; };
    ASSERT_TRUE(x->WaitForPicture(below, [&](const QImage& seen) { return !shows(seen); })) << "no menu";
    x->Key("Escape");
    EXPECT_TRUE(x->WaitForPicture(below, shows)) << "the menu stays";
    EXPECT_EQ(x->Clock().state(), QProcess::Running);

    // The keyboard's menu key opens it too; its Exit item ends the program
    // and keeps the geometry.
    const QImage closed = x->Screenshot();
    x->Key("Menu");
    EXPECT_TRUE(x->ScreenChangesFrom(closed)) << "no menu from the menu key";
    x->Key("x");
    EXPECT_EQ(x->WaitClockExit(), 0);
    EXPECT_TRUE(x->ReadSettings().contains(QStringLiteral("WndX=%1\n").arg(S(30))));
}

// A tap (a press and release where the pointer stays) shows the date, as
// --snapshot --date draws it, for three seconds, then the time again; a
// drag never shows it.
TEST_P(Interaction, ATapShowsTheDateAWhileAndADragNever)
{
    const QImage time = Inner(Shown(SnapshotAtTheWindowsSize()));
    const QImage date = Inner(Shown(SnapshotAtTheWindowsSize({"--date"})));
    ASSERT_GT(XDesktop::Difference(time, date), 20);
    const auto shows = [&](const QImage& face) {
        return [&face](const QImage& seen) { return XDesktop::Difference(seen, face) <= 2; };
    };
    const auto inner = [&] { return Inner(Clock()); };
    const QPoint at = Rect().topLeft() + QPoint(S(200), S(120));
    x->MouseMove(at.x(), at.y());
    x->Run("xdotool", {"click", "1"});
    EXPECT_LE(XDesktop::Difference(Eventually(inner, shows(date), 5000), date), 2) << "no date after a tap";
    EXPECT_LE(XDesktop::Difference(Eventually(inner, shows(time), 10000), time), 2) << "the time never came back";

    const QRect before = Rect();
    x->Drag(at, at + QPoint(S(40), S(30)));
    ASSERT_NE(Eventually([&] { return Rect(); }, [&](const QRect& r) { return r != before; }), before) << "no drag";
    for (const QImage& seen : x->Pictures(Rect(), 1500))
        EXPECT_GT(XDesktop::Difference(Inner(seen), date), 20) << "a drag showed the date";
}

INSTANTIATE_TEST_SUITE_P(Desktops, Interaction, ::testing::ValuesIn(kDesktops), RowName);
INSTANTIATE_TEST_SUITE_P(MoreDesktops, Interaction, ::testing::ValuesIn(kMoreDesktops), RowName);

} // namespace

// The Windows program under Wine in a private X desktop, seen and driven as
// a user would: its window, its picture (against the Linux build's
// snapshot of the same time and camera: both draw with Mesa), its menu and
// dialogs, and what it leaves in the registry.
#include "frame/ChosenGeometry.h"
#include "frame/SaveSchedule.h"
#include "settings/win32/PrefDlgResources.h"
#include "tests/app/WindowsProgramFixture.h"

#include <QProcess>
#include <QTime>

#include <csignal>
#include <functional>
#include <utility>
#include <vector>

namespace {

TEST_F(WindowsProgram, FirstStartOpensAtTheDefaultPlaceTranslucentRoundedAndOffTheTaskbar)
{
    const QImage desktop = x.Screenshot();
    const unsigned id = Start();
    ASSERT_NE(id, 0u);
    const QRect window = x.WindowRect(id);
    EXPECT_EQ(window, QRect(30, 30, 600, 300));
    EXPECT_EQ(ClientArea(), window) << "the face is drawn smaller than the window, as on no other platform";
    const QString props = x.Run("xprop", {"-id", QString::number(id)});
    EXPECT_TRUE(props.contains("_NET_WM_WINDOW_OPACITY(CARDINAL) = 3233857728")) << props.toStdString();
    EXPECT_TRUE(props.contains("_NET_WM_STATE_SKIP_TASKBAR")) << props.toStdString();
    // The window (all of it the client area) less 3 pixels with rounded
    // corners, as on Linux.
    EXPECT_TRUE(
        x.Run("xwininfo", {"-shape", "-id", QString::number(id)}).contains("Window shape extents:  594x294+3+3"));
    const QImage shot = x.Screenshot();
    for (const QPoint p : {QPoint(31, 31), QPoint(32, 150), QPoint(35, 35), QPoint(627, 327)})
        EXPECT_EQ(shot.pixel(p), desktop.pixel(p)) << p.x() << "," << p.y();
    EXPECT_TRUE(ShowsSnapshot(desktop));
}

TEST_F(WindowsProgram, ExitStoresTheRectangleAsFourDwordsAndTheNextStartOpensThere)
{
    const unsigned id = Start();
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(wine.Settings().empty());
    x.Drag({300, 150}, {357, 183});
    const QRect moved(87, 63, 600, 300);
    EXPECT_EQ(x.WaitForRect(id, moved), moved);

    x.MenuCommand({400, 200}, "x");
    EXPECT_EQ(wine.WaitClockExit(), 0);
    EXPECT_EQ(wine.Settings(), (Values{{"WndX", "REG_DWORD 0x57"},
                                       {"WndY", "REG_DWORD 0x3f"},
                                       {"WndWidth", "REG_DWORD 0x258"},
                                       {"WndHeight", "REG_DWORD 0x12c"}}));

    const unsigned again = Start();
    ASSERT_NE(again, 0u);
    EXPECT_EQ(x.WindowRect(again), moved);
}

// What a drag chose is stored once the drag is over, while the clock runs:
// a kill a moment later loses neither the place nor the size.
TEST_F(WindowsProgram, WhatADragChoseIsStoredAtOnceAndOutlivesAKill)
{
    const unsigned id = Start();
    ASSERT_NE(id, 0u);
    x.Drag({300, 150}, {357, 183});
    const QRect moved(87, 63, 600, 300);
    ASSERT_EQ(x.WaitForRect(id, moved), moved);
    EXPECT_EQ(WaitForStoredRect(moved), moved) << "the move, while the clock runs";
    x.Drag(moved.bottomRight() - QPoint(14, 14), moved.bottomRight() + QPoint(40, 30) - QPoint(14, 14));
    const QRect sized(87, 63, 640, 330);
    ASSERT_EQ(x.WaitForRect(id, sized), sized);
    EXPECT_EQ(WaitForStoredRect(sized), sized) << "the size, while the clock runs";

    ::kill(static_cast<pid_t>(wine.ClockPid()), SIGKILL);
    EXPECT_EQ(wine.WaitClockExit(), -1);
    const unsigned again = Start();
    ASSERT_NE(again, 0u);
    EXPECT_EQ(x.WaitForRect(again, sized), sized);
}

// Copies started while one runs open beside it and keep nothing of that
// place, also once they end; moved, a copy stores its own. (Each copy runs
// until the test has seen it: one that just ended may still hold its
// number for a moment, while Wine lets go of it.)
TEST_F(WindowsProgram, ASecondCopyOpensBesideTheFirstAndStoresOnlyWhereItIsMoved)
{
    for (const auto& [name, value] :
         {std::pair{"WndX", "100"}, {"WndY", "80"}, {"WndWidth", "400"}, {"WndHeight", "200"}})
        wine.SetValue(name, "REG_DWORD", value);
    const unsigned first = Start();
    ASSERT_NE(first, 0u);
    ASSERT_EQ(x.WindowRect(first), QRect(100, 80, 400, 200));
    // A copy's window once it is at `place`, where the X server and Wine
    // both have it (a busy window manager may show it elsewhere first, and
    // a press before they agree goes astray); 0 if it never is.
    const auto openedAt = [&](QProcess& copy, const QRect& place) {
        const unsigned id = x.FindWindow("^QUORVANDE$", 20000, copy.processId());
        const QString wineHasIt =
            QStringLiteral("%1 %2 %3 %4\n").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
        const auto there = [&] {
            return x.WindowRect(id) == place &&
                   wine.Run({QStringLiteral(DIALOG_PROBE), "--windows", "QUORVANDE"}).remove('\r').contains(wineHasIt);
        };
        if (Eventually(
                there, [](bool b) { return b; }, 60000))
            return id;
        const QRect seen = x.WindowRect(id);
        ADD_FAILURE() << "window " << id << " at " << seen.x() << "," << seen.y() << " " << seen.width() << "x"
                      << seen.height() << " on the X server; Wine has "
                      << wine.Run({QStringLiteral(DIALOG_PROBE), "--windows", "QUORVANDE"}).toStdString();
        return 0u;
    };
    // To the right of the first; the third below it (no room to its left
    // or above).
    const QRect right(516, 80, 400, 200), below(100, 296, 400, 200);
    const unsigned second = openedAt(wine.LaunchAnotherClock(), right);
    ASSERT_NE(second, 0u);
    QProcess& thirdCopy = wine.LaunchAnotherClock();
    const unsigned third = openedAt(thirdCopy, below);
    ASSERT_NE(third, 0u);
    EXPECT_EQ(StoredRect(), QRect(100, 80, 400, 200)) << "a place of opening was stored";

    x.Drag({700, 150}, {737, 171});
    const QRect moved(553, 101, 400, 200);
    ASSERT_EQ(x.WaitForRect(second, moved), moved);
    EXPECT_EQ(WaitForStoredRect(moved), moved);
    // Closed as the window manager's close does (WM_CLOSE, as Exit).
    x.Run("wmctrl", {"-i", "-c", QString::number(third)});
    ASSERT_TRUE(thirdCopy.waitForFinished(15000));
    EXPECT_EQ(thirdCopy.exitCode(), 0);
    EXPECT_EQ(StoredRect(), moved) << "a copy that opened beside the others stored a place";
}

// The window on a table of desktops: Windows at 100 % and 200 % (Wine's
// display scale), with a window manager and without one (where Wine moves
// and sizes the window itself, as Windows does).
const DesktopRow kWindowsDesktops[] = {
    {.name = "Openbox"},
    {.name = "OpenboxScale2", .scale = 2},
    {.name = "BareX", .windowManager = false},
    {.name = "BareXScale2", .scale = 2, .windowManager = false},
};

class WindowsOnDesktops : public WindowsProgram, public ::testing::WithParamInterface<DesktopRow> {
protected:
    WindowsOnDesktops() : WindowsProgram({.windowManager = GetParam().windowManager, .wm = GetParam().wm}) {}

    // Started at the row's scale, and active, as after the user's first
    // click: Wine 8 takes the keyboard only when the window manager gives
    // it, and openbox gives it at a plain click, not at Shift and a
    // right-click (the extended menu's keys would go elsewhere).
    unsigned StartScaled()
    {
        if (Scale() != 1)
            wine.Run({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                      QString::number(qRound(96 * Scale())), "/f"});
        const unsigned id = Start();
        if (id != 0 && GetParam().windowManager)
            x.Run("xdotool", {"windowactivate", "--sync", QString::number(id)});
        return id;
    }
    double Scale() const { return GetParam().scale == 0 ? 1 : GetParam().scale; }
    int S(int pixels) const { return qRound(pixels * Scale()); }
    QRect DefaultRect() const { return {S(30), S(30), S(600), S(300)}; }
    // Well inside the window at the default place.
    QPoint Inside() const { return DefaultRect().topLeft() + QPoint(S(270), S(120)); }
};

TEST_P(WindowsOnDesktops, TheDefaultsTheCornerZoneAndTheMinimumScaleWithTheDisplay)
{
    const unsigned id = StartScaled();
    ASSERT_NE(id, 0u);
    const QRect start = DefaultRect();
    EXPECT_EQ(x.WindowRect(id), start);
    ExpectRoundedRegion(Scale());
    // 24 pixels (at 100 %) inside the corner: in the zone, which scales.
    const QPoint grip = start.bottomRight() + QPoint(1, 1) - QPoint(S(24), S(24));
    x.Drag(grip, grip + QPoint(50, 40));
    const QRect sized(start.topLeft(), start.size() + QSize(50, 40));
    EXPECT_EQ(x.WaitForRect(id, sized), sized);
    // 40 pixels (at 100 %) inside it: outside the zone, so a move.
    const QPoint inside = x.WindowRect(id).bottomRight() + QPoint(1, 1) - QPoint(S(40), S(40));
    x.Drag(inside, inside + QPoint(30, 20));
    const QPoint moved = start.topLeft() + QPoint(30, 20);
    EXPECT_EQ(Eventually([&] { return x.WindowRect(id).topLeft(); }, [&](const QPoint& p) { return p == moved; }),
              moved);
    // The window sizes itself, never below the minimum.
    const QRect r = x.WindowRect(id);
    const QPoint corner = r.bottomRight() + QPoint(1, 1) - QPoint(S(15), S(15));
    x.Drag(corner, r.topLeft());
    const QSize least(S(200), S(100));
    EXPECT_EQ(Eventually([&] { return x.WindowRect(id).size(); }, [&](const QSize& s) { return s == least; }), least);
}

// A press and release at once (a touchpad's tap) moves nothing but shows
// the date for three seconds, as on Linux; the window does not follow the
// pointer after it: the next drag moves it by its own travel from where
// it was.
TEST_P(WindowsOnDesktops, ATapShowsTheDateMovesNothingAndTheWindowFollowsNoPointerAfterIt)
{
    const QImage desktop = x.Screenshot();
    const unsigned id = StartScaled();
    ASSERT_NE(id, 0u);
    ASSERT_EQ(x.WindowRect(id), DefaultRect());
    // Every picture the clock shows for a while after the tap, then the
    // snapshots of the date at each half second they may show: a busy
    // machine may take longer than the date shows to compare one picture.
    const QRect client = ClientArea();
    ASSERT_FALSE(client.isEmpty());
    const QDateTime before = QDateTime::currentDateTime();
    x.MouseMove(Inside().x(), Inside().y());
    x.Run("xdotool", {"click", "1"});
    const std::vector<QImage> seen = x.Pictures(Inner(client), 5000);
    const bool date =
        Closest(seen, XDesktop::MomentsBetween(before, QDateTime::currentDateTime()), client, desktop, {"--date"}) <= 3;
    EXPECT_TRUE(date) << "no date after a tap, of " << seen.size() << " pictures";
    EXPECT_TRUE(ShowsSnapshot(desktop)) << "the time never came back";
    for (int step = 1; step <= 6; ++step)
        x.MouseMove(Inside().x() + step * 20, Inside().y() + step * 15);
    const QPoint from = Inside() + QPoint(120, 90);
    x.Drag(from, from + QPoint(30, 20));
    const QRect moved = DefaultRect().translated(30, 20);
    EXPECT_EQ(x.WaitForRect(id, moved), moved);
}

// Locked, neither a drag nor the corner moves or sizes the window, and
// what is stored stays; unlocked, a drag moves it again.
TEST_P(WindowsOnDesktops, LockedNoDragMovesOrSizesTheWindow)
{
    const unsigned id = StartScaled();
    ASSERT_NE(id, 0u);
    const QRect before = x.WindowRect(id);
    ASSERT_EQ(before, DefaultRect());
    x.MenuCommand(Inside(), "l", true);
    EXPECT_EQ(StoredValue("LockPlace"), "REG_DWORD 0x1");
    x.Drag(Inside(), Inside() + QPoint(57, 33));
    const QPoint corner = before.bottomRight() - QPoint(S(14), S(14));
    x.Drag(corner, corner + QPoint(40, 30));
    EXPECT_EQ(x.WindowRect(id), before) << "a locked clock moved or sized";
    EXPECT_EQ(StoredRect(), QRect(-1, -1, -1, -1)) << "a locked clock stored a place";

    x.MenuCommand(Inside(), "l", true);
    EXPECT_EQ(Eventually([&] { return wine.Dword("LockPlace"); }, [](auto v) { return v == 0; }, 5000), 0);
    x.Drag(Inside(), Inside() + QPoint(57, 33));
    const QRect moved = before.translated(57, 33);
    EXPECT_EQ(x.WaitForRect(id, moved), moved);
    EXPECT_EQ(WaitForStoredRect(moved), moved);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowsOnDesktops, ::testing::ValuesIn(kWindowsDesktops), RowName);

TEST_F(WindowsProgram, TheCornerSizesTheWindowAndTheRegionFollows)
{
    const unsigned id = Start();
    ASSERT_NE(id, 0u);
    // 15 pixels inside the bottom-right corner: in the 32-pixel zone and
    // inside the rounded region.
    x.Drag({615, 315}, {665, 355});
    const QRect sized(30, 30, 650, 340);
    EXPECT_EQ(x.WaitForRect(id, sized), sized);
    // Its client area is the whole window: the shape the X server holds is
    // the window less 3 pixels.
    EXPECT_TRUE(
        x.Run("xwininfo", {"-shape", "-id", QString::number(id)}).contains("Window shape extents:  644x334+3+3"));
    ExpectRoundedRegion();
}

TEST_F(WindowsProgram, CtrlDragTurnsAndShiftDragShiftsTheClockInPlace)
{
    const QImage desktop = x.Screenshot();
    const unsigned id = Start();
    ASSERT_NE(id, 0u);
    const QRect window = x.WindowRect(id);
    x.KeyDown("ctrl");
    x.Drag({300, 150}, {320, 160});
    x.KeyUp("ctrl");
    EXPECT_EQ(x.WindowRect(id), window);
    EXPECT_TRUE(ShowsSnapshot(desktop, {"--yaw", "20", "--pitch", "10"}));

    x.KeyDown("shift");
    x.Drag({300, 150}, {340, 130});
    x.KeyUp("shift");
    EXPECT_EQ(x.WindowRect(id), window);
    EXPECT_TRUE(ShowsSnapshot(desktop, {"--yaw", "20", "--pitch", "10", "--shift-x", "2", "--shift-y", "1"}));
}

TEST_F(WindowsProgram, TheAboutBoxShowsItsTextsAndClosesWithEnter)
{
    ASSERT_NE(Start(), 0u);
    x.MenuCommand({300, 150}, "a");
    const QStringList texts = DialogTexts("バージョン情報 QUORVANDE");
    ASSERT_EQ(texts.size(), 5) << texts.join('\n').toStdString();
    EXPECT_EQ(texts[0], "バージョン情報 QUORVANDE");
    EXPECT_TRUE(texts[1].startsWith("-1|Static|")); // the icon
    EXPECT_EQ(texts[2], "-1|Static|QUORVANDE Version 1.1.0");
    EXPECT_EQ(texts[3], "-1|Static|Copyright (C) 2026 uTorvel");
    EXPECT_EQ(texts[4], "1|Button|OK");
    x.Key("Return");
    EXPECT_TRUE(
        Eventually([&] { return DialogTexts("バージョン情報 QUORVANDE").isEmpty(); }, [](bool b) { return b; }, 5000));
    EXPECT_TRUE(wine.ClockRunning());
}

// After a dialog, the menu has the keyboard again: Escape closes it, a
// letter chooses its item.
TEST_F(WindowsProgram, AfterPreferencesTheMenuTakesItsKeys)
{
    ASSERT_NE(Start(), 0u);
    x.MenuCommand({300, 150}, "comma");
    ASSERT_FALSE(DialogTexts("環境設定").isEmpty());
    x.Key("Return");
    ASSERT_TRUE(Eventually([&] { return DialogTexts("環境設定").isEmpty(); }, [](bool b) { return b; }, 5000));
    // The menu opens below the clock's bottom edge, over the bare desktop.
    const QPoint at{560, 320};
    const QRect belowClock(565, 340, 120, 30);
    const QImage before = x.Grab(belowClock);
    const auto menu = [&] { return x.Grab(belowClock) != before; };
    x.OpenMenu(at);
    ASSERT_TRUE(Eventually(
        menu, [](bool open) { return open; }, 5000))
        << "no menu";
    x.Key("Escape");
    EXPECT_FALSE(Eventually(
        menu, [](bool open) { return !open; }, 5000))
        << "Escape left the menu open";
    x.MenuCommand(at, "a");
    EXPECT_EQ(DialogTexts("バージョン情報 QUORVANDE").value(0), "バージョン情報 QUORVANDE")
        << "the letter chose nothing";
    x.Key("Escape");
}

// The first two lines of text in `area` (dark on a light ground), from the
// first one's first ink on, `width` wide and one line's pitch high: two
// different texts drawn in a font that lacks their characters come out as
// the same row of boxes.
std::pair<QImage, QImage> FirstTwoLines(const QImage& area, int width)
{
    const auto rowInked = [&](int y) {
        for (int x = 0; x < area.width(); ++x)
            if (qGray(area.pixel(x, y)) < 160)
                return true;
        return false;
    };
    std::vector<int> tops;
    for (int y = 0; y < area.height() && tops.size() < 2; ++y)
        if (rowInked(y) && (y == 0 || !rowInked(y - 1)))
            tops.push_back(y);
    if (tops.size() < 2)
        return {};
    int left = area.width();
    for (int y = tops[0]; y < tops[1]; ++y)
        for (int x = 0; x < left; ++x)
            if (qGray(area.pixel(x, y)) < 160)
                left = x;
    const int pitch = tops[1] - tops[0];
    return {area.copy(left, tops[0], width, pitch), area.copy(left, tops[1], width, pitch)};
}

// Wine with no font mapped for Japanese, as a fresh prefix has it: the menus
// and the dialogs still draw their texts with real glyphs, in a font the
// program finds installed, and their letters still choose their items.
class WindowsWithoutAJapaneseFontMapped : public WindowsProgram {
protected:
    void SetUp() override
    {
        WindowsProgram::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        int code = 0;
        wine.Run({"reg", "delete", "HKCU\\Software\\Wine\\Fonts\\Replacements", "/v", "MS UI Gothic", "/f"}, &code);
        ASSERT_EQ(code, 0);
        wine.Run({"reg", "add", "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", "/v",
                  "MS Shell Dlg", "/d", "Tahoma", "/f"},
                 &code);
        ASSERT_EQ(code, 0);
    }
};

TEST_F(WindowsWithoutAJapaneseFontMapped, TheMenusAndDialogsShowRealGlyphs)
{
    const unsigned id = Start();
    ASSERT_NE(id, 0u);
    // The window manager need not focus a window that starts after others
    // of Wine's: for the letters.
    x.Run("xdotool", {"windowactivate", "--sync", QString::number(id)});
    const QPoint at{300, 150};
    x.OpenMenu(at, true);
    // Once the menu has drawn its rows; where the system has it (the clock
    // beneath goes on changing).
    const auto lines = [&] {
        const QStringList v = wine.Run({QStringLiteral(DIALOG_PROBE), "--menu"}).trimmed().split(' ');
        const QRect menu = v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
        return menu.height() > 150 ? FirstTwoLines(x.Screenshot().copy(menu.adjusted(4, 4, -4, -4)), 50)
                                   : std::pair<QImage, QImage>{};
    };
    // On top and normal, each seven characters and a mnemonic; the round
    // mark of normal's lies left of the text.
    const auto [onTop, normal] = Eventually(
        lines, [](const auto& l) { return !l.first.isNull(); }, 5000);
    ASSERT_FALSE(onTop.isNull()) << "no extended menu, or no lines of text in it";
    EXPECT_GT(XDesktop::Difference(onTop, normal), 100) << "two texts drawn alike: boxes";
    x.Key("comma"); // the letter of Preferences, in a menu the program draws
    ASSERT_FALSE(DialogTexts("環境設定").isEmpty()) << "the letter chose nothing";
    // The two check boxes' texts, past their boxes, once drawn.
    std::vector<QRect> boxes;
    for (const QString& line :
         wine.Run({QStringLiteral(DIALOG_PROBE), "--rects", "環境設定"}).split('\n', Qt::SkipEmptyParts)) {
        const QStringList v = line.trimmed().split('|');
        if (v.size() == 5 && (v[0] == QString::number(IDC_CHECK_SHADOW) || v[0] == QString::number(IDC_CHECK_TASKBAR)))
            boxes.emplace_back(v[1].toInt() + 20, v[2].toInt(), 40, v[4].toInt());
    }
    ASSERT_EQ(boxes.size(), 2u);
    const auto unlike = [&] {
        const QImage dialog = x.Screenshot();
        return XDesktop::Difference(dialog.copy(boxes[0]), dialog.copy(boxes[1]));
    };
    EXPECT_GT(Eventually(
                  unlike, [](int d) { return d > 100; }, 5000),
              100)
        << "two texts drawn alike: boxes";
    x.Key("Escape");
}

// Whether a line of text is one cell drawn again and again at a pitch (a
// font's box for every character it lacks), over its first `width` pixels.
bool RowOfLikeCells(const QImage& line, int width)
{
    for (int pitch = 3; pitch <= 30; ++pitch) {
        int most = 0;
        for (int y = 0; y < line.height(); ++y)
            for (int x = 0; x + pitch < width && x + pitch < line.width(); ++x)
                most = std::max(most, std::abs(qGray(line.pixel(x, y)) - qGray(line.pixel(x + pitch, y))));
        if (most <= 40)
            return true;
    }
    return false;
}

// The box that says a store failed draws its Japanese line with real
// glyphs too, in a font the program finds installed.
TEST_F(WindowsWithoutAJapaneseFontMapped, TheFailedStoresBoxShowsRealGlyphs)
{
    wine.SetValue("WndX", "REG_DWORD", "30"); // the settings' key, to lock
    ASSERT_NE(Start(), 0u);
    int code = -1;
    wine.Run({QStringLiteral(DIALOG_PROBE), "--writable", "Software\\uTorvel\\QUORVANDE\\UserDefault", "0"}, &code);
    ASSERT_EQ(code, 0);
    x.Drag({300, 150}, {340, 170});
    const auto box = [&] {
        const QStringList v = wine.Run({QStringLiteral(DIALOG_PROBE), "--box", "QUORVANDE"}).trimmed().split(' ');
        return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
    };
    const QRect shown = Eventually(
        box, [](const QRect& r) { return !r.isEmpty(); }, 20000);
    ASSERT_FALSE(shown.isEmpty()) << "no box";
    // Its first line of text, right of the icon and below the title bar,
    // once drawn.
    const auto firstLine = [&] {
        return FirstTwoLines(x.Screenshot().copy(shown.adjusted(70, 30, -10, -10)), 150).first;
    };
    const QImage line = Eventually(
        firstLine, [](const QImage& l) { return !l.isNull(); }, 5000);
    ASSERT_FALSE(line.isNull()) << "no text in the box";
    EXPECT_FALSE(RowOfLikeCells(line, 60)) << "the Japanese line drawn as boxes";
    x.Key("Return");
}

// From the keyboard (Shift+F10), the menu opens at the clock's top-left
// corner rather than at the screen's. F6 and Shift+F6 do nothing.
TEST_F(WindowsProgram, TheKeyboardOpensTheMenuAtTheClock)
{
    wine.SetValue("WndX", "REG_DWORD", "400"); // well away from the screen's corner
    wine.SetValue("WndY", "REG_DWORD", "300");
    const unsigned id = Start();
    ASSERT_NE(id, 0u);
    x.Run("xdotool", {"windowactivate", "--sync", QString::number(id)});
    const QRect window = x.WindowRect(id);
    x.Key("F6");
    x.Key("shift+F6");
    const QPoint inMenu = ClientArea().topLeft() + QPoint(30, 8);
    const QRgb before = x.Screenshot().pixel(inMenu);
    // The Menu key alone opens the plain menu, which has no 24-hour item;
    // with Shift held the extended one, which has.
    x.Key("Menu");
    EXPECT_TRUE(Eventually([&] { return x.Screenshot().pixel(inMenu); }, [&](QRgb p) { return p != before; }) != before)
        << "the Menu key opened no menu";
    x.Key("h");
    x.Key("Escape");
    x.Key("shift+Menu");
    x.Key("h");
    EXPECT_EQ(StoredValue("Hour24"), "REG_DWORD 0x1")
        << "the Menu key with Shift held opened no extended menu, or the Menu key alone did";
    // The extended menu's first item is on top.
    x.Key("shift+Menu");
    x.Key("Down");
    x.Key("Return");
    EXPECT_EQ(StoredValue("Layer"), "REG_DWORD 0x1");
    x.Key("shift+F10");
    EXPECT_NE(Eventually([&] { return x.Screenshot().pixel(inMenu); }, [&](QRgb p) { return p != before; }, 5000),
              before);
    x.Key("a");
    EXPECT_EQ(DialogTexts("バージョン情報 QUORVANDE").value(0), "バージョン情報 QUORVANDE");
    x.Key("Escape");
    EXPECT_TRUE(wine.ClockRunning());
    EXPECT_EQ(x.WindowRect(id), window);
}

// What Wine itself does with any program's window, which the clock cannot
// do better than: a plain window of the tests' own (tests/win32/
// PlainWindow.cpp) shows it, beside one that differs in a single respect
// and gets what the other does not. Wine asks the window manager for no
// window's activation: a window has the keyboard only where openbox gives
// it, which it does not to a tool window after its message box, nor on a
// right press with Shift held; and it moves no window of a program's below
// the others.
class WineItself : public WindowsProgram {
protected:
    // Starts the plain window with `args`; its window id once it shows.
    unsigned StartPlain(const QStringList& args)
    {
        wine.LaunchClock(args, QStringLiteral(PLAIN_WINDOW));
        return x.FindWindow("^PlainWindow", 20000);
    }
    // How many keys it has been sent, once `expected` or after a while.
    QString Keys(unsigned window, const QString& expected)
    {
        return Eventually(
            [&] {
                return x.Run("xdotool", {"getwindowname", QString::number(window)}).trimmed();
            },
            [&](const QString& caption) { return caption == expected; }, 3000);
    }
    // Another program's window, made active.
    unsigned OtherWindow(QProcess& logo)
    {
        x.Launch(logo, "xlogo", {"-geometry", "200x200+90+90"});
        const unsigned id = x.FindWindow("^xlogo$", 10000);
        Activate(id);
        return id;
    }
    void Activate(unsigned window) { x.Run("xdotool", {"windowactivate", "--sync", QString::number(window)}); }
};

TEST_F(WineItself, AfterItsMessageBoxAToolWindowGetsNoKeysAnOrdinaryOneDoes)
{
    for (const bool tool : {true, false}) {
        SCOPED_TRACE(tool ? "tool window" : "ordinary window");
        QStringList args{"--box"};
        if (tool)
            args << "--tool";
        const unsigned window = StartPlain(args);
        ASSERT_NE(window, 0u);
        ASSERT_NE(x.FindWindow("^PlainBox$", 10000), 0u);
        x.Key("Return");
        ASSERT_EQ(Eventually([&] { return x.FindWindow("^PlainBox$", 0); }, [](unsigned id) { return id == 0; }), 0u);
        x.Key("a");
        EXPECT_EQ(Keys(window, tool ? "PlainWindow 0" : "PlainWindow 1"), tool ? "PlainWindow 0" : "PlainWindow 1");
        wine.Run({"taskkill", "/im", "PlainWindow.exe", "/f"});
        wine.WaitClockExit();
    }
}

TEST_F(WineItself, ARightPressWithShiftHeldGivesAnInactiveWindowNoKeysAPlainOneDoes)
{
    QProcess logo;
    const unsigned other = OtherWindow(logo);
    ASSERT_NE(other, 0u);
    const unsigned window = StartPlain({"--tool"});
    ASSERT_NE(window, 0u);
    for (const bool shift : {true, false}) {
        SCOPED_TRACE(shift ? "with Shift" : "plain");
        Activate(other);
        x.MouseMove(450, 250);
        if (shift)
            x.KeyDown("shift");
        x.MouseDown(3);
        x.MouseUp(3);
        if (shift)
            x.KeyUp("shift");
        x.Key("a");
        EXPECT_EQ(Keys(window, shift ? "PlainWindow 0" : "PlainWindow 1"), shift ? "PlainWindow 0" : "PlainWindow 1");
    }
    XDesktop::End(&logo);
}

// The other window is under it, as X stacks them.
TEST_F(WineItself, AWindowPutBehindTheOthersStaysAboveThem)
{
    QProcess logo;
    const unsigned other = OtherWindow(logo);
    ASSERT_NE(other, 0u);
    const unsigned window = StartPlain({"--bottom"});
    ASSERT_NE(window, 0u);
    ASSERT_EQ(Keys(window, "PlainWindow bottom"), "PlainWindow bottom");
    x.Settle();
    const QString stacking = x.Run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    const auto at = [&](unsigned id) {
        return stacking.indexOf(QStringLiteral("0x%1").arg(id, 0, 16), 0, Qt::CaseInsensitive);
    };
    ASSERT_GE(at(other), 0) << stacking.toStdString();
    ASSERT_GE(at(window), 0) << stacking.toStdString();
    EXPECT_GT(at(window), at(other)) << "Wine put the window below: " << stacking.toStdString();
    XDesktop::End(&logo);
}

TEST_F(WindowsProgram, PreferencesOkWritesTheFourValuesAndCancelNone)
{
    ASSERT_NE(Start(), 0u);
    x.MenuCommand({300, 150}, "comma");
    const QStringList texts = DialogTexts("環境設定");
    EXPECT_EQ(texts,
              (QStringList{"環境設定", "1|Button|OK", "2|Button|キャンセル", "1001|Button|セグメントカラー",
                           "1003|Button|基板カラー", "1000|Button|シャドウ付き", "1005|Button|ツールバーボタンを表示*",
                           "1002|Static|", "1004|Static|", "-1|Static|*アプリケーション再起動後に有効となります"}));
    // Every text has room in its control, whatever the font.
    for (const QString& line : wine.Run({QStringLiteral(DIALOG_PROBE), "--room", "環境設定", "MS Shell Dlg", "8"})
                                   .split('\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.trimmed().split('|');
        ASSERT_EQ(f.size(), 3);
        EXPECT_GE(f[2].toInt(), f[1].toInt()) << "control " << f[0].toStdString();
    }
    x.Key("Escape");
    ASSERT_TRUE(Eventually([&] { return DialogTexts("環境設定").isEmpty(); }, [](bool b) { return b; }, 5000));
    x.Settle();
    EXPECT_TRUE(wine.Settings().empty()) << "Cancel writes nothing";

    x.MenuCommand({300, 150}, "comma");
    ASSERT_FALSE(DialogTexts("環境設定").isEmpty());
    x.Key("Return");
    const Values four{{"ColorLC", "REG_DWORD 0x324032"},
                      {"ColorSubst", "REG_DWORD 0x8cc8a0"},
                      {"NoToolWindow", "REG_DWORD 0x0"},
                      {"Shadow", "REG_DWORD 0x0"}};
    EXPECT_EQ(Eventually([&] { return wine.Settings(); }, [&](const Values& v) { return v == four; }, 5000), four);
}

// How many pixels of `image` are exactly `color`.
int Count(const QImage& image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF) ? 1 : 0;
    return n;
}

// The system's colour chooser starts on black with the default of the
// colour being edited as its first custom colour; the clock takes a chosen
// colour only after the preferences' OK, and Cancel drops it.
TEST_F(WindowsProgram, TheColourChooserStartsOnBlackWithTheDefaultAsACustomColour)
{
    const QImage desktop = x.Screenshot();
    ASSERT_NE(Start(), 0u);
    x.MenuCommand({300, 150}, "comma");
    ASSERT_FALSE(DialogTexts("環境設定").isEmpty());
    for (const char* key : {"Tab", "Tab", "space"}) // from OK past Cancel to the segment colour button
        x.Key(key);
    unsigned chooser = x.FindWindow("^Color$", 5000);
    ASSERT_NE(chooser, 0u);
    x.Settle(); // its first paint
    EXPECT_GT(Count(x.Screenshot().copy(x.WindowRect(chooser)), qRgb(50, 64, 50)), 50);
    x.Key("Return"); // the chooser's OK, on black
    EXPECT_TRUE(wine.Settings().empty()) << "nothing is stored before the preferences' OK";
    wine.Run({QStringLiteral(DIALOG_PROBE), "--click", "環境設定", "1"});
    EXPECT_EQ(StoredValue("ColorLC"), "REG_DWORD 0x0");
    x.WriteSettings("ColorLC=0");
    EXPECT_TRUE(ShowsSnapshot(desktop));

    x.MenuCommand({300, 150}, "comma");
    ASSERT_FALSE(DialogTexts("環境設定").isEmpty());
    wine.Run({QStringLiteral(DIALOG_PROBE), "--click", "環境設定", "1003"}); // the board colour button
    chooser = x.FindWindow("^Color$", 5000);
    ASSERT_NE(chooser, 0u);
    x.Settle();
    EXPECT_GT(Count(x.Screenshot().copy(x.WindowRect(chooser)), qRgb(160, 200, 140)), 50);
    x.Key("Return");
    wine.Run({QStringLiteral(DIALOG_PROBE), "--click", "環境設定", "2"});
    ASSERT_TRUE(Eventually([&] { return DialogTexts("環境設定").isEmpty(); }, [](bool b) { return b; }, 5000));
    x.Settle();
    EXPECT_EQ(wine.Dword("ColorSubst"), 0x8CC8A0) << "Cancel keeps the stored colour";
    EXPECT_TRUE(ShowsSnapshot(desktop));
}

// The extended menu (a right-click with Shift held) and what its options
// do; the plain menu has none of them.
TEST_F(WindowsProgram, TheExtendedMenusOptionsAreStoredAndTakeEffect)
{
    const QImage desktop = x.Screenshot();
    const unsigned id = Start();
    ASSERT_NE(id, 0u);
    const QPoint at{300, 150};
    const auto exStyle = [&] {
        return wine.Run({QStringLiteral(DIALOG_PROBE), "--exstyle", "QUORVANDE"}).trimmed().toUInt(nullptr, 16);
    };
    x.MenuCommand(at, "t");
    x.Key("Escape");
    EXPECT_EQ(wine.Settings().count("Layer"), 0u) << "the plain menu has an option";

    x.MenuCommand(at, "t", true);
    EXPECT_EQ(StoredValue("Layer"), "REG_DWORD 0x1");
    EXPECT_NE(exStyle() & 0x8u, 0u) << "not topmost";
    x.MenuCommand(at, "n", true);
    EXPECT_EQ(Eventually([&] { return exStyle() & 0x8u; }, [](unsigned v) { return v == 0; }, 3000), 0u);
    EXPECT_EQ(StoredValue("Layer"), "REG_DWORD 0x0");

    // The same value the installer writes for a start at sign-in.
    const QStringList run{"reg", "query", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run", "/v", "QUORVANDE"};
    x.MenuCommand(at, "s", true);
    const QString value =
        Eventually([&] { return wine.Run(run); }, [](const QString& v) { return v.contains("REG_SZ"); }, 3000);
    EXPECT_TRUE(QRegularExpression(R"(REG_SZ\s+"[A-Z]:\\.*\\QUORVANDE\.exe"\r?\n)").match(value).hasMatch())
        << value.toStdString();
    x.MenuCommand(at, "s", true);
    EXPECT_FALSE(Eventually([&] { return wine.Run(run); }, [](const QString& v) { return !v.contains("REG_SZ"); }, 3000)
                     .contains("REG_SZ"));

    // Locked (see LockedNoDragMovesOrSizesTheWindow), a Ctrl-drag still
    // turns the clock; the menu brings the starting view back.
    x.MenuCommand(at, "l", true);
    EXPECT_EQ(StoredValue("LockPlace"), "REG_DWORD 0x1");
    x.KeyDown("ctrl");
    x.Drag(at, at + QPoint(20, 10));
    x.KeyUp("ctrl");
    EXPECT_TRUE(ShowsSnapshot(desktop, {"--yaw", "20", "--pitch", "10"}));
    x.MenuCommand(at, "r", true);
    EXPECT_TRUE(ShowsSnapshot(desktop));

    x.MenuCommand(at, "h", true);
    EXPECT_EQ(StoredValue("Hour24"), "REG_DWORD 0x1");
    x.WriteSettings("Hour24=1"); // the snapshot reads the Linux build's settings
    EXPECT_TRUE(ShowsSnapshot(desktop));
    // The opacity pop-up: 50 %, the layered window's alpha at once.
    x.MenuCommand(at, "o", true); // the pop-up opens on 100 %
    for (const char* key : {"Down", "Down", "Down", "Return"})
        x.Key(key);
    EXPECT_EQ(StoredValue("Opacity"), "REG_DWORD 0x80");
    const auto opacity = [&] { return x.Run("xprop", {"-id", QString::number(id), "_NET_WM_WINDOW_OPACITY"}); };
    EXPECT_TRUE(Eventually(
                    opacity, [](const QString& v) { return v.contains("= 2155905152"); }, 3000)
                    .contains("= 2155905152"))
        << opacity().toStdString();
    // The options come first: Exit is still the last item.
    x.MenuCommand(at, "Up", true);
    x.Key("Return");
    EXPECT_EQ(wine.WaitClockExit(), 0) << "the last item is not Exit";
}

TEST_F(WindowsProgram, StoredSwitchesAndColoursAreUsed)
{
    wine.SetValue("NoToolWindow", "REG_DWORD", "1");
    wine.SetValue("Shadow", "REG_DWORD", "7");
    wine.SetValue("ColorLC", "REG_DWORD", QString::number(0x0000C0));
    wine.SetValue("ColorSubst", "REG_DWORD", QString::number(0x404040));
    const QImage desktop = x.Screenshot();
    const unsigned id = Start();
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(x.Run("xprop", {"-id", QString::number(id), "_NET_WM_STATE"}).contains("SKIP_TASKBAR"));
    // The snapshot reads the same values from the Linux build's settings.
    x.WriteSettings("Shadow=7\nColorLC=192\nColorSubst=4210752");
    EXPECT_TRUE(ShowsSnapshot(desktop));
}

// Values that are not the program's (another type) and places no screen
// shows any more give the defaults, or a window the user can reach; what
// is stored at the end is the user's rectangle, not the fit.
TEST_F(WindowsProgram, OddStoredGeometryOpensAReachableWindow)
{
    struct Row {
        const char* name;
        QStringList values; // name type data, repeated
        QRect expected;
        QRect kept; // stored after an Exit: what the user chose, not the fit
    };
    const Row rows[] = {
        {"text values",
         {"WndWidth", "REG_SZ", "700", "WndHeight", "REG_SZ", "abc"},
         QRect(30, 30, 600, 300),
         QRect(30, 30, 600, 300)},
        {"off every screen",
         {"WndX", "REG_DWORD", "5000", "WndY", "REG_DWORD", "4000"},
         QRect(30, 30, 600, 300),
         QRect(5000, 4000, 600, 300)},
        {"larger than the screen",
         {"WndWidth", "REG_DWORD", "100000", "WndHeight", "REG_DWORD", "100000"},
         QRect(0, 0, 1600, 1000),
         QRect(30, 30, 16384, 16384)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        wine.Run({"reg", "delete", "HKCU\\Software\\uTorvel", "/f"});
        for (int i = 0; i + 2 < row.values.size(); i += 3)
            wine.SetValue(row.values[i], row.values[i + 1], row.values[i + 2]);
        const unsigned id = Start();
        ASSERT_NE(id, 0u);
        EXPECT_EQ(x.WindowRect(id), row.expected);
        // Exit from the menu the keyboard opens at the active clock: Wine
        // takes a screen-sized window for a full-screen one, and now and
        // then lays an input window of its own over it, whose clicks go on
        // to the desktop (the window manager's own menu opens).
        x.Run("xdotool", {"windowactivate", "--sync", QString::number(id)});
        const int windows = x.ViewableWindows();
        x.Key("Menu");
        ASSERT_GT(Eventually([&] { return x.ViewableWindows(); }, [&](int now) { return now > windows; }), windows)
            << "no menu";
        x.Key("x");
        EXPECT_EQ(wine.WaitClockExit(), 0);
        EXPECT_EQ(StoredRect(), row.kept);
    }
}

// The settings key cannot be written: the drags' stores fail, and the
// clock says so in one message box of its own (owned by its window, which
// waits for it), not one a drag: once the user has answered it, the next
// drags' stores fail without a word. Once the key can be written again,
// the next try stores the place, which a kill then loses no more.
TEST_F(WindowsProgram, AStoreThatFailsIsTriedAgainUntilItLandsAndSaysSoOnce)
{
    for (const auto& [name, value] :
         {std::pair{"WndX", "30"}, {"WndY", "30"}, {"WndWidth", "600"}, {"WndHeight", "300"}})
        wine.SetValue(name, "REG_DWORD", value);
    const QString key = "Software\\uTorvel\\QUORVANDE\\UserDefault";
    const auto writable = [&](bool can) {
        int code = -1;
        wine.Run({QStringLiteral(DIALOG_PROBE), "--writable", key, can ? "1" : "0"}, &code);
        return code == 0;
    };
    const unsigned id = Start();
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(writable(false));
    const auto boxes = [&] {
        return wine.Run({QStringLiteral(DIALOG_PROBE), "--owners", "QUORVANDE"})
            .remove('\r')
            .split('\n')
            .filter("#32770");
    };
    for (int i = 1; i <= 3; ++i) {
        x.Drag({300 + 20 * (i - 1), 150}, {300 + 20 * i, 150 + 10});
        if (i == 1) {
            ASSERT_EQ(Eventually(
                          boxes, [](const QStringList& b) { return !b.isEmpty(); }, 20000),
                      QStringList{"#32770|QUORVANDE.Frame"})
                << "not one box, the clock's";
            x.Key("Return");
            ASSERT_TRUE(Eventually(boxes, [](const QStringList& b) { return b.isEmpty(); }).isEmpty());
        }
        x.WaitOut(static_cast<int>(CSaveSchedule::kQuiet + CSaveSchedule::kInterval));
    }
    EXPECT_EQ(boxes(), QStringList{}) << "told again";
    EXPECT_EQ(StoredRect(), QRect(30, 30, 600, 300));
    ASSERT_TRUE(writable(true));
    const QRect moved(90, 60, 600, 300);
    EXPECT_EQ(WaitForStoredRect(moved), moved) << "never tried again";
    ::kill(static_cast<pid_t>(wine.ClockPid()), SIGKILL);
    EXPECT_EQ(wine.WaitClockExit(), -1);
    EXPECT_EQ(StoredRect(), moved);
}

// As on Linux, a move another program asks for (wmctrl) and the window
// manager's move (an Alt+drag) are the user's: stored as they are made,
// and again at the end, where the window then stands.
TEST_F(WindowsProgram, TheWindowManagersMovesAreStoredAsTheUsers)
{
    struct Row {
        const char* what;
        std::function<void(unsigned)> act;
        QRect moved;
    };
    const Row rows[] = {
        {"another program's move",
         [&](unsigned id) {
             x.Run("wmctrl", {"-i", "-r", QString::number(id), "-e", "0,200,150,-1,-1"});
         },
         {200, 150, 600, 300}},
        {"the window manager's move, an Alt+drag",
         [&](unsigned) {
             x.KeyDown("alt");
             x.Drag({400, 250}, {400 + 60, 250 + 40});
             x.KeyUp("alt");
         },
         {260, 190, 600, 300}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const unsigned id = Start();
        ASSERT_NE(id, 0u);
        // The window manager's placing as the window opens is over.
        x.WaitOut(CChosenGeometry::kPlacingMs);
        r.act(id);
        ASSERT_EQ(x.WaitForRect(id, r.moved), r.moved);
        EXPECT_EQ(WaitForStoredRect(r.moved), r.moved) << "not stored as it was made";
        x.MenuCommand(r.moved.center(), "x");
        EXPECT_EQ(wine.WaitClockExit(), 0);
        EXPECT_EQ(StoredRect(), r.moved) << "at the end";
    }
}

TEST_F(WindowsProgram, TheEndOfTheSessionStoresThePlace)
{
    const unsigned id = Start();
    ASSERT_NE(id, 0u);
    x.Drag({300, 150}, {400, 250});
    const QPoint moved(130, 130);
    const auto place = [&] { return x.WindowRect(id).topLeft(); };
    ASSERT_EQ(Eventually(place, [&](const QPoint& p) { return p == moved; }), moved);
    wine.Run({"wineboot", "--end-session", "--shutdown"});
    wine.WaitClockExit();
    EXPECT_EQ(wine.Dword("WndX"), 130);
    EXPECT_EQ(wine.Dword("WndY"), 130);
}

// A file named on the command line must be a file that opens; it is read
// no further. Anything else is named in a message box and ends the program.
TEST_F(WindowsProgram, AFileThatCannotBeOpenedIsNamedAndNoClockAppears)
{
    struct Row {
        QStringList args;
        const char* says;
    };
    const Row rows[] = {
        {{"Z:\\nonexistent\\file.txt"}, "ファイルを開けません"},
        {{"Z:\\tmp"}, "Is a directory"},
        {{"Z:\\dev\\null"}, "ファイルを開けません"}, // a device: not opened as a file
        {{QStringLiteral(QUORVANDE_EXE), "second"}, "unexpected argument 'second'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(' ').toStdString());
        wine.LaunchClock(row.args);
        // A Wine busy on two processors takes its time to start a program;
        // the last row's box may still show meanwhile.
        const unsigned box = x.FindWindow("^QUORVANDE$", 30000, wine.ClockPid());
        ASSERT_NE(box, 0u);
        const QString texts = DialogTexts("QUORVANDE").join('\n');
        EXPECT_TRUE(texts.contains(QString::fromUtf8(row.says))) << texts.toStdString();
        // Its key once the window manager has given it the keyboard, which
        // a busy one does a while after the box shows.
        const auto active = [&] {
            return x.Run("xprop", {"-root", "_NET_ACTIVE_WINDOW"}).contains(QStringLiteral("0x%1").arg(box, 0, 16));
        };
        EXPECT_TRUE(Eventually(
            active, [](bool a) { return a; }, 10000))
            << "the box never had the keyboard";
        x.Key("Return");
        EXPECT_EQ(wine.WaitClockExit(), 1);
    }
    EXPECT_TRUE(wine.Settings().empty());

    // A file that opens is taken, and the clock runs.
    const unsigned id = Start({QStringLiteral(QUORVANDE_EXE)});
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(DialogTexts("QUORVANDE").value(1).isEmpty()) << "the clock's window, no message box";
}

} // namespace

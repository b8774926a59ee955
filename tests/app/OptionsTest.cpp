// The extended menu's options in the running clock, as a user meets them,
// on a table of X11 desktops: with a window manager (which keeps layers)
// and without one (where the layer items are disabled), at scale 1 and 2.
// Every place and distance is in screen (device) pixels.
#include "tests/support/DesktopClockTest.h"
#include "tests/support/Eventually.h"
#include "tests/support/SmallDisk.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const DesktopRow kDesktops[] = {
    {.name = "Openbox"},
    {.name = "OpenboxScale2", .scale = 2},
    {.name = "Xfwm4", .wm = "xfwm4"},
    {.name = "BareX", .windowManager = false},
};

class Options : public DesktopClockTest {
protected:
    // A time whose 24-hour face differs from its 12-hour one.
    Options() : DesktopClockTest("13:05:12.200") {}

    QPoint Inside() { return Rect().topLeft() + QPoint(S(150), S(100)); }
    void Option(const char* key) { x->MenuCommand(Inside(), key, true); }
    QString WmState() { return x->Run("xprop", {"-id", QString::number(id), "_NET_WM_STATE"}); }
    // The window manager takes a layer in its own time, after the clock
    // asked (and maybe after the clock stored it).
    bool EventuallyInState(const char* state, bool in = true)
    {
        return Eventually([&] { return WmState(); }, [&](const QString& s) { return s.contains(state) == in; })
                   .contains(state) == in;
    }
    bool Stored(const QString& line) { return x->ReadSettings().contains(line + "\n"); }
    bool EventuallyStored(const QString& line)
    {
        return Eventually([&] { return Stored(line); }, [](bool b) { return b; }, 5000);
    }
};

// Where two pictures of the screen differ.
QRect Changed(const QImage& a, const QImage& b)
{
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

// The plain right-click's menu is the File pop-up alone; with Shift held
// the options come first and the same File pop-up's items after them, so
// that Exit stays last. On top, normal and below are one choice: choosing
// one moves the round mark and nothing else. Where no window manager
// keeps layers, their items are there but disabled.
TEST_P(Options, AShiftedRightClickPutsTheOptionsBeforeTheUnchangedMenu)
{
    const QImage before = x->Screenshot();
    x->OpenMenu(Inside());
    const QImage plainShot = x->Screenshot();
    const QRect plain = Changed(before, plainShot);
    ASSERT_GT(plain.height(), S(40)) << "no menu";
    x->Key("Escape");
    ASSERT_TRUE(x->ScreenChangesFrom(plainShot));
    x->OpenMenu(Inside(), true);
    const QImage extendedShot = x->Screenshot();
    const QRect extended = Changed(before, extendedShot);
    EXPECT_EQ(extended.topLeft(), plain.topLeft());
    EXPECT_GT(extended.height(), plain.height() + S(8 * 16)) << "eight more items";
    // The File pop-up's rows at the bottom of both, but for the plain
    // menu's own top and right borders.
    const QRect rows = plain.adjusted(0, S(4), -S(4), 0);
    EXPECT_EQ(XDesktop::Difference(plainShot.copy(rows),
                                   extendedShot.copy(rows.translated(0, extended.bottom() - plain.bottom()))),
              0);

    x->Key("t"); // always on top
    if (!GetParam().windowManager) {
        x->Key("Escape");
        EXPECT_FALSE(x->ReadSettings().contains("Layer=")) << "a disabled item did something";
        return;
    }
    EXPECT_TRUE(EventuallyStored("Layer=1"));
    EXPECT_TRUE(EventuallyInState("_NET_WM_STATE_ABOVE")) << WmState().toStdString();
    // Opened again, the mark has gone from normal, the second row, to on
    // top, the first; no other row changed. (The mnemonics' underlines
    // of the first rows may be drawn otherwise once a key chose an item.)
    x->OpenMenu(Inside(), true);
    const QImage checkedShot = x->Screenshot();
    x->Key("Escape");
    const QRect marksColumn(extended.topLeft(), QSize(S(30), extended.height()));
    const QRect marks = Changed(extendedShot.copy(marksColumn), checkedShot.copy(marksColumn));
    EXPECT_GT(marks.height(), S(22)) << "not two rows' marks changed";
    EXPECT_LT(marks.bottom(), S(48)) << "a lower row's mark changed";
    const QRect lowerRows = extended.adjusted(0, S(48), 0, 0);
    EXPECT_EQ(XDesktop::Difference(extendedShot.copy(lowerRows), checkedShot.copy(lowerRows)), 0);
    // The keyboard finds the first option first and Exit last.
    x->OpenMenu(Inside(), true);
    x->Key("Down");
    x->Key("Down");
    x->Key("Return"); // normal again
    EXPECT_TRUE(EventuallyStored("Layer=0"));
    x->OpenMenu(Inside(), true);
    x->Key("Up");
    x->Key("Return");
    EXPECT_EQ(x->WaitClockExit(), 0) << "the last item is not Exit";
}

// On top, below, and back; kept across a restart; and a layer chosen
// through the window manager (as its own menu would) is kept too.
TEST_P(Options, TheLayerIsTheWindowManagersAndKeptAcrossARestart)
{
    if (!GetParam().windowManager)
        GTEST_SKIP() << "no window manager keeps layers; the items are disabled (see above)";
    Option("b");
    EXPECT_TRUE(EventuallyStored("Layer=2"));
    EXPECT_TRUE(EventuallyInState("_NET_WM_STATE_BELOW"));
    x->MenuCommand(Inside(), "x");
    ASSERT_EQ(x->WaitClockExit(), 0);
    id = x->StartClock({"--time", Time()});
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(EventuallyInState("_NET_WM_STATE_BELOW")) << "not below after a restart";
    x->Run("wmctrl", {"-i", "-r", QString::number(id), "-b", "remove,below"});
    x->Run("wmctrl", {"-i", "-r", QString::number(id), "-b", "add,above"});
    EXPECT_TRUE(EventuallyStored("Layer=1")) << x->ReadSettings().toStdString();
    Option("n"); // back to normal
    EXPECT_TRUE(EventuallyStored("Layer=0"));
    EXPECT_TRUE(EventuallyInState("_NET_WM_STATE_ABOVE", false));
}

// Locked: plain drags and the corner move and size nothing (nor does the
// window manager's own move), the corner shows no size cursor, and
// Ctrl-drags still turn the clock; the starting view comes back from the
// menu. 24-hour time shows what the snapshot of the stored settings shows.
TEST_P(Options, ALockedClockStaysPutButStillTurnsAndShowsTwentyFourHours)
{
    const QRect before = Rect();
    const QImage start = Clock();
    Option("l");
    ASSERT_TRUE(EventuallyStored("LockPlace=1"));
    x->Drag(Inside(), Inside() + QPoint(120, 70));
    const QPoint corner = before.bottomRight() - QPoint(S(8), S(8));
    x->MouseMove(corner.x() - 1, corner.y());
    x->MouseMove(corner.x(), corner.y());
    const QImage cornerCursor = x->Cursor();
    x->MouseMove(Inside().x(), Inside().y());
    EXPECT_EQ(cornerCursor, x->Cursor()) << "a size cursor on a locked window";
    x->Drag(corner, corner + QPoint(90, 60));
    if (GetParam().windowManager) {
        x->KeyDown("alt");
        x->Drag(Inside(), Inside() + QPoint(100, 80));
        x->KeyUp("alt");
    }
    EXPECT_EQ(Rect(), before);

    x->KeyDown("ctrl");
    x->Drag(Inside(), Inside() + QPoint(S(48), S(24)));
    x->KeyUp("ctrl");
    EXPECT_GT(XDesktop::Difference(Clock(), start), 20) << "Ctrl-drag no longer turns";
    Option("r");
    EXPECT_LE(XDesktop::Difference(Eventually([&] { return Clock(); },
                                              [&](const QImage& c) { return XDesktop::Difference(c, start) <= 2; }),
                                   start),
              2)
        << "not back at the starting view";

    Option("h");
    ASSERT_TRUE(EventuallyStored("Hour24=1"));
    const QImage shown =
        Eventually([&] { return Clock(); }, [&](const QImage& c) { return XDesktop::Difference(c, start) > 20; });
    EXPECT_LE(XDesktop::Difference(Inner(shown), Inner(Shown(SnapshotAtTheWindowsSize()))), 2)
        << "24-hour face not as the snapshot";
    EXPECT_GT(XDesktop::Difference(Inner(start), Inner(shown)), 20) << "still the 12-hour face";
}

// The opacity pop-up's choice sets the whole window's opacity at once (the
// window manager's property, which a compositor blends by), is stored as
// its alpha, and holds from the next start.
TEST_P(Options, TheOpacityChosenHoldsAtOnceAndFromTheNextStart)
{
    const auto opacity = [&] {
        return x->Run("xprop", {"-id", QString::number(id), "_NET_WM_WINDOW_OPACITY"}).trimmed();
    };
    const auto says = [](const char* value) {
        return [value](const QString& shown) { return shown.endsWith(QLatin1String(" = ") + value); };
    };
    EXPECT_TRUE(says("3233857728")(Eventually(opacity, says("3233857728")))) << "not 75 % at first";
    x->OpenMenu(Inside(), true);
    x->Key("o");                                               // the pop-up opens on 100 %
    for (const char* key : {"Down", "Down", "Down", "Return"}) // 88, 75, then 50 %
        x->Key(key);
    EXPECT_TRUE(EventuallyStored("Opacity=128"));
    EXPECT_TRUE(says("2155905152")(Eventually(opacity, says("2155905152")))) << opacity().toStdString();
    x->MenuCommand(Inside(), "x");
    ASSERT_EQ(x->WaitClockExit(), 0);
    id = x->StartClock({"--time", Time()});
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(says("2155905152")(Eventually(opacity, says("2155905152")))) << "not 50 % after a restart";
}

TEST_P(Options, StartAtLoginMakesAndRemovesTheAutostartEntry)
{
    const QString entry = x->ConfigHome() + "/autostart/com.utorvel.quorvande.desktop";
    Option("s");
    ASSERT_TRUE(Eventually([&] { return QFileInfo::exists(entry); }, [](bool b) { return b; }, 3000));
    QFile f(entry);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("\nExec=" QUORVANDE_BINARY "\n")) << text.toStdString();
    Option("s");
    EXPECT_FALSE(Eventually([&] { return QFileInfo::exists(entry); }, [](bool b) { return !b; }, 3000));
}

// Locked, the clock stores no place or size it did not have as it was
// locked, whatever moved it since: also a window manager that honours no
// hint (fluxbox, whose Alt+drag moves it all the same).
class LockedPlace : public Options {};

const DesktopRow kLockingDesktops[] = {
    {.name = "Openbox"},
    {.name = "Fluxbox", .wm = "fluxbox"},
    {.name = "FluxboxXftDpi192", .xftDpi = 192, .wm = "fluxbox"},
};

TEST_P(LockedPlace, TheWindowManagersOwnMoveIsNeverStored)
{
    const QRect before = Rect();
    Option("l");
    ASSERT_TRUE(EventuallyStored("LockPlace=1"));
    x->KeyDown("alt");
    x->Drag(Inside(), Inside() + QPoint(100, 80));
    x->KeyUp("alt");
    const bool honoursHints = QString(GetParam().wm) != "fluxbox";
    const QRect moved = honoursHints ? before : before.translated(100, 80);
    EXPECT_EQ(x->WaitForRect(id, moved, 3000), moved)
        << (honoursHints ? "moved, though locked" : "fluxbox no longer moves a locked window: the test shows nothing");
    x->MenuCommand(Inside(), "x");
    ASSERT_EQ(x->WaitClockExit(), 0);
    EXPECT_TRUE(Stored(QStringLiteral("WndX=%1\nWndY=%2\nWndWidth=%3\nWndHeight=%4")
                           .arg(before.x())
                           .arg(before.y())
                           .arg(before.width())
                           .arg(before.height())))
        << x->ReadSettings().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Desktops, Options, ::testing::ValuesIn(kDesktops), RowName);

// The extended menu of a clock another window was active over takes its
// letters, each time: awesome neither activates a window on a right press
// nor (with Shift held) on any.
class InactiveClock : public Options {};

const DesktopRow kInactiveDesktops[] = {
    {.name = "Openbox"},
    {.name = "Awesome", .wm = "awesome"},
    {.name = "Fluxbox", .wm = "fluxbox"},
};

TEST_P(InactiveClock, TheExtendedMenuTakesItsLettersEachTime)
{
    QProcess logo;
    x->Launch(logo, "xlogo", {"-geometry", "200x200+1000+500"});
    const unsigned other = x->FindWindow("^xlogo$", 10000);
    ASSERT_NE(other, 0u);
    const QPoint at = Inside();
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        // The other window made active with the pointer already over the
        // clock: no window manager's focus follows it there.
        x->MouseMove(at.x(), at.y());
        x->Run("xdotool", {"windowactivate", "--sync", QString::number(other)});
        x->Settle();
        ASSERT_TRUE(x->Run("xprop", {"-root", "_NET_ACTIVE_WINDOW"})
                        .contains(QStringLiteral("0x%1").arg(other, 0, 16)))
            << "the other window is not the active one";
        x->MenuCommand(at, "h", true);
        EXPECT_TRUE(EventuallyStored(i % 2 == 1 ? "Hour24=1" : "Hour24=0")) << "the letter chose nothing";
    }
    XDesktop::End(&logo);
}

INSTANTIATE_TEST_SUITE_P(Desktops, InactiveClock, ::testing::ValuesIn(kInactiveDesktops), RowName);
INSTANTIATE_TEST_SUITE_P(Desktops, LockedPlace, ::testing::ValuesIn(kLockingDesktops), RowName);

// A save of an option that fails (the disk is full) takes the option back:
// the face shows what is stored again, and the menu too, so that the same
// item chosen again, once there is room, turns the option on.
TEST(OptionNotSaved, TheFaceAndTheMenuGoBackToWhatIsStored)
{
    SmallDisk disk(256);
    if (!disk.Ok())
        GTEST_SKIP() << disk.SkipReason().toStdString();
    XDesktop x;
    const unsigned id = x.StartClock({"--time", "13:05:12"}, {"XDG_CONFIG_HOME=" + disk.Path()});
    ASSERT_NE(id, 0u);
    const QRect window = x.WindowRect(id);
    // The hours, below the seconds gauge and left of the colon.
    const QRect hours(window.x(), window.y() + window.height() * 45 / 100, window.width() * 35 / 100,
                      window.height() * 45 / 100);
    const QImage twelve = x.Grab(hours);
    const QPoint inside = window.topLeft() + QPoint(150, 100);
    const auto stored = [&] {
        QFile file(disk.Path() + "/uTorvel/QUORVANDE.conf");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    const auto boxes = [&] {
        const QString found = x.Run("xdotool", {"search", "--onlyvisible", "--name", "^QUORVANDE$"});
        return found.split('\n', Qt::SkipEmptyParts).size();
    };

    ASSERT_TRUE(disk.LeaveFree(0));
    x.MenuCommand(inside, "h", true);
    ASSERT_EQ(Eventually(
                  boxes, [](qsizetype n) { return n == 2; }, 10000),
              2)
        << "no word of the failed save";
    x.Key("Return");
    EXPECT_LE(
        XDesktop::Difference(Eventually([&] { return x.Grab(hours); },
                                        [&](const QImage& shown) { return XDesktop::Difference(shown, twelve) <= 2; }),
                             twelve),
        2)
        << "the face kept the option that was not stored";
    EXPECT_FALSE(stored().contains("Hour24=")) << stored().toStdString();

    ASSERT_TRUE(disk.LeaveFree(128));
    x.MenuCommand(inside, "h", true);
    EXPECT_TRUE(Eventually(
                    stored, [](const QString& s) { return s.contains("Hour24=1\n"); }, 5000)
                    .contains("Hour24=1\n"))
        << "the menu kept the option that was not stored";
    const auto changed = [&](const QImage& shown) { return XDesktop::Difference(shown, twelve) > 20; };
    EXPECT_GT(XDesktop::Difference(Eventually([&] { return x.Grab(hours); }, changed), twelve), 20)
        << "no 24-hour face";
}

} // namespace

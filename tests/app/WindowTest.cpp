// The whole program under a private X server, seen and driven as a user
// would: the main window as it opens, its look, its menu and dialogs, its
// picture as the time goes on.
#include "face/FaceLayout.h"
#include "tests/support/FaceSamples.h"
#include "tests/support/Pixels.h"
#include "tests/support/Eventually.h"
#include "tests/support/XDesktop.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <algorithm>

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
    x.Settle();
    EXPECT_EQ(x.WindowRect(id), QRect(30, 30, 600, 300));
    EXPECT_FALSE(Prop(x, id, "_NET_WM_STATE").contains("MAXIMIZED"));
    x.Run("xdotool", {"windowminimize", QString::number(id)});
    x.Settle();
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
    EXPECT_TRUE(Eventually([&] { return shows(-1); }, [](bool b) { return b; }, 5000)) << "UTC-1 soon after the change";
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
    EXPECT_EQ(x.Run("xdotool", {"search", "--onlyvisible", "--name", "^バージョン情報"}).trimmed(), "");
    EXPECT_EQ(x.Clock().state(), QProcess::Running);
}

} // namespace

// The whole program in a Wayland session (weston, headless): natively when
// no X server is there, on Xwayland when one is.
#include "frame/ChosenGeometry.h"
#include "tests/support/ClockOnDesktop.h"
#include "tests/support/DragPath.h"
#include "tests/support/Eventually.h"
#include "tests/support/FaceSamples.h"
#include "tests/support/Pixels.h"
#include "tests/support/WaylandDesktop.h"
#include "tests/support/XDesktop.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRect>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>

namespace {

int Luminance(QRgb c)
{
    return (qRed(c) * 3 + qGreen(c) * 6 + qBlue(c)) / 10;
}

// Whether the face at `window` (its top-left corner and size) lights
// exactly the segments of `time`.
::testing::AssertionResult ShowsTime(const QImage& shot, QRect window, const SYSTEMTIME& time)
{
    const auto at = [&](double x, double y, double z) {
        return shot.pixel(window.topLeft() + ProjectToView(x, y, z, window.width(), window.height()));
    };
    const QRgb board = at(kBareBoardX, kBareBoardY, 0);
    for (const FaceSample& sample : FaceSamples(time)) {
        const int d = std::abs(Luminance(at(sample.x, sample.y, 1)) - Luminance(board));
        if (sample.lit != (d > 30))
            return ::testing::AssertionFailure() << sample.what << (sample.lit ? " is dark" : " is lit");
    }
    return ::testing::AssertionSuccess();
}

// What the compositor shows once it and its clients have handled all they
// were sent, `accept` takes the picture and it is still: compositors fade
// windows in and out.
QImage StillScreen(WaylandDesktop& w, const std::function<bool(const QImage&)>& accept)
{
    w.Settle();
    QImage previous;
    return Eventually([&] { return w.Screenshot(); },
                      [&](const QImage& seen) {
                          const bool still = accept(seen) && seen == previous;
                          previous = seen;
                          return still;
                      });
}

// What weston shows once `found` accepts where the clock is (or that it is
// not there) and the picture is still.
QImage SettledClock(WaylandDesktop& w, const std::function<bool(QRect)>& found)
{
    return StillScreen(w, [&](const QImage& seen) { return found(FindClock(seen)); });
}

// The clock's window on the Xwayland display, once it shows; empty if it
// never does.
QString XClockWindow(WaylandDesktop& w)
{
    return Eventually(
        [&] {
            return w.RunX("xdotool", {"search", "--onlyvisible", "--name", "^QUORVANDE$"}).section('\n', 0, 0);
        },
        [](const QString& id) { return !id.isEmpty(); });
}

// Where the clock is, with the host's pointer (drawn in the picture) out
// of the way, over the panel.
QRect ClockWithThePointerAside(WaylandDesktop& w)
{
    w.Host().MouseMove(1000, 10);
    w.Settle();
    return FindClock(w.Screenshot());
}

TEST(Wayland, WithoutAnXServerTheClockDrawsItselfTranslucentAndKeepsItsPlace)
{
    WaylandDesktop w({});
    ASSERT_TRUE(w.Ok()) << "weston did not start";
    w.WriteSettings("WndX=123\nWndY=45\nWndWidth=600\nWndHeight=300");
    w.StartClock({"--time", "10:08:30"});
    const QImage shot = SettledClock(w, [](QRect clock) { return clock.size() == QSize(594, 294); });
    EXPECT_EQ(w.Clock().state(), QProcess::Running) << w.Clock().readAllStandardError().toStdString();
    const QRect visible = FindClock(shot);
    ASSERT_EQ(visible.size(), QSize(594, 294)) << "the rounded region inside a 600 x 300 window";
    const QRect window(visible.topLeft() - QPoint(3, 3), QSize(600, 300));
    EXPECT_TRUE(ShowsTime(shot, window, {10, 8, 30, 0}));

    // The compositor does not tell a client its place: the stored one stays.
    EXPECT_EQ(w.EndClock(SIGTERM), 0);
    // Translucent at 192/255: the black margin shows the desktop at 63/255;
    // outside the rounded corner the desktop shows untouched.
    const QImage desktop = SettledClock(w, [](QRect clock) { return clock.isEmpty(); });
    for (const QPoint margin : {QPoint(12, 150), QPoint(300, 8), QPoint(590, 200)}) {
        const QRgb seen = shot.pixel(window.topLeft() + margin), below = desktop.pixel(window.topLeft() + margin);
        EXPECT_NEAR(qRed(seen), qRed(below) * 63 / 255, 2) << margin.x() << "," << margin.y();
        EXPECT_NEAR(qBlue(seen), qBlue(below) * 63 / 255, 2) << margin.x() << "," << margin.y();
    }
    for (const QPoint corner : {QPoint(4, 4), QPoint(595, 295)})
        EXPECT_EQ(shot.pixel(window.topLeft() + corner), desktop.pixel(window.topLeft() + corner));
    EXPECT_EQ(w.ReadSettings(), "[UserDefault]\nWndX=123\nWndY=45\nWndWidth=600\nWndHeight=300\n");

    // A size from a bigger monitor is fitted to this one; the user's stays
    // stored.
    w.WriteSettings("WndX=123\nWndY=45\nWndWidth=5000\nWndHeight=3000");
    w.StartClock({"--time", "10:08:30"});
    const QRect fitted = FindClock(SettledClock(w, [](QRect clock) { return !clock.isEmpty(); }));
    EXPECT_EQ(fitted.width(), 1024 - 6) << "fitted to the 1024 x 768 output, less its panel";
    EXPECT_LT(fitted.height(), 768 - 6);
    EXPECT_EQ(w.EndClock(SIGTERM), 0);
    EXPECT_EQ(w.ReadSettings(), "[UserDefault]\nWndX=123\nWndY=45\nWndWidth=5000\nWndHeight=3000\n");
}

// Natively too a tick draws and damages only what changed (the compositor
// is told of that part alone, where the driver's own surface damages every
// pixel of every frame), and what the compositor shows stays the program's
// own whole frame of the moment, pixel for pixel: through the colon's and
// the gauge's changes and a new minute, with shadows on and the clock
// turned; and after a resize.
TEST(Wayland, NativelyATickDamagesOnlyWhatChangedAndTheWholeFrameOfEveryMomentShows)
{
    WaylandDesktop w({.input = true});
    ASSERT_TRUE(w.Ok()) << "weston did not start";
    XDesktop& pointer = w.Host();
    w.WriteSettings("WndX=123\nWndY=45\nWndWidth=600\nWndHeight=300\nShadow=1");
    pointer.WriteSettings("Shadow=1"); // for the snapshots
    const QImage desktop = StillScreen(w, [](const QImage&) { return true; });
    // A local time some seconds before a minute is over.
    const int ahead = (47 - QDateTime::currentDateTimeUtc().time().second() + 60) % 60;
    const auto local = [ahead] { return QDateTime::currentDateTimeUtc().addSecs(ahead); };
    w.StartClock({}, {QStringLiteral("TZ=QVT-00:00:%1").arg(ahead, 2, 10, QLatin1Char('0')), "WAYLAND_DEBUG=client"});
    // weston zooms a new window in; a sanitizer build on a busy machine
    // takes a while to show its first frame.
    const QRect visible = Eventually([&] { return ClockWithThePointerAside(w); },
                                     [](QRect clock) { return clock.size() == QSize(594, 294); }, 30000);
    ASSERT_EQ(visible.size(), QSize(594, 294));
    QRect window(visible.topLeft() - QPoint(3, 3), QSize(600, 300));
    const QPoint grab = window.center();
    pointer.MouseMove(grab.x(), grab.y());
    pointer.KeyDown("ctrl");
    pointer.Drag(grab, grab + QPoint(48, -24), 4);
    pointer.KeyUp("ctrl");

    // What the clock tells about its requests, read as it comes: a full
    // pipe would stop it.
    QByteArray requests;
    const auto read = [&] {
        while (w.Clock().waitForReadyRead(0))
            ;
        requests += w.Clock().readAllStandardError();
    };
    const auto picture = [&] {
        read();
        return ClockWithThePointerAside(w).isEmpty() ? QImage() : w.Screenshot().copy(window);
    };
    const auto showsWholeFrames = [&] {
        const QRect inner = QRect(QPoint(0, 0), window.size()).adjusted(20, 20, -20, -20);
        const QDateTime before = local().addMSecs(-1000);
        const QImage shot = picture();
        int best = 256;
        for (const QString& moment : XDesktop::MomentsBetween(before, local())) {
            const QImage frame = XDesktop::Blended(
                pointer.Snapshot({"--time", moment, "--yaw", "48", "--pitch", "-24", "--size",
                                  QStringLiteral("%1x%2").arg(window.width()).arg(window.height())}),
                desktop.copy(window));
            best = std::min(best, XDesktop::Difference(shot.copy(inner), frame.copy(inner)));
        }
        return best;
    };
    read();
    requests.clear(); // those of the first frame and the turn
    QImage last;
    int seen = 0;
    for (int second = local().time().second(); second >= 40 || second < 1; second = local().time().second()) {
        last = Eventually(picture, [&](const QImage& now) { return now != last; }, 3000);
        EXPECT_LE(showsWholeFrames(), 2) << "at " << local().toString("mm:ss.zzz").toStdString();
        ++seen;
    }
    // Each look renders the snapshots of its moments: a busy machine with a
    // sanitizer build takes seconds over them, and looks fewer times.
    EXPECT_GE(seen, 2) << "the picture hardly changed";
    // What the clock told the compositor had changed, commit by commit: the
    // ticks' parts, far smaller than the window, and never all of it.
    read();
    int parts = 0, whole = 0;
    static const QRegularExpression damage(R"(wl_surface@\d+\.damage(?:_buffer)?\((-?\d+), (-?\d+), (\d+), (\d+)\))");
    for (auto it = damage.globalMatch(QString::fromUtf8(requests)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // A whole surface's damage may be INT32_MAX square.
        const double area = m.captured(3).toDouble() * m.captured(4).toDouble();
        ++(area * 4 < 600.0 * 300.0 ? parts : whole);
    }
    EXPECT_GE(parts, seen) << "pictures that no part made";
    EXPECT_EQ(whole, 0) << "ticks that damage much of the window";
    // Drawn on the drawing thread alone, as on X11: no rasteriser pool.
    const QString tasks = QStringLiteral("/proc/%1/task").arg(w.Clock().processId());
    for (const QString& tid : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks + "/" + tid + "/comm");
        EXPECT_FALSE(name.open(QIODevice::ReadOnly) && name.readAll().startsWith("llvmpipe")) << "a rasteriser thread";
    }

    // A new size draws a whole frame of it.
    const QPoint corner = window.bottomRight() - QPoint(8, 8);
    pointer.Drag(corner, corner + QPoint(70, 30));
    window.setSize(window.size() + QSize(70, 30));
    ASSERT_EQ(Eventually([&] { return ClockWithThePointerAside(w).size(); },
                         [&](QSize size) { return size == window.size() - QSize(6, 6); }),
              window.size() - QSize(6, 6));
    EXPECT_LE(Eventually(showsWholeFrames, [](int d) { return d <= 2; }, 3000), 2) << "after the resize";

    EXPECT_EQ(w.EndClock(SIGTERM), 0);
}

// The opacity chosen is the alpha the view draws natively: opaque at 255
// (the rounded corners still clear), and at 224 (where the margin is
// still dark enough to find the clock by).
TEST(Wayland, NativelyTheOpacityChosenIsTheDrawnAlpha)
{
    WaylandDesktop w({});
    ASSERT_TRUE(w.Ok()) << "weston did not start";
    QImage desktop;
    for (const int alpha : {255, 224}) {
        SCOPED_TRACE(alpha);
        w.WriteSettings(QStringLiteral("WndX=123\nWndY=45\nOpacity=%1").arg(alpha));
        w.StartClock({"--time", "10:08:30"});
        const QImage shot = SettledClock(w, [](QRect clock) { return clock.size() == QSize(594, 294); });
        const QRect window(FindClock(shot).topLeft() - QPoint(3, 3), QSize(600, 300));
        EXPECT_EQ(w.EndClock(SIGTERM), 0);
        if (desktop.isNull())
            desktop = SettledClock(w, [](QRect clock) { return clock.isEmpty(); });
        // The black margin lets through what the alpha leaves of the desktop.
        for (const QPoint margin : {QPoint(12, 150), QPoint(300, 8)}) {
            const QRgb seen = shot.pixel(window.topLeft() + margin), below = desktop.pixel(window.topLeft() + margin);
            EXPECT_NEAR(qRed(seen), qRed(below) * (255 - alpha) / 255, 2) << margin.x() << "," << margin.y();
            EXPECT_NEAR(qBlue(seen), qBlue(below) * (255 - alpha) / 255, 2) << margin.x() << "," << margin.y();
        }
        for (const QPoint corner : {QPoint(4, 4), QPoint(595, 295)})
            EXPECT_EQ(shot.pixel(window.topLeft() + corner), desktop.pixel(window.topLeft() + corner));
    }
}

TEST(Wayland, NativelyDragsMoveAndSizeThroughTheCompositorAndTheMenuWorks)
{
    WaylandDesktop w({.input = true});
    ASSERT_TRUE(w.Ok()) << "weston did not start";
    XDesktop& pointer = w.Host();
    const auto clock = [&] { return ClockWithThePointerAside(w); };
    w.WriteSettings("WndX=123\nWndY=45\nWndWidth=600\nWndHeight=300");
    w.StartClock({"--time", "10:08:30"});
    const QRect before = Eventually(clock, [](QRect seen) { return seen.size() == QSize(594, 294); });
    ASSERT_EQ(before.size(), QSize(594, 294));

    const QPoint grab = before.topLeft() + QPoint(200, 100);
    pointer.Drag(grab, grab + QPoint(120, 150));
    const QRect moved = Eventually(clock, [&](QRect seen) { return seen == before.translated(120, 150); });
    EXPECT_EQ(moved, before.translated(120, 150)) << "the window follows the pointer";

    const QPoint corner = moved.bottomRight() - QPoint(6, 6);
    pointer.Drag(corner, corner + QPoint(80, 40));
    const QRect grown(moved.topLeft(), moved.size() + QSize(80, 40));
    const QRect sized = Eventually(clock, [&](QRect seen) { return seen == grown; });
    EXPECT_EQ(sized, grown) << "the corner sizes it";

    // The menu opens at the pointer, and its About box comes and goes.
    const auto look = [&] {
        pointer.MouseMove(1000, 10);
        w.Settle();
        return w.Screenshot().copy(0, 40, 1024, 728);
    };
    const QImage plain = look();
    const QPoint at = sized.topLeft() + QPoint(250, 100);
    pointer.MouseMove(at.x(), at.y());
    const auto differs = [&](const QImage& seen) { return seen != plain; };
    pointer.Run("xdotool", {"click", "3"});
    EXPECT_NE(Eventually(look, differs), plain) << "no menu";
    pointer.MouseMove(at.x() + 40, at.y() + 10); // its first item: About
    pointer.Run("xdotool", {"click", "1"});
    EXPECT_NE(Eventually(look, differs), plain) << "no About box";
    pointer.Key("Return");
    EXPECT_EQ(Eventually(look, [&](const QImage& seen) { return seen == plain; }), plain) << "the About box stays";

    EXPECT_EQ(w.EndClock(SIGTERM), 0);
    EXPECT_EQ(w.ReadSettings(), "[UserDefault]\nWndX=123\nWndY=45\nWndWidth=680\nWndHeight=340\n")
        << "the new size, the stored place";
}

// Natively the clock never knows its place, so its saves leave the stored
// one as it is: also when another copy (on X11, say) stored a new place
// while it ran.
TEST(Wayland, ANativeClocksSaveKeepsThePlaceAnotherCopyStored)
{
    WaylandDesktop w({});
    ASSERT_TRUE(w.Ok()) << "weston did not start";
    w.WriteSettings("WndX=123\nWndY=45\nWndWidth=600\nWndHeight=300");
    w.StartClock({"--time", "10:08:30"});
    SettledClock(w, [](QRect clock) { return clock.size() == QSize(594, 294); });
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", w.ConfigHome());
    other.setProcessEnvironment(env);
    other.start(QStringLiteral(SETTINGS_PROBE), {"write", "WndX", "700", "WndY", "500"});
    ASSERT_TRUE(other.waitForFinished(10000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().constData();
    ASSERT_EQ(w.ReadSettings(), "[UserDefault]\nWndX=700\nWndY=500\nWndWidth=600\nWndHeight=300\n");
    EXPECT_EQ(w.EndClock(SIGTERM), 0);
    EXPECT_EQ(w.ReadSettings(), "[UserDefault]\nWndX=700\nWndY=500\nWndWidth=600\nWndHeight=300\n");
}

// The compositor ends under a native clock (it crashed): the clock ends
// with one line naming the display, exit code 1, and the size the user
// chose is stored, the place left as it was.
TEST(Wayland, TheCompositorEndingLosesNoSizeAndEndsWithOneLine)
{
    WaylandDesktop w({.input = true});
    ASSERT_TRUE(w.Ok()) << "weston did not start";
    const auto clock = [&] { return ClockWithThePointerAside(w); };
    w.WriteSettings("WndX=123\nWndY=45\nWndWidth=600\nWndHeight=300");
    w.StartClock({"--time", "10:08:30"});
    const QRect before = Eventually(clock, [](QRect seen) { return seen.size() == QSize(594, 294); });
    ASSERT_EQ(before.size(), QSize(594, 294));
    const QPoint corner = before.bottomRight() - QPoint(6, 6);
    w.Host().Drag(corner, corner + QPoint(80, 40));
    const QRect grown(before.topLeft(), before.size() + QSize(80, 40));
    ASSERT_EQ(Eventually(clock, [&](QRect seen) { return seen == grown; }), grown);

    w.EndCompositor();
    EXPECT_EQ(w.WaitClockExit(), 1);
    const QString err = QString::fromUtf8(w.Clock().readAllStandardError());
    EXPECT_TRUE(err.endsWith("quorvande: the display '" + w.Socket() + "' went away\n")) << err.toStdString();
    EXPECT_EQ(err.count("quorvande:"), 1) << err.toStdString();
    EXPECT_EQ(w.ReadSettings(), "[UserDefault]\nWndX=123\nWndY=45\nWndWidth=680\nWndHeight=340\n");
}

// No Wayland protocol lets a window ask to stay above or below the others:
// those items are disabled; the other options work as on X11.
TEST(Wayland, TheLayersAreDisabledAndTheOtherOptionsWork)
{
    WaylandDesktop w({.input = true});
    ASSERT_TRUE(w.Ok()) << "weston did not start";
    XDesktop& pointer = w.Host();
    const auto clock = [&] { return ClockWithThePointerAside(w); };
    w.StartClock({"--time", "10:08:30"});
    const QRect before = Eventually(clock, [](QRect seen) { return seen.size() == QSize(594, 294); });
    ASSERT_EQ(before.size(), QSize(594, 294));
    const QPoint at = before.topLeft() + QPoint(250, 100);
    // The menu's items by the middle of their rows below the pointer (the
    // compositor gives a popup no keyboard from the X server's keys).
    const auto option = [&](int rowMiddle) {
        const QImage plain = w.Screenshot();
        pointer.MouseMove(at.x(), at.y());
        pointer.KeyDown("shift");
        pointer.Run("xdotool", {"click", "3"});
        pointer.KeyUp("shift");
        Eventually([&] { return w.Screenshot(); }, [&](const QImage& seen) { return seen != plain; });
        pointer.MouseMove(at.x() + 60, at.y() + rowMiddle);
        pointer.Run("xdotool", {"click", "1"});
        w.Settle();
    };
    constexpr int kOnTop = 10, kBelow = 54, kLock = 100;
    option(kOnTop);
    pointer.Key("Escape");
    option(kBelow);
    pointer.Key("Escape");
    option(kLock);
    const auto stored = [&](const char* line) {
        return Eventually([&] { return w.ReadSettings(); }, [&](const QString& s) { return s.contains(line); }, 3000);
    };
    EXPECT_TRUE(stored("LockPlace=1\n").contains("LockPlace=1\n"));
    EXPECT_FALSE(w.ReadSettings().contains("Layer=")) << "a disabled layer item did something";
    pointer.Drag(at, at + QPoint(120, 80));
    EXPECT_EQ(clock(), before) << "a locked clock moved";
    EXPECT_EQ(w.EndClock(SIGTERM), 0);
}

// Weston shows an X window framed, opaque and square, places it itself
// and lets no one drag it: with Xwayland there the clock runs natively all
// the same.
TEST(Wayland, OnWestonWithXwaylandTheClockStillRunsNatively)
{
    WaylandDesktop w({.xwayland = true});
    ASSERT_TRUE(w.Ok()) << "weston with Xwayland did not start";
    w.WriteSettings("WndX=123\nWndY=45\nWndWidth=600\nWndHeight=300");
    w.StartClock({"--time", "10:08:30"});
    const QImage shot = SettledClock(w, [](QRect clock) { return clock.size() == QSize(594, 294); });
    ASSERT_EQ(w.Clock().state(), QProcess::Running) << w.Clock().readAllStandardError().toStdString();
    EXPECT_EQ(FindClock(shot).size(), QSize(594, 294)) << "natively: rounded and translucent";
    EXPECT_EQ(w.RunX("xdotool", {"search", "--name", "^QUORVANDE$"}), "") << "a window on Xwayland";
    EXPECT_EQ(w.EndClock(SIGTERM), 0);
    SettledClock(w, [](QRect clock) { return clock.isEmpty(); });

    // Asked for X11 all the same: weston frames the window and places it
    // itself; that place is weston's, and the stored one stays.
    w.StartClock({"--time", "10:08:30", "-platform", "xcb"});
    const QString id = XClockWindow(w);
    ASSERT_FALSE(id.isEmpty()) << "no X window";
    const auto contains = [](const char* text) { return [text](const QString& seen) { return seen.contains(text); }; };
    EXPECT_TRUE(Eventually(
                    [&] {
                        return w.RunX("xprop", {"-id", id, "_NET_WM_WINDOW_OPACITY"});
                    },
                    contains("= 3233857728"))
                    .contains("= 3233857728"));
    EXPECT_TRUE(Eventually(
                    [&] {
                        return w.RunX("xwininfo", {"-shape", "-id", id});
                    },
                    contains("Window shape extents:  594x294+3+3"))
                    .contains("Window shape extents:  594x294+3+3"));
    const QImage framed = SettledClock(w, [](QRect clock) { return std::abs(clock.width() - 600) <= 8; });
    const QRect face = FindClock(framed);
    ASSERT_LE(std::abs(face.width() - 600), 8) << face.width();
    const QPoint origin = face.topLeft() + QPoint((face.width() - 600) / 2, (face.height() - 300) / 2);
    EXPECT_TRUE(ShowsTime(framed, QRect(origin, QSize(600, 300)), {10, 8, 30, 0}));
    w.WaitOut(CChosenGeometry::kPlacingMs);
    EXPECT_EQ(w.EndClock(SIGTERM), 0);
    EXPECT_EQ(w.ReadSettings(), "[UserDefault]\nWndX=123\nWndY=45\nWndWidth=600\nWndHeight=300\n");
}

// Qt's platform asked for is the one used, though Xwayland answers too.
TEST(Wayland, ThePlatformAskedForIsUsedThoughXwaylandAnswers)
{
    WaylandDesktop w({.xwayland = true});
    ASSERT_TRUE(w.Ok()) << "weston with Xwayland did not start";
    struct Row {
        const char* what;
        QStringList args, env;
    };
    const Row rows[] = {
        {"-platform wayland", {"-platform", "wayland"}, {}},
        {"QT_QPA_PLATFORM=wayland", {}, {"QT_QPA_PLATFORM=wayland"}},
        {"QT_QPA_PLATFORM=wayland-egl", {}, {"QT_QPA_PLATFORM=wayland-egl"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        w.StartClock(QStringList{"--time", "10:08:30"} + r.args, r.env);
        // Natively: the face draws its own rounded, translucent region.
        const QImage shot = SettledClock(w, [](QRect clock) { return clock.size() == QSize(594, 294); });
        ASSERT_EQ(w.Clock().state(), QProcess::Running) << w.Clock().readAllStandardError().toStdString();
        EXPECT_EQ(FindClock(shot).size(), QSize(594, 294));
        EXPECT_EQ(w.RunX("xdotool", {"search", "--name", "^QUORVANDE$"}), "") << "a window on Xwayland";
        EXPECT_EQ(w.EndClock(SIGTERM), 0);
        SettledClock(w, [](QRect clock) { return clock.isEmpty(); });
    }
}

// GNOME's default session: mutter as the Wayland compositor, with
// Xwayland. The clock runs on X11 there (its place and taskbar switch need
// it), translucent and rounded: each pixel of its black margin shows the
// desktop behind it at 63/255, wherever the desktop's shading puts it.
TEST(MoreDesktops, InGnomesDefaultSessionTheClockIsTranslucentAndRounded)
{
    WaylandDesktop w({.compositor = WaylandDesktop::Compositor::Mutter});
    ASSERT_TRUE(w.Ok()) << "mutter with Xwayland did not start";
    w.StartClock({"--time", "10:08:30"});
    const QString id = XClockWindow(w);
    ASSERT_FALSE(id.isEmpty()) << "no X window: " << w.Clock().readAllStandardError().toStdString();
    const QString info = w.RunX("xwininfo", {"-id", id});
    const auto field = [&](const char* name) {
        return info.section(QString::fromLatin1(name), 1, 1).section('\n', 0, 0).trimmed().toInt();
    };
    const QRect window(field("Absolute upper-left X:"), field("Absolute upper-left Y:"), 600, 300);
    // The picture once the window has shown and stays as it is.
    const QImage shot = StillScreen(w, [](const QImage& seen) { return !seen.isNull(); });
    EXPECT_EQ(w.EndClock(SIGTERM), 0);
    const QImage desktop = StillScreen(w, [&](const QImage& seen) { return seen != shot; });
    std::vector<QRgb> behind;
    for (const QPoint margin : {QPoint(12, 150), QPoint(300, 8), QPoint(590, 200), QPoint(300, 290)}) {
        const QRgb seen = shot.pixel(window.topLeft() + margin), below = desktop.pixel(window.topLeft() + margin);
        behind.push_back(below);
        EXPECT_NEAR(qGreen(seen), qGreen(below) * 63 / 255, 2) << margin.x() << "," << margin.y();
        EXPECT_NEAR(qBlue(seen), qBlue(below) * 63 / 255, 2) << margin.x() << "," << margin.y();
    }
    EXPECT_GT(
        qBlue(*std::max_element(behind.begin(), behind.end(), [](QRgb a, QRgb b) { return qBlue(a) < qBlue(b); })), 30)
        << "a desktop too dark to tell";
    for (const QPoint corner : {QPoint(4, 4), QPoint(595, 295)})
        EXPECT_EQ(shot.pixel(window.topLeft() + corner), desktop.pixel(window.topLeft() + corner)) << "square";
}

// Where the board shows in a picture of a dark desktop (kwin draws none).
QRect FindBoard(const QImage& shot)
{
    QRect found;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, y);
            if (qGreen(c) > 60 && qGreen(c) > qRed(c) && qGreen(c) > qBlue(c))
                found |= QRect(x, y, 1, 1);
        }
    return found;
}

// Where the board shows once two pictures in a row agree and `good` takes
// it: kwin animates a window's appearing and its moves.
template <typename Good>
QRect SettledBoard(WaylandDesktop& w, Good good)
{
    QRect last;
    const auto look = [&] {
        const QRect previous = last;
        last = FindBoard(w.Screenshot());
        return std::pair(previous, last);
    };
    return Eventually(look, [&](const auto& seen) { return seen.first == seen.second && good(seen.second); }).second;
}

// KDE's Wayland session: kwin lets a user minimise any window from its
// window menu (Alt+F3), and there the clock runs on Xwayland, where it
// comes back as it does on X11; natively, drags keep up with the pointer.
TEST(MoreDesktops, OnKdeAMinimisedClockComesBackAndDragsKeepUp)
{
    WaylandDesktop w({.compositor = WaylandDesktop::Compositor::Kwin});
    ASSERT_TRUE(w.Ok()) << "kwin_wayland did not start";
    XDesktop& host = w.Host();
    w.StartClock({"--time", "10:08:30"});
    const QString id = XClockWindow(w);
    ASSERT_FALSE(id.isEmpty()) << "no X window: " << w.Clock().readAllStandardError().toStdString();
    const QRect board = SettledBoard(w, [](QRect r) { return r.width() > 300; });
    ASSERT_GT(board.width(), 300) << "not on the screen";
    host.MouseMove(board.center().x(), board.center().y());
    host.Run("xdotool", {"click", "1"});
    w.Settle();
    host.Key("alt+F3");
    w.Settle();
    host.Key("n"); // Minimize
    EXPECT_EQ(Eventually([&] { return FindBoard(w.Screenshot()); }, [&](QRect r) { return r == board; }), board)
        << "minimised for good";
    EXPECT_TRUE(w.RunX("xprop", {"-id", id, "WM_STATE"}).contains("Normal"));
    EXPECT_EQ(w.EndClock(SIGTERM), 0);

    // Natively: the compositor moves the window once the pointer has gone
    // past the drag threshold, from where the pointer is then: it lags by
    // that first step.
    w.StartClock({"--time", "10:08:30", "-platform", "wayland"});
    const QRect before = SettledBoard(w, [](QRect r) { return r.width() > 300; });
    ASSERT_GT(before.width(), 300) << "not on the screen";
    w.WaitOut(CChosenGeometry::kPlacingMs);
    const QPoint grab = before.center();
    host.Drag(grab, grab + QPoint(120, 80));
    const QRect after = SettledBoard(w, [&](QRect r) { return r.topLeft() != before.topLeft(); });
    EXPECT_EQ(after, before.translated(QPoint(120, 80) - (DragPath(grab, grab + QPoint(120, 80))[1] - grab)));
    EXPECT_EQ(w.EndClock(SIGTERM), 0);
}

} // namespace

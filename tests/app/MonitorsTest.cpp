// The clock on more than one monitor, and on a display's second X screen:
// two monitors side by side at 192 dpi, where Qt's coordinates jump at the
// edge between them, with a window manager and without; the second screen
// of an X server with two, where the first is not the clock's. Drags,
// corners and taps there are as exact as anywhere, and what is stored is
// where the window is. Every place and distance is in device pixels.
#include "tests/support/Eventually.h"
#include "tests/support/SettingsFile.h"
#include "tests/support/XDesktop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <ostream>
#include <string>

namespace {

struct Row {
    const char* name;
    XDesktop::Options desktop;
    // Where the window (800 x 400 at 192 dpi) opens with its corner on the
    // second monitor and most of it on the first, and wholly on the
    // second; on a second X screen both on that screen.
    QPoint straddling;
    QPoint onTheSecond;
    // Openbox moves a window that a program sizes across the edge between
    // two monitors towards one of them, as it does an xlogo that xdotool
    // sizes (its own sizing with Alt and the right button does not): the
    // size is still the pointer's, and what is stored where it put it.
    bool pullsOntoOneMonitor = false;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

constexpr QSize kTwoMonitors(2560, 1024);

const Row kRows[] = {
    {.name = "TwoMonitorsXftDpi192Openbox",
     .desktop = {.xftDpi = 192, .screen = kTwoMonitors, .monitors = 2},
     .straddling = {700, 60},
     .onTheSecond = {1340, 60},
     .pullsOntoOneMonitor = true},
    {.name = "TwoMonitorsXftDpi192BareX",
     .desktop = {.windowManager = false, .xftDpi = 192, .screen = kTwoMonitors, .monitors = 2},
     .straddling = {700, 60},
     .onTheSecond = {1340, 60}},
    {.name = "TwoMonitorsXftDpi192KwinX11",
     .desktop = {.wm = "kwin_x11", .xftDpi = 192, .screen = kTwoMonitors, .monitors = 2},
     .straddling = {700, 60},
     .onTheSecond = {1340, 60}},
    {.name = "SecondScreenBareX",
     .desktop = {.windowManager = false, .screen = {1280, 800}, .secondScreen = true},
     .straddling = {30, 30},
     .onTheSecond = {30, 30}},
};

class Monitors : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        x = std::make_unique<XDesktop>(GetParam().desktop);
        ASSERT_TRUE(x->Ok());
        desktop = x->Screenshot();
    }

    int S(int pixels) const { return x->Scaled(pixels); }
    QRect Rect() { return x->WindowRect(id); }

    // Starts the clock with its window stored at `at`, as large as room on
    // one monitor leaves for a drag; where it opens.
    QRect StartAt(QPoint at)
    {
        const QSize size(S(400), S(200));
        x->WriteSettings(QStringLiteral("WndX=%1\nWndY=%2\nWndWidth=%3\nWndHeight=%4")
                             .arg(at.x())
                             .arg(at.y())
                             .arg(size.width())
                             .arg(size.height()));
        id = x->StartClock({"--time", "10:08:12"});
        const QRect opened(at, size);
        return id != 0 ? x->WaitForRect(id, opened) : QRect();
    }

    // The rectangle the settings hold, once it is `r` or after a while.
    QRect Stored(const QRect& r)
    {
        return Eventually([&] { return StoredRectIn(x->ReadSettings()); }, [&](const QRect& now) { return now == r; },
                          5000);
    }

    // What the window's inside shows now, and as the program draws the
    // time or (`date`) the date at its size, as this desktop shows it.
    QImage Inner(const QImage& picture) const
    {
        const int m = S(20);
        return picture.copy(m, m, picture.width() - 2 * m, picture.height() - 2 * m);
    }
    QImage Face(bool date)
    {
        const QRect r = Rect();
        QStringList options{"--time", "10:08:12", "--size", QStringLiteral("%1x%2").arg(r.width()).arg(r.height())};
        if (date)
            options << "--date";
        const QImage snapshot = x->Snapshot(options);
        return Inner(x->Composites() ? XDesktop::Blended(snapshot, desktop.copy(r)) : snapshot);
    }

    std::unique_ptr<XDesktop> x;
    QImage desktop;
    unsigned id = 0;
};

// Pressed on the second monitor, the corner of a window mostly on the first
// sizes it by the pointer's travel, and that size is stored.
TEST_P(Monitors, ACornerOnTheSecondMonitorSizesTheWindowByThePointersTravel)
{
    const QRect before = StartAt(GetParam().straddling);
    ASSERT_EQ(before.topLeft(), GetParam().straddling) << "opened elsewhere";
    const QPoint corner = before.bottomRight() - QPoint(S(8), S(8));
    x->Drag(corner, corner + QPoint(40, 20));
    const QSize size = before.size() + QSize(40, 20);
    const QRect sized = Eventually([&] { return Rect(); }, [&](const QRect& r) { return r.size() == size; }, 3000);
    EXPECT_EQ(sized.size(), size);
    if (!GetParam().pullsOntoOneMonitor) {
        EXPECT_EQ(sized.topLeft(), before.topLeft());
    }
    EXPECT_EQ(Stored(sized), sized) << "stored elsewhere than where the window is";
}

// Wholly on the second monitor: a tap shows the date, a drag moves the
// window by the pointer's travel, the corner sizes it, and what is stored,
// as each drag ends and as the session ends, is where it is.
TEST_P(Monitors, OnTheSecondMonitorATapShowsTheDateADragMovesAndTheStoreIsWhereTheWindowIs)
{
    const QRect before = StartAt(GetParam().onTheSecond);
    ASSERT_EQ(before.topLeft(), GetParam().onTheSecond) << "opened elsewhere";
    const QImage time = Face(false), date = Face(true);
    ASSERT_GT(XDesktop::Difference(time, date), 20);
    const auto shows = [](const QImage& face) {
        return [&face](const QImage& seen) { return XDesktop::Difference(seen, face) <= 2; };
    };
    const auto inner = [&] { return Inner(x->Screenshot().copy(Rect())); };
    const QPoint at = before.topLeft() + QPoint(S(200), S(120));
    x->MouseMove(at.x(), at.y());
    x->Run("xdotool", {"click", "1"});
    EXPECT_LE(XDesktop::Difference(Eventually(inner, shows(date), 5000), date), 2) << "no date after a tap";
    EXPECT_LE(XDesktop::Difference(Eventually(inner, shows(time), 10000), time), 2) << "the time never came back";
    ASSERT_EQ(Rect(), before) << "a tap moved the window";

    x->Drag(at, at + QPoint(120, 60));
    const QRect moved = before.translated(120, 60);
    EXPECT_EQ(x->WaitForRect(id, moved, 3000), moved);
    EXPECT_EQ(Stored(moved), moved);

    const QPoint corner = moved.bottomRight() - QPoint(S(8), S(8));
    x->Drag(corner, corner + QPoint(40, 20));
    const QRect sized(moved.topLeft(), moved.size() + QSize(40, 20));
    EXPECT_EQ(x->WaitForRect(id, sized, 3000), sized);
    EXPECT_EQ(x->EndClock(SIGTERM), 0);
    EXPECT_EQ(Stored(sized), sized) << "the end stored another place";
}

INSTANTIATE_TEST_SUITE_P(Desktops, Monitors, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace

// What every desktop must do alike, whatever it tells the clock: an X11
// desktop with a window manager and without, natively on weston, on the
// Xwayland of GNOME's and KDE's compositors, in a sway session (the
// Windows program's rows are in BothProgramsTest).
#include "tests/support/ClockOnDesktop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <ostream>

namespace {

struct Row {
    const char* name;
    std::function<std::unique_ptr<ClockOnDesktop>()> make;
    // Where the desktop tells the clock its place, it is stored too.
    bool placeStored;
    // sway places a window to the pixel, rounding the pointer's place.
    int slack = 0;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

const Row kRows[] = {
    {.name = "Openbox", .make = [] { return std::make_unique<X11Clock>(XDesktop::Options{}); }, .placeStored = true},
    {.name = "BareX",
     .make = [] { return std::make_unique<X11Clock>(XDesktop::Options{.windowManager = false}); },
     .placeStored = true},
    {.name = "Weston", .make = [] { return std::make_unique<WestonClock>(); }, .placeStored = false},
    {.name = "MutterXwayland",
     .make = [] { return std::make_unique<XwaylandClock>(WaylandDesktop::Compositor::Mutter); },
     .placeStored = true},
    {.name = "KwinXwayland",
     .make = [] { return std::make_unique<XwaylandClock>(WaylandDesktop::Compositor::Kwin); },
     .placeStored = true},
    {.name = "Sway", .make = [] { return std::make_unique<SwayClock>(); }, .placeStored = false, .slack = 1},
};

class EveryDesktop : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        clock = GetParam().make();
        ASSERT_TRUE(clock->Ok()) << "the desktop did not start";
    }
    bool Near(QSize a, QSize b) const
    {
        return std::abs(a.width() - b.width()) + std::abs(a.height() - b.height()) <= GetParam().slack;
    }
    std::unique_ptr<ClockOnDesktop> clock;
};

// The corner sizes the window by the pointer's travel; the size is stored
// at once, and a clock killed without warning reopens that large.
TEST_P(EveryDesktop, TheCornerSizesTheWindowAndTheSizeOutlivesAKill)
{
    ASSERT_TRUE(clock->Start({"--time", "10:08:30"}));
    const QRect before = clock->WaitForWindow([](const QRect& r) { return r.size() == QSize(600, 300); });
    ASSERT_EQ(before.size(), QSize(600, 300));
    ASSERT_TRUE(clock->Settle());
    const QPoint corner = before.bottomRight() - QPoint(6, 6);
    clock->Drag(corner, corner + QPoint(80, 40));
    const QSize grown = before.size() + QSize(80, 40);
    const QRect sized = clock->WaitForWindow([&](const QRect& r) { return r.size() != before.size(); });
    EXPECT_TRUE(Near(sized.size(), grown)) << sized.width() << "x" << sized.height();
    const QRect stored = clock->WaitForStored([&](const QRect& r) { return r.size() == sized.size(); });
    EXPECT_EQ(stored.size(), sized.size());
    if (GetParam().placeStored)
        EXPECT_EQ(stored.topLeft(), sized.topLeft());
    else
        EXPECT_EQ(stored.topLeft(), QPoint(-1, -1)) << "a place no one told the clock was stored";

    clock->End(SIGKILL);
    ASSERT_TRUE(clock->Start({"--time", "10:08:30"}));
    const QRect again = clock->WaitForWindow([&](const QRect& r) { return r.size() == sized.size(); });
    EXPECT_EQ(again.size(), sized.size()) << "reopened at another size";
    EXPECT_EQ(clock->End(SIGTERM), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, EveryDesktop, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace

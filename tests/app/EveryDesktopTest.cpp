// What every desktop must do alike, whatever it tells the clock: an X11
// desktop with a window manager and without, natively on weston, on the
// Xwayland of GNOME's and KDE's compositors, in a sway session (the
// Windows program's rows are in BothProgramsTest).
#include "tests/support/ClockOnDesktop.h"

#include "tests/support/DragPath.h"
#include "tests/support/Eventually.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>

namespace {

struct Row {
    const char* name;
    std::function<std::unique_ptr<ClockOnDesktop>()> make;
    // Where the desktop tells the clock its place, it is stored too.
    bool placeStored;
    // sway places a window to the pixel, rounding the pointer's place.
    int slack = 0;
    // A compositor that moves or sizes from where the pointer is as the
    // move begins (sway), not from the press: the window lags the pointer
    // by its first step beyond the drag threshold.
    bool lagsAStep = false;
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
    {.name = "Sway", .make = [] { return std::make_unique<SwayClock>(); }, .placeStored = false, .slack = 1, .lagsAStep = true},
};

class EveryDesktop : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        clock = GetParam().make();
        ASSERT_TRUE(clock->Ok()) << "the desktop did not start";
    }
    // How far (across and down together) a drag from `from` to `to` may
    // leave the window short of the pointer.
    int Slack(QPoint from, QPoint to) const
    {
        return GetParam().slack + (GetParam().lagsAStep ? (DragPath(from, to)[1] - from).manhattanLength() : 0);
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
    EXPECT_LE(std::abs(sized.width() - grown.width()) + std::abs(sized.height() - grown.height()),
              Slack(corner, corner + QPoint(80, 40)))
        << sized.width() << "x" << sized.height();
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

// A picture with `hidden` painted over: where the pointer may show.
QImage Without(QImage picture, const QRect& hidden)
{
    picture.convertTo(QImage::Format_RGB32);
    QPainter(&picture).fillRect(hidden, Qt::magenta);
    return picture;
}

// A click whose pointer wobbles a few pixels, within the drag threshold,
// is a tap: the date shows a while and nothing moves. A drag beyond the
// threshold moves the window by the pointer's travel. (At 10:59 the face
// cannot be taken for a date: no day is the 59th.)
TEST_P(EveryDesktop, AWobblingClickShowsTheDateAndMovesNothingADragMovesTheWindow)
{
    ASSERT_TRUE(clock->Start({"--time", "10:59:30"}));
    const QRect before = clock->WaitForWindow([](const QRect& r) { return r.size() == QSize(600, 300); });
    ASSERT_EQ(before.size(), QSize(600, 300));
    ASSERT_TRUE(clock->Settle());
    const QPoint at = before.topLeft() + QPoint(60, 250);
    const QRect pointer(at - QPoint(30, 30), QSize(60, 60));
    const auto face = [&] { return Without(clock->Picture().copy(before), pointer.translated(-before.topLeft())); };
    // As it stays: a compositor may still be drawing its desktop below.
    QImage time = face();
    Eventually(face, [&](const QImage& seen) { return std::exchange(time, seen) == seen; });
    clock->DragThrough({at, at + QPoint(2, 1), at + QPoint(4, 2)});
    const QImage date = Eventually(face, [&](const QImage& seen) { return seen != time; }, 3000);
    EXPECT_NE(date, time) << "the date never showed";
    EXPECT_EQ(clock->Window(), before) << "a click moved the window";
    EXPECT_EQ(Eventually(face, [&](const QImage& seen) { return seen == time; }, 10000), time)
        << "the time never came back";
    ASSERT_EQ(clock->Window(), before);

    const QPoint travel(60, 30);
    clock->Drag(at, at + travel);
    const QRect moved = clock->WaitForWindow([&](const QRect& r) { return r.topLeft() != before.topLeft(); });
    const QPoint went = moved.topLeft() - before.topLeft();
    EXPECT_LE((went - travel).manhattanLength(), Slack(at, at + travel))
        << "moved by " << went.x() << "," << went.y();
    EXPECT_EQ(moved.size(), before.size());
    EXPECT_EQ(clock->End(SIGTERM), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktops, EveryDesktop, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace

#include "frame/ChosenGeometry.h"
#include "frame/SaveSchedule.h"
#include "frame/FrameDrag.h"
#include "frame/FrameGeometry.h"
#include "frame/FrameHitTest.h"
#include "frame/RoundRectRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(RoundRectRegion, InsetRectangleWithRoundedCorners)
{
    // The default window's region: 600 x 300 less 3 px, 20 x 20 corners.
    const auto rows = RoundRectRows(3, 3, 597, 297, 20, 20);
    // One row for each y from 3 to 296; the right and bottom limits are exclusive, as is x1 in a
    // row.
    ASSERT_EQ(rows.size(), 294u);
    EXPECT_EQ(rows.front().y, 3);
    EXPECT_EQ(rows.back().y, 296);
    // Corners are cut, the middle is the full width.
    EXPECT_GT(rows.front().x0, 3 + 3);
    EXPECT_EQ(rows[150], (RegionRow{153, 3, 597}));
    // The corners are 20 / 2 = 10 rows high, so the curve is confined to rows 0 to 9 and row 10
    // already has the full width.
    EXPECT_EQ(rows[10], (RegionRow{13, 3, 597}));
    // Rounding shrinks monotonically towards the edges, symmetric both ways.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RegionRow& r = rows[i];
        const RegionRow& mirror = rows[rows.size() - 1 - i];
        EXPECT_EQ(r.x0 - 3, 597 - r.x1) << r.y;
        EXPECT_EQ(r.x0, mirror.x0) << r.y;
        if (i > 0 && i < 10) {
            EXPECT_LE(r.x0, rows[i - 1].x0) << r.y;
        }
    }
}

TEST(RoundRectRegion, PixelCentresInsideTheCornerEllipse)
{
    // A 20 x 20 rectangle is one circle of diameter 20.
    const auto rows = RoundRectRows(0, 0, 20, 20, 20, 20);
    ASSERT_EQ(rows.size(), 20u);
    for (const RegionRow& r : rows) {
        for (int x = 0; x < 20; ++x) {
            // A pixel belongs to the region when its centre is within the radius of 10. In row 0,
            // dy is -9.5, which leaves dx * dx <= 9.75: centres 7.5 to 12.5 pass, so the row runs
            // from 7 up to but not including 13.
            const double dx = x + 0.5 - 10, dy = r.y + 0.5 - 10;
            const bool inCircle = dx * dx + dy * dy <= 100.0 + 1e-9;
            EXPECT_EQ(x >= r.x0 && x < r.x1, inCircle) << x << "," << r.y;
        }
    }
    EXPECT_EQ(rows[0], (RegionRow{0, 7, 13}));
}

TEST(RoundRectRegion, EmptyAndSmallRectangles)
{
    // No width, or a bottom above the top, gives no rows; corners of size 0 give a plain
    // rectangle.
    EXPECT_TRUE(RoundRectRows(3, 3, 3, 50, 20, 20).empty());
    EXPECT_TRUE(RoundRectRows(3, 3, 50, 2, 20, 20).empty());
    const auto plain = RoundRectRows(0, 0, 5, 3, 0, 0);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0], (RegionRow{0, 0, 5}));
}

// A pixel is in the rounded rectangle exactly when its row holds it.
TEST(RoundRectRegion, APixelIsInWhereItsRowHoldsIt)
{
    struct Rect {
        int left, top, right, bottom, ellipse;
    };
    for (const Rect& r :
         {Rect{3, 3, 40, 27, 20}, Rect{0, 0, 20, 20, 20}, Rect{6, 6, 394, 194, 40}, Rect{0, 0, 9, 5, 20}}) {
        const std::vector<RegionRow> rows = RoundRectRows(r.left, r.top, r.right, r.bottom, r.ellipse, r.ellipse);
        for (int y = r.top - 1; y <= r.bottom; ++y)
            for (int x = r.left - 1; x <= r.right; ++x) {
                const bool held = std::any_of(rows.begin(), rows.end(), [&](const RegionRow& row) {
                    return row.y == y && x >= row.x0 && x < row.x1;
                });
                ASSERT_EQ(InRoundRect(x, y, r.left, r.top, r.right, r.bottom, r.ellipse, r.ellipse), held)
                    << x << "," << y << " of " << r.right - r.left << "x" << r.bottom - r.top;
            }
    }
}

// Where a window system hands the clock presses beside its rounded shape
// (its margin, its cut corners), only the corner zone, which reaches the
// very corner, is the window's.
TEST(FrameDrag, APressBesideTheShapeIsTheWindowsOnlyInTheCornerZone)
{
    const WindowRect w{100, 50, 600, 300};
    struct Row {
        const char* what;
        DevicePoint at;
        bool onWindow;
    };
    const Row rows[] = {
        {"the middle", {400, 200}, true},
        {"the left margin", {102, 200}, false},
        {"the shape's first pixel", {103, 200}, true},
        {"the top margin", {400, 52}, false},
        {"a cut top-left corner", {105, 55}, false},
        {"inside the top-left rounding", {110, 60}, true},
        {"the right margin above the corner zone", {698, 300}, false},
        {"the very corner", {699, 349}, true},
        {"the bottom margin in the corner zone", {680, 348}, true},
        {"the bottom margin before it", {660, 348}, false},
        {"outside the window", {700, 200}, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(PressOnWindow(w, r.at, 32, 3, 20), r.onWindow) << r.what;
}

TEST(FrameHitTest, CaptionEverywhereButTheStrictCornerZone)
{
    const ScreenRect w{100, 100, 700, 400};
    struct Row {
        int x, y;
        HitCode code;
    };
    const Row rows[] = {
        {668, 399, HitCode::Caption}, {668, 369, HitCode::Caption},     {669, 369, HitCode::BottomRight},
        {669, 368, HitCode::Caption}, {699, 399, HitCode::BottomRight}, {700, 399, HitCode::Caption},
        {150, 150, HitCode::Caption}, {699, 120, HitCode::Caption},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FrameHitTest(HitCode::Client, w, r.x, r.y), r.code) << r.x << "," << r.y;
    // On a display at scale 2 the zone is twice as wide.
    EXPECT_EQ(FrameHitTest(HitCode::Client, w, 637, 337, 64), HitCode::BottomRight);
    EXPECT_EQ(FrameHitTest(HitCode::Client, w, 636, 399, 64), HitCode::Caption);
    EXPECT_EQ(FrameHitTest(HitCode::Nowhere, w, 690, 390), HitCode::Nowhere);
    EXPECT_EQ(FrameHitTest(HitCode::Transparent, w, 150, 150), HitCode::Transparent);
}

TEST(FrameGeometry, StoredRectangleIsKeptUnlessUnreachableTooSmallOrTooLarge)
{
    // The primary screen first, with a panel at its bottom; a second one to
    // its left.
    const ScreenArea screens[] = {{{0, 0, 1280, 800}, {0, 0, 1280, 770}},
                                  {{-1280, 0, 1280, 1024}, {-1280, 0, 1280, 1024}}};
    // The smallest width and height, then the place used when the stored one is out of reach.
    const FrameLimits scale1{200, 100, 30, 30};
    const FrameLimits scale2{400, 200, 60, 60};
    struct Row {
        const char* what;
        WindowRect stored;
        FrameLimits limits;
        WindowRect opened;
    };
    // A place with enough of the window in view is kept. At x = 1270 only 1280 - 1270 = 10 pixels
    // show, so x goes back to 1280 - 600 = 680; under the panel, y goes to 770 - 300 = 470, as the
    // panel's strip does not count. A window that touches no screen opens at the place in the
    // limits. The odd values end there too, at (30, 30), and a width of the whole screen then
    // leaves x only 0.
    const Row rows[] = {
        {"as stored", {30, 30, 600, 300}, scale1, {30, 30, 600, 300}},
        {"left monitor, negative x", {-1000, 40, 600, 300}, scale1, {-1000, 40, 600, 300}},
        {"partly off the screen, still in reach", {900, 700, 600, 300}, scale1, {900, 700, 600, 300}},
        {"left edge at -100", {-100, 30, 600, 300}, scale1, {-100, 30, 600, 300}},
        {"showing less than 32 pixels", {1270, 100, 600, 300}, scale1, {680, 100, 600, 300}},
        {"under the panel only", {100, 780, 600, 300}, scale1, {100, 470, 600, 300}},
        {"outside every screen", {5000, 5000, 640, 320}, scale1, {30, 30, 640, 320}},
        {"above every screen", {100, -400, 600, 300}, scale1, {30, 30, 600, 300}},
        {"below the minimum", {30, 30, 50, 20}, scale1, {30, 30, 200, 100}},
        {"below the minimum of a scaled display", {30, 30, 300, 150}, scale2, {30, 30, 400, 200}},
        {"from a bigger monitor", {100, 50, 5000, 3000}, scale1, {0, 0, 1280, 770}},
        {"wider than the screen only", {100, 50, 2000, 300}, scale1, {0, 50, 1280, 300}},
        {"bigger than the left monitor", {-1200, 10, 3000, 3000}, scale1, {-1280, 0, 1280, 1024}},
        {"huge", {0, 0, 100000, 100000}, scale1, {0, 0, 1280, 770}},
        {"odd stored values", {INT_MAX, INT_MIN, INT_MAX, -5}, scale1, {0, 30, 1280, 100}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RestoredFrameRect(r.stored, screens, r.limits), r.opened) << r.what;
    // Without screens the place cannot be judged and stays; the size is still held between the
    // minimum and 16384.
    EXPECT_EQ(RestoredFrameRect({-5, 7, 50, 20000}, {}, scale1), (WindowRect{-5, 7, 200, 16384})) << "no screens known";
}

// What is not stored is the default at the display's scale; what is, is
// taken as it is (it was stored in device pixels), then restored.
TEST(FrameGeometry, TheOpeningRectangleScalesOnlyTheDefaultsAndTheLimits)
{
    const ScreenArea screen[] = {{{0, 0, 2560, 1600}, {0, 0, 2560, 1600}}};
    struct Row {
        const char* what;
        StoredFrameRect stored;
        double scale;
        WindowRect opened;
    };
    // Stored and missing fields can mix: with only a place stored, the place is taken unscaled and
    // the size is 600 x 300 times 2. At scale 1.25 the default place, 30 * 1.25 = 37.5, becomes
    // 38.
    const Row rows[] = {
        {"nothing stored", {}, 1.0, {30, 30, 600, 300}},
        {"nothing stored, scale 2", {}, 2.0, {60, 60, 1200, 600}},
        {"nothing stored, scale 1.25", {}, 1.25, {38, 38, 750, 375}},
        {"place stored, scale 2", {100, 120, {}, {}}, 2.0, {100, 120, 1200, 600}},
        {"all stored, scale 2", {100, 120, 700, 350}, 2.0, {100, 120, 700, 350}},
        {"below the scaled minimum", {100, 120, 300, 150}, 2.0, {100, 120, 400, 200}},
        {"off the screen, scale 2", {9000, 9000, {}, {}}, 2.0, {60, 60, 1200, 600}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(OpeningFrameRect(r.stored, r.scale, screen), r.opened) << r.what;

    // The user's rectangle, which the screen does not change: off the
    // screen, or larger than it, it stays as stored.
    EXPECT_EQ(UsersFrameRect({9000, 9000, 5000, 3000}, 2.0), (WindowRect{9000, 9000, 5000, 3000}));
    EXPECT_EQ(UsersFrameRect({100, 120, 300, 150}, 2.0), (WindowRect{100, 120, 400, 200})) << "the minimum";
    EXPECT_EQ(UsersFrameRect({1, 2, INT_MAX, -5}, 1.0), (WindowRect{1, 2, kMaxFrameSide, 100}));
    EXPECT_EQ(UsersFrameRect({}, 1.5), (WindowRect{45, 45, 900, 450}));
}

TEST(FrameGeometry, DragsFollowThePointerOneToOne)
{
    const FrameLimits limits{400, 200, 60, 60};
    const WindowRect start{31, 33, 600, 332};
    struct Row {
        bool size;
        DevicePoint now;
        WindowRect result;
    };
    // The result is the start rectangle plus the whole way from the press, not a sum of steps, so
    // no error builds up: 31 + 121 = 152 and 33 + 61 = 94. Sizing adds that distance to width and
    // height and leaves the place alone.
    const Row rows[] = {
        {false, {100 + 121, 100 + 61}, {152, 94, 600, 332}},
        {false, {100 - 300, 100 - 200}, {-269, -167, 600, 332}},
        {true, {100 + 81, 100 + 41}, {31, 33, 681, 373}},
        {true, {100 - 500, 100 - 500}, {31, 33, 400, 200}}, // not below the minimum
    };
    for (const Row& r : rows)
        EXPECT_EQ(DraggedRect(r.size, start, {100, 100}, r.now, limits), r.result) << r.now.x << "," << r.now.y;
    EXPECT_FALSE(BeyondDragThreshold({100, 100}, {100, 100}, 10)) << "a click or a tap";
    // The distance is the sum of both axes, and reaching the threshold is enough: 4 + 5 = 9 is not
    // yet a drag, 4 + 6 = 10 is.
    EXPECT_FALSE(BeyondDragThreshold({100, 100}, {104, 105}, 10));
    EXPECT_TRUE(BeyondDragThreshold({100, 100}, {104, 106}, 10));
    EXPECT_TRUE(BeyondDragThreshold({100, 100}, {90, 100}, 10));
}

// Two monitors of scale 2 side by side, as a toolkit's coordinates have
// them: each half as wide as its pixels, starting at its own corner, with
// a gap between them no point lies in.
TEST(FrameGeometry, APointIsOnTheAreaItLiesInElseTheNearest)
{
    const WindowRect areas[] = {{1280, 0, 640, 512}, {0, 0, 640, 512}};
    struct Row {
        DevicePoint p;
        std::size_t area;
    };
    const Row rows[] = {
        {{0, 0}, 1},      {{639, 511}, 1}, {{640, 10}, 1},  {{1279, 10}, 0}, {{1280, 0}, 0},
        {{1919, 511}, 0}, {{900, 10}, 1},  {{1000, 10}, 0}, {{-50, 700}, 1}, {{5000, -9}, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AreaAt(r.p, areas), r.area) << r.p.x << "," << r.p.y;
    EXPECT_EQ(AreaAt({5, 5}, {}), 0U) << "no screens";
}

// A drag as the window system sees it: what it was asked, in order.
struct DragLog {
    bool takes = true; // whether the window system takes a drag handed over
    std::vector<std::string> asked;
    // The callbacks keep a pointer to this log, so it must stay in place and outlive the drag that
    // holds the port; the tests declare the log first. In order, they place the window, offer the
    // drag to the window system and take the offer back.
    FrameDragPort Port()
    {
        return {[this](const WindowRect& r) {
                    asked.push_back("place " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                                    std::to_string(r.width) + "x" + std::to_string(r.height));
                },
                [this](bool sizes, DevicePoint at) {
                    asked.push_back(std::string(sizes ? "hand size " : "hand move ") + std::to_string(at.x) + "," +
                                    std::to_string(at.y));
                    return takes;
                },
                [this] { asked.push_back("take back"); }};
    }
};

TEST(FrameDrag, WaitsForTheThresholdThenCatchesUpAndHandsOverOrFollows)
{
    const FrameLimits limits{200, 100, 30, 30};
    const WindowRect window{100, 100, 600, 300};
    struct Row {
        const char* what;
        bool takes;
        DevicePoint press;
        std::vector<std::string> asked; // after moves to +2, +10, +20 and a release
    };
    const Row rows[] = {
        {"taken: catch up, hand over; a release before the window manager took the pointer takes it back and "
         "ends where it was let go",
         true,
         {300, 200},
         {"place 110,110 600x300", "hand move 310,210", "take back", "place 120,120 600x300"}},
        {"refused: the window follows",
         false,
         {300, 200},
         {"place 110,110 600x300", "hand move 310,210", "place 120,120 600x300"}},
        {"the corner, taken",
         true,
         {695, 395},
         {"place 100,100 610x310", "hand size 705,405", "take back", "place 100,100 620x320"}},
        {"the corner, refused",
         false,
         {695, 395},
         {"place 100,100 610x310", "hand size 705,405", "place 100,100 620x320"}},
    };
    for (const Row& r : rows) {
        DragLog log{r.takes, {}};
        CFrameDrag drag(log.Port());
        drag.Move({r.press.x + 50, r.press.y}, 10, limits); // no press: nothing
        drag.Press(window, r.press, 12);
        for (const int d : {2, 10, 20})
            drag.Move({r.press.x + d, r.press.y + d}, 10, limits);
        drag.Release();
        drag.Move({r.press.x + 30, r.press.y + 30}, 10, limits); // released: nothing
        EXPECT_EQ(log.asked, r.asked) << r.what;
    }
}

TEST(FrameDrag, HoldsThePointerFromItsPressToItsReleaseOrToAPressThatIsNotItsOwn)
{
    const FrameLimits limits{200, 100, 30, 30};
    DragLog log{true, {}};
    CFrameDrag drag(log.Port());
    EXPECT_FALSE(drag.Holds());
    drag.Press({100, 100, 600, 300}, {300, 200}, 12);
    EXPECT_TRUE(drag.Holds()) << "a click that never moves is the drag's too";
    drag.Release();
    EXPECT_FALSE(drag.Holds());

    // Handed to the window manager, which keeps the release; then a press
    // the view takes.
    drag.Press({100, 100, 600, 300}, {300, 200}, 12);
    drag.Move({320, 220}, 10, limits);
    EXPECT_TRUE(drag.Holds());
    drag.Forget();
    EXPECT_FALSE(drag.Holds());
    drag.Move({340, 240}, 10, limits);
    drag.Release();
    EXPECT_EQ(log.asked, (std::vector<std::string>{"place 120,120 600x300", "hand move 320,220"}))
        << "nothing placed, nothing taken back once forgotten";
}

// A tap (a release before the pointer went beyond the threshold) is told
// apart from a drag; a locked window's press is a tap or a drag too, but
// moves and sizes nothing.
TEST(FrameDrag, ATapIsAReleaseWithinTheThreshold)
{
    const FrameLimits limits{200, 100, 30, 30};
    struct Row {
        const char* what;
        bool fixed, tap;
        int travel; // the furthest the pointer went
        std::vector<std::string> asked;
    };
    const Row rows[] = {
        {"a click", false, true, 0, {}},
        {"a click that wobbles", false, true, 4, {}},
        {"a drag",
         false,
         false,
         30,
         {"place 106,106 600x300", "hand move 306,206", "take back", "place 130,130 600x300"}},
        {"a locked window's click", true, true, 4, {}},
        {"a locked window's drag", true, false, 30, {}},
    };
    for (const Row& r : rows) {
        DragLog log{true, {}};
        CFrameDrag drag(log.Port());
        drag.Press({100, 100, 600, 300}, {300, 200}, 12, r.fixed);
        for (int d = 2; d <= r.travel; d += 2)
            drag.Move({300 + d, 200 + d}, 10, limits);
        EXPECT_EQ(drag.Release(), r.tap) << r.what;
        EXPECT_EQ(log.asked, r.asked) << r.what;
    }
}

// What the window system does on its own is never the user's choice: only
// a move that keeps the size, a change of size that keeps the user's
// place, or the user's own sizing from the corner.
TEST(FrameGeometry, OnlyWhatTheUserChoseIsStored)
{
    const WindowRect stored{77, 55, 700, 350};
    constexpr WindowState kMax = WindowState::Maximised;
    constexpr Change kCorner = Change::UsersSize;
    struct Step {
        WindowRect rect;
        WindowState state = WindowState::Normal;
        Change change = Change::Any;
    };
    struct Row {
        const char* what;
        WindowRect settled;     // where the window system put it as it opened
        std::vector<Step> seen; // then, one after another
        WindowRect chosen;
        bool knowsPlace = true;
    };
    const Row rows[] = {
        {"placed as asked, then moved and sized by the user",
         stored,
         {{{120, 80, 700, 350}}, {{120, 80, 640, 320}}},
         {120, 80, 640, 320}},
        {"centred by the window manager, never moved", {450, 325, 700, 350}, {}, stored},
        {"tiled as it opened, never sized", {0, 25, 1596, 973}, {}, stored},
        {"fitted to a smaller screen, then moved", {0, 0, 1024, 768}, {{{40, 30, 1024, 768}}}, {40, 30, 700, 350}},
        {"centred, then moved by the user", {450, 325, 700, 350}, {{{500, 300, 700, 350}}}, {500, 300, 700, 350}},
        {"centred, then sized from its corner by the user",
         {450, 325, 700, 350},
         {{{450, 325, 800, 400}, WindowState::Normal, kCorner}},
         {450, 325, 800, 400}},
        {"centred, then sized by another program there", {450, 325, 700, 350}, {{{450, 325, 800, 400}}}, stored},
        {"moved by the user, then sized by another program there",
         stored,
         {{{90, 60, 700, 350}}, {{90, 60, 800, 400}}},
         {90, 60, 800, 400}},
        {"dragged to the screen's edge and tiled there",
         stored,
         {{{700, 300, 700, 350}}, {{800, 0, 800, 1000}}},
         {700, 300, 700, 350}},
        {"tiled without a move first (a quarter, by a key)", stored, {{{800, 500, 800, 500}}}, stored},
        {"tiled, then dragged off the tile back to the user's size",
         stored,
         {{{800, 0, 800, 1000}}, {{600, 200, 700, 350}}},
         {600, 200, 700, 350}},
        {"tiled, then sized from its corner by the user",
         stored,
         {{{0, 0, 960, 780}}, {{0, 0, 1000, 800}, WindowState::Normal, kCorner}},
         {0, 0, 1000, 800}},
        {"maximised and back", stored, {{{0, 0, 1600, 1000}, kMax}, {{77, 55, 700, 350}}}, stored},
        {"tiled, then maximised, and the maximise undone back to the tile",
         stored,
         {{{0, 0, 960, 780}}, {{0, 0, 1600, 1000}, kMax}, {{0, 0, 960, 780}}},
         stored},
        {"the same, the maximised size seen before the state",
         stored,
         {{{0, 0, 960, 780}}, {{0, 0, 1600, 1000}}, {{0, 0, 1600, 1000}, kMax}, {{0, 0, 960, 780}}},
         stored},
        {"moved to the screen's corner, maximised there and back, the size seen before the state",
         stored,
         {{{0, 0, 700, 350}}, {{0, 0, 1600, 1000}}, {{0, 0, 1600, 1000}, kMax}, {{0, 0, 700, 350}}},
         {0, 0, 700, 350}},
        {"full-screen, then moved while it stays so",
         stored,
         {{{0, 0, 1600, 1000}, kMax}, {{10, 0, 1600, 1000}, kMax}},
         stored},
        {"where no place is told: sized by the user",
         {0, 0, 700, 350},
         {{{0, 0, 800, 400}}},
         {77, 55, 800, 400},
         false},
        {"where no place is told: maximised and back",
         {0, 0, 700, 350},
         {{{0, 0, 1600, 1000}, kMax}, {{0, 0, 700, 350}}},
         stored,
         false},
    };
    for (const Row& r : rows) {
        CChosenGeometry g(stored, r.knowsPlace);
        g.Seen({1, 2, 3, 4}); // while it opens: the window system's doing
        g.Settled(r.settled);
        for (const Step& step : r.seen)
            g.Seen(step.rect, step.state, step.change);
        EXPECT_EQ(g.Chosen(), r.chosen) << r.what;
    }

    // A change the window system is known to have made on its own.
    CChosenGeometry g(stored);
    g.Settled(stored);
    g.Imposed({77, 55, 1400, 700});
    g.Seen({100, 55, 1400, 700});
    EXPECT_EQ(g.Chosen(), (WindowRect{100, 55, 700, 350}));
}

// Locked, what the window is seen doing (a window manager moving it all
// the same) is not chosen; once unlocked, the user's next move is.
TEST(FrameGeometry, ALockedWindowKeepsThePlaceItWasLockedAt)
{
    const WindowRect stored{77, 55, 700, 350};
    CChosenGeometry g(stored);
    g.Settled(stored);
    g.Seen({90, 60, 700, 350});
    g.Lock(true);
    g.Seen({400, 300, 700, 350});
    g.Seen({400, 300, 800, 400});
    EXPECT_EQ(g.Chosen(), (WindowRect{90, 60, 700, 350}));
    g.Lock(false);
    g.Seen({420, 310, 800, 400});
    EXPECT_EQ(g.Chosen(), (WindowRect{420, 310, 700, 350})) << "a move after the lock: the user's place";
}

// Moved onto a monitor of twice the scale, the window the system doubled
// keeps the user's size there; then the rules go on from it. Locked, the
// place and size stay those it was locked at.
TEST(FrameGeometry, ASizeRescaledForAnotherMonitorIsStillTheUsers)
{
    const WindowRect stored{77, 55, 700, 350};
    CChosenGeometry g(stored);
    g.Settled(stored);
    g.Seen({1500, 55, 700, 350});
    g.Rescaled({1500, 55, 1400, 700});
    EXPECT_EQ(g.Chosen(), (WindowRect{1500, 55, 1400, 700}));
    g.Seen({1600, 80, 1400, 700});
    EXPECT_EQ(g.Chosen(), (WindowRect{1600, 80, 1400, 700}));
    g.Lock(true);
    g.Rescaled({100, 80, 700, 350});
    EXPECT_EQ(g.Chosen(), (WindowRect{1600, 80, 1400, 700}));
}

// A rectangle the user chose is due once it has stayed put a moment (the
// drag is over), and no sooner than a second after the last store.
TEST(SaveSchedule, StoresOnceADragIsOverAndAtMostOnceASecond)
{
    const WindowRect stored{30, 30, 600, 300}, a{50, 40, 600, 300}, b{70, 40, 600, 300}, c{90, 40, 600, 300};
    struct Step {
        CSaveSchedule::Ms at;
        const WindowRect* chose;              // else nothing new
        bool stores;                          // stored at this moment
        std::optional<CSaveSchedule::Ms> due; // then
    };
    const Step steps[] = {
        {0, nullptr, false, std::nullopt},  // nothing chosen
        {100, &a, false, 300},              // a drag
        {250, &b, false, 300},              // still moving
        {400, &b, false, 150},              // the same: the pause counts
        {550, nullptr, false, 0},           // over
        {560, nullptr, true, std::nullopt}, // stored
        {700, &a, false, 860},              // the next drag, a second after the store
        {1300, &a, false, 260},
        {1600, &c, false, 300},      // a second is over: the pause alone
        {1700, &stored, false, 300}, // back to the first place: not what is stored now
    };
    CSaveSchedule s(stored);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        if (step.chose != nullptr)
            s.Chose(*step.chose, step.at);
        if (step.stores) {
            s.Storing(b, step.at);
            EXPECT_EQ(s.Due(step.at), std::nullopt) << "due again while being stored";
            s.Stored(true);
        }
        EXPECT_EQ(s.Due(step.at), step.due);
    }
    s.Chose(b, 2000);
    EXPECT_EQ(s.Due(2000), std::nullopt) << "chosen as stored: nothing due";
}

// A store that fails (a full disk) is tried again a second later, and
// again, until one lands; only the first failure of the run is told, and
// the next failure after a store that landed is told again. A drag made
// meanwhile is what the next try stores.
TEST(SaveSchedule, AFailedStoreIsTriedAgainEverySecondAndToldOnce)
{
    const WindowRect stored{30, 30, 600, 300}, a{50, 40, 600, 300}, b{70, 40, 600, 300};
    CSaveSchedule s(stored);
    s.Chose(a, 0);
    ASSERT_EQ(s.Due(300), 0);
    s.Storing(a, 300);
    EXPECT_TRUE(s.Stored(false)) << "the first failure is told";
    EXPECT_EQ(s.Due(300), 1000) << "tried again a second after";
    s.Storing(a, 1300);
    EXPECT_FALSE(s.Stored(false)) << "the same failure, told again";
    s.Chose(b, 1500);
    EXPECT_EQ(s.Due(1500), 800);
    s.Storing(b, 2300);
    EXPECT_FALSE(s.Stored(false));
    s.Storing(b, 3300);
    EXPECT_FALSE(s.Stored(true));
    EXPECT_EQ(s.Due(3300), std::nullopt) << "stored at last";
    s.Chose(a, 4000);
    s.Storing(a, 4300);
    EXPECT_TRUE(s.Stored(false)) << "a new run of failures";
}

// A copy that opened beside another stores nothing, not even at the end,
// until its user moves or sizes it; then as any copy.
TEST(SaveSchedule, ACopyBesideAnotherStoresOnlyOnceMoved)
{
    const WindowRect stored{30, 30, 600, 300}, moved{50, 40, 600, 300};
    CSaveSchedule first(stored);
    EXPECT_TRUE(first.Stores());
    CSaveSchedule beside(stored, true);
    beside.Chose(stored, 100);
    EXPECT_FALSE(beside.Stores());
    EXPECT_EQ(beside.Due(500), std::nullopt);
    beside.Chose(moved, 600);
    EXPECT_TRUE(beside.Stores());
    EXPECT_EQ(beside.Due(600), 300);
    beside.Chose(stored, 700);
    EXPECT_TRUE(beside.Stores()) << "moved back, it is the user's place all the same";
}

// Copies beside the first: right, left, below, above as far as they stay
// on the first's screen's available area, then down and right by the gap
// per copy more, kept on that area.
TEST(FrameGeometry, CopiesOpenBesideTheFirstOnItsScreen)
{
    const ScreenArea primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
    const ScreenArea right{{1920, 0, 1280, 1024}, {1920, 0, 1280, 1024}};
    const ScreenArea both[] = {primary, right};
    struct Row {
        const char* what;
        WindowRect first;
        int copy;
        WindowRect opens;
    };
    const Row rows[] = {
        {"the first itself", {700, 400, 600, 300}, 0, {700, 400, 600, 300}},
        {"right", {700, 400, 600, 300}, 1, {1316, 400, 600, 300}},
        {"left", {700, 400, 600, 300}, 2, {84, 400, 600, 300}},
        {"below, above the panel", {700, 400, 600, 300}, 3, {700, 716, 600, 300}},
        {"above", {700, 400, 600, 300}, 4, {700, 84, 600, 300}},
        {"all four taken: down and right", {700, 400, 600, 300}, 6, {732, 432, 600, 300}},
        {"at the left edge: right first, then below", {0, 0, 600, 300}, 2, {0, 316, 600, 300}},
        {"not onto the next screen", {1300, 0, 600, 300}, 1, {684, 0, 600, 300}},
        {"on the next screen, within it", {1920, 0, 600, 300}, 1, {2536, 0, 600, 300}},
        {"no room beside: down and right", {0, 0, 1900, 1000}, 1, {16, 16, 1900, 1000}},
        {"kept on the area", {0, 0, 1900, 1000}, 3, {20, 40, 1900, 1000}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(BesideFrameRect(r.first, r.copy, both, 16), r.opens) << r.what;
    EXPECT_EQ(BesideFrameRect({0, 0, 600, 300}, 1, {}, 16), (WindowRect{616, 0, 600, 300})) << "no screens known";
}

} // namespace

#include "frame/RoundRectRegion.h"
#include "frame/WindowCore.h"
#include "tests/support/FakeWindowSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<SettingValue> RectValues(const WindowRect& r)
{
    return {{Setting::WndX, r.x}, {Setting::WndY, r.y}, {Setting::WndWidth, r.width}, {Setting::WndHeight, r.height}};
}

const StoredFrameRect kNothingStored{};
const WindowRect kDefault{30, 30, 600, 300};
constexpr WindowSystemKind kX11{true};
constexpr WindowSystemKind kWayland{false};

// A core over a fake window system, the window opened, shown and settled,
// as at the start of every session.
struct Session {
    FakeWindowSystem system;
    CWindowCore core;

    explicit Session(WindowSystemKind kind = kX11, double scale = 1, const StoredFrameRect& stored = kNothingStored,
                     int copy = 0)
        : core(system, kind)
    {
        system.core = &core;
        system.window = core.Open(stored, scale, copy);
        core.Created();
        core.Shown();
        system.RunTo(CChosenGeometry::kPlacingMs);
    }
    // A plain left drag from `from` by `by`, in steps as a pointer goes.
    void Drag(DevicePoint from, DevicePoint by, bool viewTakes = false)
    {
        core.Press(from, viewTakes);
        for (int i = 1; i <= 4; ++i)
            core.Move({from.x + by.x * i / 4, from.y + by.y * i / 4});
        core.Release();
    }
};

// Every press on each part of the window, with each key, locked and not:
// who takes it, what a drag from it does, and what the pointer shows
// there before the press.
TEST(WindowCore, APressMovesSizesOrLeavesTheWindowByWhereItIsAndTheKeysAndTheLock)
{
    constexpr DevicePoint kMiddle{330, 180};
    constexpr DevicePoint kCorner{620, 320};     // 10 px inside the bottom-right corner
    constexpr DevicePoint kBesideShape{31, 31};  // in the window, outside its rounded shape
    constexpr DevicePoint kBeforeZone{598, 298}; // right - 32, bottom - 32: not yet the corner's
    constexpr DevicePoint kInZone{599, 299};
    struct Row {
        const char* name;
        DevicePoint at;
        std::optional<WindowRect> after; // nullopt: not moved nor sized
        bool viewTakes;
        bool locked;
        bool taken;
        bool cornerCursor;
    };
    const Row rows[] = {
        {"plain, middle", kMiddle, WindowRect{70, 50, 600, 300}, false, false, true, false},
        {"plain, corner", kCorner, WindowRect{30, 30, 640, 320}, false, false, true, true},
        {"plain, before the zone", kBeforeZone, WindowRect{70, 50, 600, 300}, false, false, true, false},
        {"plain, in the zone", kInZone, WindowRect{30, 30, 640, 320}, false, false, true, true},
        {"Ctrl or Shift, middle", kMiddle, std::nullopt, true, false, false, false},
        {"Ctrl or Shift, corner", kCorner, std::nullopt, true, false, false, false},
        {"beside the shape", kBesideShape, std::nullopt, false, false, true, false},
        {"locked, middle", kMiddle, std::nullopt, false, true, true, false},
        {"locked, corner", kCorner, std::nullopt, false, true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session s;
        s.core.SetLocked(row.locked);
        s.core.Hover(row.at, row.viewTakes);
        EXPECT_EQ(s.system.cursor, row.cornerCursor);
        s.system.placed.clear();
        EXPECT_EQ(s.core.Press(row.at, row.viewTakes), row.taken);
        s.core.Move({row.at.x + 40, row.at.y + 20});
        s.core.Release();
        EXPECT_EQ(s.system.placed.empty() ? std::nullopt : std::optional(s.system.placed.back()), row.after);
        EXPECT_EQ(s.system.dates, 0) << "a drag is no tap";
    }
}

// Released within the drag threshold (scaled with the display) a press is
// a tap: the date, nothing moved. Beyond it, a drag and no date, offered to
// the window manager or the compositor as it goes beyond.
TEST(WindowCore, APressReleasedWithinTheThresholdIsATapAndBeyondItADrag)
{
    struct Row {
        double scale;
        WindowSystemKind kind;
        bool takesDrags;
        DevicePoint travel;
        int dates;
        std::size_t offered; // the drag to the window system
    };
    const Row rows[] = {
        {1, kX11, false, {9, 0}, 1, 0},    {1, kX11, false, {11, 0}, 0, 1}, {2, kX11, false, {19, 0}, 1, 0},
        {2, kX11, false, {21, 0}, 0, 1},   {1, kX11, true, {11, 0}, 0, 1},  {1, kX11, true, {3, 4}, 1, 0},
        {1, kWayland, true, {4, 2}, 1, 0}, {1, kWayland, true, {11, 0}, 0, 1}, {2, kWayland, true, {19, 0}, 1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "scale " << row.scale << ", travel " << row.travel.x << "," << row.travel.y
                                        << (row.kind.knowsPlace ? "" : ", Wayland"));
        Session s(row.kind, row.scale);
        s.system.takesDrags = row.takesDrags;
        const WindowRect before = s.system.window;
        const DevicePoint at{before.x + before.width / 2, before.y + before.height / 2};
        s.core.Press(at, false);
        s.core.Move({at.x + row.travel.x, at.y + row.travel.y});
        EXPECT_TRUE(s.core.Release());
        EXPECT_EQ(s.system.dates, row.dates);
        EXPECT_EQ(s.system.handed.size(), row.offered);
        if (row.dates == 1) {
            EXPECT_EQ(s.system.window, before) << "a tap moved the window";
        }
    }
}

// What is stored after each thing that happens to the window: the user's
// own drags and the window manager's moves, once the window stands still;
// never a tile, a maximise, a fit, nor anything while locked.
TEST(WindowCore, StoresWhatTheUserChoseAndNothingTheWindowSystemImposed)
{
    struct Row {
        const char* name;
        void (*happen)(Session&);
        std::optional<WindowRect> stored;
    };
    const Row rows[] = {
        {"the clock's own drag",
         [](Session& s) {
             s.Drag({330, 180}, {100, 50});
         },
         WindowRect{130, 80, 600, 300}},
        {"the clock's own corner drag",
         [](Session& s) {
             s.Drag({620, 320}, {60, 40});
         },
         WindowRect{30, 30, 660, 340}},
        {"the window manager's move",
         [](Session& s) {
             s.system.Moves({400, 200, 600, 300});
         },
         WindowRect{400, 200, 600, 300}},
        {"a tile",
         [](Session& s) {
             s.system.Moves({0, 0, 960, 1040});
         },
         std::nullopt},
        {"a maximise",
         [](Session& s) {
             s.system.Moves({0, 0, 1920, 1040}, WindowState::Maximised);
         },
         std::nullopt},
        {"a size beyond every screen, fitted back",
         [](Session& s) {
             s.system.Moves({30, 30, kMaxFrameSide + 1, 300});
         },
         std::nullopt},
        {"a move while locked",
         [](Session& s) {
             s.core.SetLocked(true);
             s.system.Moves({400, 200, 600, 300});
         },
         std::nullopt},
        {"the system's own size loop",
         [](Session& s) {
             s.core.SystemLoop(true);
             s.core.SystemSizes();
             s.system.Moves({30, 30, 700, 350});
             s.system.RunTo(5000);
             EXPECT_TRUE(s.system.saves.empty()) << "stored while the loop holds";
             s.core.SystemLoop(false);
         },
         WindowRect{30, 30, 700, 350}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Session s;
        row.happen(s);
        s.system.RunTo(s.system.now + 5000);
        if (row.stored) {
            ASSERT_EQ(s.system.saves.size(), 1u);
            EXPECT_EQ(s.system.saves[0], RectValues(*row.stored));
            EXPECT_EQ(s.core.Values(), RectValues(*row.stored));
        } else {
            EXPECT_TRUE(s.system.saves.empty());
            EXPECT_EQ(s.core.Values(), RectValues(kDefault)) << "what the end would store";
        }
    }
}

// The fit above puts the window back at the user's rectangle.
TEST(WindowCore, AWindowLargerThanAnyScreenIsPutBackAtTheUsersRectangle)
{
    Session s;
    s.system.Moves({30, 30, kMaxFrameSide + 1, kMaxFrameSide + 1});
    EXPECT_EQ(s.system.window, kDefault);
}

// A failed store is tried again and told once; the window goes on.
TEST(WindowCore, AFailedStoreIsToldOnceAndTriedAgain)
{
    Session s;
    s.system.storesLand = false;
    s.system.Moves({400, 200, 600, 300});
    s.system.RunTo(3000);
    EXPECT_GE(s.system.saves.size(), 2u);
    EXPECT_EQ(s.system.told, std::vector<std::string>{"Read-only file system"});
    s.system.storesLand = true;
    s.system.RunTo(10000);
    const std::size_t landed = s.system.saves.size();
    s.system.RunTo(20000);
    EXPECT_EQ(s.system.saves.size(), landed) << "stored again once it had landed";
}

// While the window manager carries a drag and tells nothing until it is
// over, the core looks where the window stands; the drag is over once the
// button is up.
TEST(WindowCore, AHandedDragIsFollowedUntilTheButtonIsUp)
{
    Session s;
    s.system.takesDrags = true;
    s.system.buttonHeld = true;
    s.core.Press({330, 180}, false);
    s.core.Move({350, 190});
    ASSERT_EQ(s.system.handed.size(), 1u);
    EXPECT_TRUE(s.system.deadlines.contains(CoreTimer::Follow));
    s.system.window = {230, 130, 600, 300};
    s.system.RunTo(s.system.now + 2 * CFrameDrag::kFollowMs);
    EXPECT_TRUE(s.system.deadlines.contains(CoreTimer::Follow)) << "stopped following with the button held";
    s.system.buttonHeld = false;
    s.system.RunTo(s.system.now + CFrameDrag::kFollowMs);
    EXPECT_FALSE(s.system.deadlines.contains(CoreTimer::Follow));
    s.system.RunTo(s.system.now + 2000);
    ASSERT_EQ(s.system.saves.size(), 1u);
    EXPECT_EQ(s.system.saves[0], RectValues({230, 130, 600, 300}));
    // Where the window system tells no place there is nothing to follow.
    Session wayland(kWayland);
    wayland.system.takesDrags = true;
    wayland.core.Press({300, 150}, false);
    wayland.core.Move({330, 150});
    ASSERT_EQ(wayland.system.handed.size(), 1u);
    EXPECT_FALSE(wayland.system.deadlines.contains(CoreTimer::Follow));
}

// The shape is the window less 3 pixels with 20 x 20 corners, each at the
// display's scale, made in device pixels: at scales 1.5 and 2 its corners
// step by single pixels as at scale 1, not by the scale (scale 1's corner
// doubled is 14, 14, 10, 10, 6, 6, 4, 4, 4, 4, 2, 2, 2, 2). Made as the
// window is and on every change of size or scale, never for a move.
TEST(WindowCore, TheShapeIsMadeAtTheDisplaysScaleInDevicePixels)
{
    struct Row {
        double scale;
        int inset;
        std::vector<int> corner; // how far each top row starts right of the inset, to the first full one
    };
    const Row rows[] = {
        {1, 3, {7, 5, 3, 2, 2, 1, 1}},
        {1.5, 5, {11, 8, 7, 5, 4, 3, 3, 2, 1, 1, 1}},
        {2, 6, {16, 12, 10, 9, 7, 6, 5, 4, 4, 3, 2, 2, 1, 1, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "scale " << row.scale);
        Session s(kX11, row.scale);
        ASSERT_EQ(s.system.shapes.size(), 1u) << "made once, as the window is";
        const int width = s.system.window.width;
        const int height = s.system.window.height;
        std::vector<RegionRow> shapeRows;
        for (const WindowRect& band : s.system.shapes[0])
            for (int y = band.y; y < band.y + band.height; ++y)
                shapeRows.push_back({y, band.x, band.x + band.width});
        ASSERT_EQ(shapeRows.size(), static_cast<std::size_t>(height - 2 * row.inset));
        EXPECT_EQ(shapeRows.front().y, row.inset);
        std::vector<int> corner;
        for (const RegionRow& r : shapeRows) {
            EXPECT_EQ(r.x0 - row.inset, width - row.inset - r.x1) << "not symmetric at row " << r.y;
            EXPECT_EQ(r.x0 - row.inset, shapeRows[height - 1 - r.y - row.inset].x0 - row.inset)
                << "top and bottom differ at row " << r.y;
        }
        for (std::size_t i = 0; i < shapeRows.size() && shapeRows[i].x0 > row.inset; ++i)
            corner.push_back(shapeRows[i].x0 - row.inset);
        EXPECT_EQ(corner, row.corner);

        s.system.Moves({500, 400, width, height});
        EXPECT_EQ(s.system.shapes.size(), 1u) << "made again for a move";
        s.system.Moves({500, 400, width + 10, height});
        ASSERT_EQ(s.system.shapes.size(), 2u);
        const WindowRect bottom = s.system.shapes.back().back();
        EXPECT_EQ(bottom.x + bottom.width, width + 10 - row.inset - row.corner.front()) << "the new size's shape";
    }
    Session s;
    s.core.Scale(2);
    ASSERT_EQ(s.system.shapes.size(), 2u) << "not made again for a new scale";
    EXPECT_EQ(s.system.shapes.back().front().y, 6);
}

// The options the window takes: each the same again asks nothing of the
// window system; the opacity is held within its range; a layer the window
// system reports is the user's only where it is not the one asked for.
TEST(WindowCore, EachOptionIsAppliedOnceAndOnlyWhenItChanges)
{
    Session s;
    EXPECT_EQ(s.system.opacities, std::vector<int>{192}) << "the default, as the window is made";
    EXPECT_EQ(s.system.layers, std::vector<Layer>{Layer::Normal}) << "asked for as it shows";
    EXPECT_EQ(s.system.fixed, std::vector<bool>{false});
    s.core.SetOpacity(192);
    s.core.SetOpacity(0);
    s.core.SetOpacity(0);
    s.core.SetOpacity(400);
    EXPECT_EQ(s.system.opacities, (std::vector<int>{192, 1, 255}));
    s.core.SetLayer(Layer::Normal);
    s.core.SetLayer(Layer::OnTop);
    s.core.SetLayer(Layer::OnTop);
    EXPECT_EQ(s.system.layers, (std::vector<Layer>{Layer::Normal, Layer::OnTop}));
    s.core.LayerSeen(Layer::OnTop);
    EXPECT_TRUE(s.system.chosenLayers.empty()) << "the layer asked for, coming back, taken for the user's";
    s.core.LayerSeen(Layer::Below);
    EXPECT_EQ(s.system.chosenLayers, std::vector<Layer>{Layer::Below});
    EXPECT_EQ(s.core.GetLayer(), Layer::Below);
    s.core.SetLocked(false);
    s.system.cursor = true;
    s.core.SetLocked(true);
    s.core.SetLocked(true);
    EXPECT_EQ(s.system.fixed, (std::vector<bool>{false, true}));
    EXPECT_EQ(s.system.cursor, false) << "a locked window shows no size cursor";
    EXPECT_FALSE(s.core.KeepsStill());
    s.core.SystemLoop(true);
    EXPECT_TRUE(s.core.KeepsStill()) << "the system's own move of a locked window";
}

// Where the window opens: the stored rectangle at the display's scale, a
// later copy beside the first where the place is the clock's to choose;
// the window put exactly there as it shows, and again while the window
// system is still placing it, never after.
TEST(WindowCore, TheWindowOpensWhereItWasLeftAndALaterCopyBesideIt)
{
    const StoredFrameRect stored{100, 80, 640, 320};
    EXPECT_EQ(Session(kX11, 1, stored).system.window, (WindowRect{100, 80, 640, 320}));
    EXPECT_EQ(Session(kX11, 2, {}).system.window, (WindowRect{60, 60, 1200, 600}));
    Session copy(kX11, 1, stored, 1);
    EXPECT_EQ(copy.system.window, (WindowRect{756, 80, 640, 320}));
    EXPECT_TRUE(copy.core.Values().empty()) << "a copy beside another stores nothing until moved";
    Session wayland(kWayland, 1, stored, 1);
    EXPECT_EQ(wayland.core.Values(), (std::vector<SettingValue>{{Setting::WndWidth, 640}, {Setting::WndHeight, 320}}));

    FakeWindowSystem system;
    CWindowCore core(system, kX11);
    system.core = &core;
    system.window = {0, 0, 640, 320}; // a window manager's place
    const WindowRect opened = core.Open(stored, 1, 0);
    core.Created();
    core.Shown();
    EXPECT_EQ(system.window, opened);
    system.window = {50, 50, 640, 320}; // pulled into the screen
    core.Exposed();
    EXPECT_EQ(system.window, opened);
    system.RunTo(CChosenGeometry::kPlacingMs);
    EXPECT_EQ(system.settled, 1);
    system.window = {50, 50, 640, 320};
    core.Exposed();
    EXPECT_EQ(system.window, (WindowRect{50, 50, 640, 320})) << "put back once placed";
}

} // namespace

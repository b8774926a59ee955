#include "frame/GeometryKeeper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the keeper asked of its front end, at the time `now` (which the
// test passes the keeper too), and a store that lands or fails as the test
// says: at once, as the Windows registry does, or a moment later, as the
// Linux saving thread does.
struct FakeFront {
    std::vector<std::vector<SettingValue>> saves;
    std::vector<std::string> told;
    std::optional<CGeometryKeeper::Ms> deadline; // when the timer runs
    bool lands = true;
    bool atOnce = false;
    bool saving = false; // a store later is under way
    CGeometryKeeper* keeper = nullptr;
    CGeometryKeeper::Ms now = 0;

    CGeometryKeeper::Port Port()
    {
        return {
            [this](std::vector<SettingValue> values) {
                saves.push_back(std::move(values));
                saving = !atOnce;
                if (atOnce)
                    Finish();
            },
            [this](const std::string& reason) { told.push_back(reason); },
            [this](std::optional<CGeometryKeeper::Ms> ms) { deadline = ms ? std::optional(now + *ms) : std::nullopt; }};
    }
    void Finish() { keeper->Saved(lands, lands ? "" : "No space left on device", now); }
    // Lets time pass to `at`, running the timer where it falls due, and
    // ending a store later as soon as it is begun.
    void RunTo(CGeometryKeeper::Ms at)
    {
        while (deadline && *deadline <= at) {
            now = *deadline;
            deadline.reset();
            keeper->Due(now);
            if (std::exchange(saving, false))
                Finish();
        }
        now = at;
    }
};

std::vector<SettingValue> RectValues(int x, int y, int w, int h)
{
    return {{Setting::WndX, x}, {Setting::WndY, y}, {Setting::WndWidth, w}, {Setting::WndHeight, h}};
}

const WindowRect kStored{30, 30, 600, 300};

// A move is stored once the window has stood still a moment; a store that
// fails is tried again every second, told once, until it lands, also with
// the store made at once or later; nothing more is stored after.
TEST(GeometryKeeper, AFailedStoreIsTriedAgainUntilItLandsAndToldOnce)
{
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "stored at once" : "stored later");
        FakeFront front;
        front.atOnce = atOnce;
        CGeometryKeeper keeper(kStored, false, true, front.Port());
        front.keeper = &keeper;
        keeper.Settled(kStored);
        front.lands = false;
        keeper.Seen({130, 80, 600, 300}, WindowState::Normal, Change::Any, 0);
        front.RunTo(299);
        EXPECT_TRUE(front.saves.empty()) << "stored while still moving";
        front.RunTo(2500);
        EXPECT_EQ(front.saves.size(), 3u) << "at 300, 1300 and 2300 ms";
        EXPECT_EQ(front.told, std::vector<std::string>{"No space left on device"});
        front.lands = true;
        front.RunTo(10000);
        ASSERT_EQ(front.saves.size(), 4u);
        EXPECT_EQ(front.saves.back(), RectValues(130, 80, 600, 300));
        EXPECT_EQ(front.deadline, std::nullopt);
        EXPECT_EQ(front.told.size(), 1u);
    }
}

// While the window follows the clock's own drag nothing is stored, however
// long the pointer rests; once it is let go, the drag's end is.
TEST(GeometryKeeper, NothingIsStoredWhileTheClocksOwnDragHolds)
{
    FakeFront front;
    CGeometryKeeper keeper(kStored, false, true, front.Port());
    front.keeper = &keeper;
    keeper.Pressed(kStored);
    EXPECT_FALSE(keeper.Opening()) << "the press ends the opening";
    keeper.Hold(true, 0);
    keeper.Seen({40, 30, 600, 300}, WindowState::Normal, Change::Any, 0);
    keeper.Seen({50, 30, 600, 300}, WindowState::Normal, Change::Any, 100);
    front.RunTo(5000);
    EXPECT_TRUE(front.saves.empty());
    keeper.Hold(false, 5000);
    front.RunTo(6000);
    ASSERT_EQ(front.saves.size(), 1u);
    EXPECT_EQ(front.saves[0], RectValues(50, 30, 600, 300));
}

// What is stored: the size alone where the window system tells no place;
// nothing from a copy opened beside another until it is moved; nothing the
// window system does while the window opens, nor a locked window's press
// ending that.
TEST(GeometryKeeper, StoresOnlyWhatTheUserChose)
{
    {
        FakeFront front;
        CGeometryKeeper keeper(kStored, false, false, front.Port());
        front.keeper = &keeper;
        keeper.Settled({0, 0, 600, 300});
        keeper.Seen({0, 0, 640, 320}, WindowState::Normal, Change::UsersSize, 0);
        front.RunTo(1000);
        ASSERT_EQ(front.saves.size(), 1u);
        EXPECT_EQ(front.saves[0], (std::vector<SettingValue>{{Setting::WndWidth, 640}, {Setting::WndHeight, 320}}));
        EXPECT_EQ(keeper.Values(), front.saves[0]);
    }
    {
        FakeFront front;
        CGeometryKeeper keeper(kStored, true, true, front.Port());
        front.keeper = &keeper;
        keeper.Settled({646, 30, 600, 300});
        EXPECT_TRUE(keeper.Values().empty()) << "a copy beside another stores nothing at the end";
        keeper.Seen({700, 30, 600, 300}, WindowState::Normal, Change::Any, 0);
        front.RunTo(1000);
        ASSERT_EQ(front.saves.size(), 1u);
        EXPECT_EQ(front.saves[0], RectValues(700, 30, 600, 300));
    }
    {
        FakeFront front;
        CGeometryKeeper keeper(kStored, false, true, front.Port());
        front.keeper = &keeper;
        keeper.Seen({300, 200, 600, 300}, WindowState::Normal, Change::Any, 0); // placed as it opens
        keeper.Lock(true);
        keeper.Pressed({300, 200, 600, 300});
        EXPECT_TRUE(keeper.Opening()) << "a locked window's press moves nothing, nor ends the opening";
        keeper.Seen({320, 200, 600, 300}, WindowState::Normal, Change::Any, 0);
        front.RunTo(1000);
        EXPECT_TRUE(front.saves.empty());
        EXPECT_EQ(keeper.Values(), RectValues(30, 30, 600, 300));
    }
}

} // namespace

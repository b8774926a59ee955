/*
 * Checks the small rules behind the view as plain functions, with no window or renderer: the
 * limits of the camera, the wait until the next tick, and what pointer and keys do. The drag tests
 * carry a camera and a last point through successive calls, since a move is measured from the
 * point the previous one left behind. The stored angles are not limited there; LimitAngle is
 * applied to them separately.
 */
#include "view/CameraLimits.h"
#include "view/PointerRules.h"
#include "view/TickSchedule.h"

#include <gtest/gtest.h>

namespace {

// This is a jump and not a clamp: 88 and 90 pass unchanged, while 90.5 falls back to 85, as does
// 720.
TEST(CameraLimits, AnglesBeyondNinetySnapBackToEightyFive)
{
    const std::pair<float, float> rows[] = {{0, 0},        {90, 90}, {-90, -90}, {90.5f, 85},
                                            {-90.5f, -85}, {95, 85}, {88, 88},   {720, 85}};
    for (const auto& [in, out] : rows)
        EXPECT_EQ(LimitAngle(in), out) << in;
}

TEST(CameraLimits, ShiftsClampToTheirBounds)
{
    // The bounds count in both directions, 10 across and 5 up and down, and a value on the bound
    // stays as it is.
    EXPECT_EQ(LimitShift(12.0f, kShiftBoundX), 10.0f);
    EXPECT_EQ(LimitShift(-10.0f, kShiftBoundX), -10.0f);
    EXPECT_EQ(LimitShift(-10.5f, kShiftBoundX), -10.0f);
    EXPECT_EQ(LimitShift(-7.0f, kShiftBoundY), -5.0f);
    EXPECT_EQ(LimitShift(4.9f, kShiftBoundY), 4.9f);
}

// The time goes in as nanoseconds and the wait comes out in whole milliseconds. Ticks lie 2 ms
// past each half second, and the wait runs to the one after the next half second: from 250 ms to
// 502 ms is 252. At 500.5 ms the target is 1002 ms, 501.5 ms away, which rounds up to 502 so that
// the timer does not fire early.
TEST(TickSchedule, AimsJustPastTheNextHalfSecond)
{
    constexpr std::int64_t ms = 1000000;
    const std::pair<std::int64_t, int> rows[] = {
        {0, 502},                                  // on a half second: its tick is 2 ms on; the next, a period later
        {1 * ms, 501},                             // woken a little early for this half second's tick
        {2 * ms, 500},                             // on time
        {5 * ms, 497},                             // late: the next tick is still on its half second
        {250 * ms, 252},                           // a quarter: no tick there any more
        {499 * ms, 3},   {500 * ms + ms / 2, 502}, // 500.5 ms: rounds up, never early
        {999 * ms, 3},   {500 * ms + 2 * ms, 500},
    };
    for (const auto& [now, wait] : rows)
        EXPECT_EQ(MillisecondsToNextTick(now), wait) << now;
}

TEST(PointerRules, ViewTakesThePointerOnlyWithAModifierOrAnotherButton)
{
    EXPECT_FALSE(ViewTakesPointer({false, false, false, false}));
    EXPECT_TRUE(ViewTakesPointer({true, false, false, false}));
    EXPECT_TRUE(ViewTakesPointer({false, true, false, false}));
    EXPECT_TRUE(ViewTakesPointer({false, false, true, false}));
    EXPECT_TRUE(ViewTakesPointer({false, false, false, true}));
}

// The keys that open a menu, for both programs: Shift+F10 the File pop-up,
// the Menu key too, and with Shift alone held the extended menu.
TEST(PointerRules, TheMenuKeyAndShiftF10OpenTheMenuWithShiftTheExtendedOne)
{
    // `other` means that a modifier besides Shift is held. It turns Menu with Shift back into the
    // File menu, but leaves F10 with Shift without one.
    struct Row {
        MenuKey key;
        bool shift, other;
        KeyMenu opens;
    };
    const Row rows[] = {
        {MenuKey::Menu, false, false, KeyMenu::File}, {MenuKey::Menu, true, false, KeyMenu::Extended},
        {MenuKey::Menu, true, true, KeyMenu::File},   {MenuKey::Menu, false, true, KeyMenu::File},
        {MenuKey::F10, true, false, KeyMenu::File},   {MenuKey::F10, false, false, KeyMenu::None},
        {MenuKey::F10, true, true, KeyMenu::None},    {MenuKey::Other, true, false, KeyMenu::None},
    };
    for (const Row& r : rows)
        EXPECT_EQ(MenuOfKey(r.key, r.shift, r.other), r.opens)
            << static_cast<int>(r.key) << " shift " << r.shift << " other " << r.other;
}

TEST(PointerRules, DragsTurnOrShiftTheCamera)
{
    // `rotY` is compared with the yaw and `rotX` with the pitch: moving across turns the yaw,
    // moving down the pitch.
    struct Row {
        const char* what;
        ClientPoint from, to;
        bool left, control, shift;
        bool changed;
        float rotY, rotX, transX, transY;
        ClientPoint lastAfter;
    };
    // A shift is a twentieth of a unit per pixel: 20 pixels to the right give 1.0, 10 pixels down
    // give -0.5.
    const Row rows[] = {
        {"Ctrl turns a degree a pixel", {100, 100}, {110, 96}, true, true, false, true, 10, -4, 0, 0, {110, 96}},
        {"Shift shifts, y inverted", {100, 100}, {120, 110}, true, false, true, true, 0, 0, 1.0f, -0.5f, {120, 110}},
        {"Ctrl wins over Shift", {0, 0}, {5, 5}, true, true, true, true, 5, 5, 0, 0, {5, 5}},
        {"no key: nothing, last kept", {0, 0}, {5, 5}, true, false, false, false, 0, 0, 0, 0, {0, 0}},
        {"no button: nothing", {0, 0}, {5, 5}, false, true, false, false, 0, 0, 0, 0, {0, 0}},
    };
    for (const Row& r : rows) {
        Camera camera;
        ClientPoint last = r.from;
        EXPECT_EQ(ApplyPointerMove(camera, last, r.to, r.left, r.control, r.shift), r.changed) << r.what;
        EXPECT_FLOAT_EQ(camera.yaw, r.rotY) << r.what;
        EXPECT_FLOAT_EQ(camera.pitch, r.rotX) << r.what;
        EXPECT_FLOAT_EQ(camera.shiftX, r.transX) << r.what;
        EXPECT_FLOAT_EQ(camera.shiftY, r.transY) << r.what;
        // The last point advances only when the move changed the camera; otherwise it stays where
        // it was.
        EXPECT_EQ(last, r.lastAfter) << r.what;
    }
}

TEST(PointerRules, ReleasedModifierFreezesTheStartPointUntilPressedAgain)
{
    Camera camera;
    ClientPoint last{0, 0};
    ApplyPointerMove(camera, last, {10, 0}, true, true, false);  // turning
    ApplyPointerMove(camera, last, {30, 0}, true, false, false); // Ctrl let go
    ApplyPointerMove(camera, last, {50, 0}, true, false, false);
    EXPECT_EQ(last, (ClientPoint{10, 0}));
    // `last` still holds 10, so this move counts 50 pixels and adds 50 degrees to the 10 from the
    // first turn.
    ApplyPointerMove(camera, last, {60, 0}, true, true, false); // Ctrl again: the whole way at once
    EXPECT_FLOAT_EQ(camera.yaw, 60.0f);
}

// The yaw goes from 85 to 88, which is drawn as it is, then to 95, which is kept in the camera but
// drawn as 85.
TEST(PointerRules, TurnsAddWithoutLimitAndDrawingLimits)
{
    Camera camera{85.0f, 0.0f, 0.0f, 0.0f};
    ClientPoint last{0, 0};
    ApplyPointerMove(camera, last, {3, 0}, true, true, false);
    EXPECT_FLOAT_EQ(LimitAngle(camera.yaw), 88.0f);
    ApplyPointerMove(camera, last, {10, 0}, true, true, false);
    EXPECT_FLOAT_EQ(camera.yaw, 95.0f);
    EXPECT_FLOAT_EQ(LimitAngle(camera.yaw), 85.0f);
}

} // namespace

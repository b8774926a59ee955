#include "platform/ColorRef.h"
#include "platform/DialogUnits.h"
#include "platform/LocalTime.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorRef, LowByteIsRedAndTheTopByteIsIgnored)
{
    for (COLORREF c : {0x00FF8000u, 0xABFF8000u}) {
        const auto rgba = ColorToRgba(c, 1.0f);
        EXPECT_FLOAT_EQ(rgba[0], 0.0f);
        EXPECT_NEAR(rgba[1], 0.50196f, 1e-5);
        EXPECT_FLOAT_EQ(rgba[2], 1.0f);
        EXPECT_FLOAT_EQ(rgba[3], 1.0f);
    }
    const auto shadow = ColorToRgba(RGB(50, 64, 50), 0.75f);
    EXPECT_FLOAT_EQ(shadow[0], 50.0f / 255.0f);
    EXPECT_FLOAT_EQ(shadow[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(shadow[3], 0.75f);
    EXPECT_EQ(RGB(50, 64, 50), 3293234u);
    EXPECT_EQ(RGB(160, 200, 140), 9226400u);
}

TEST(LocalTime, ParsesTimesOfDayStrictly)
{
    struct Row {
        const char* text;
        bool ok;
        int h, m, s, ms;
    };
    const Row rows[] = {
        {"00:00:00", true, 0, 0, 0, 0},       {"23:59:59.999", true, 23, 59, 59, 999}, {"12:34:56.5", true, 12, 34, 56, 500},
        {"12:34:56.05", true, 12, 34, 56, 50}, {"24:00:00", false, 0, 0, 0, 0},         {"12:60:00", false, 0, 0, 0, 0},
        {"12:00:60", false, 0, 0, 0, 0},       {"1:00:00", false, 0, 0, 0, 0},          {"12:00", false, 0, 0, 0, 0},
        {"12:00:00.", false, 0, 0, 0, 0},      {"12:00:00.1234", false, 0, 0, 0, 0},    {"12:00:00x", false, 0, 0, 0, 0},
        {"", false, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        const auto t = ParseTimeOfDay(r.text);
        ASSERT_EQ(t.has_value(), r.ok) << r.text;
        if (!t)
            continue;
        EXPECT_EQ(t->wHour, r.h) << r.text;
        EXPECT_EQ(t->wMinute, r.m) << r.text;
        EXPECT_EQ(t->wSecond, r.s) << r.text;
        EXPECT_EQ(t->wMilliseconds, r.ms) << r.text;
    }
}

TEST(LocalTime, FrozenClockHoldsUntilReleased)
{
    FreezeLocalTime(SYSTEMTIME{13, 5, 7, 600});
    SYSTEMTIME t{};
    GetLocalTime(&t);
    EXPECT_EQ(t.wHour, 13);
    EXPECT_EQ(t.wMilliseconds, 600);
    FreezeLocalTime(std::nullopt);
    GetLocalTime(&t);
    EXPECT_LT(t.wHour, 24);
    EXPECT_LT(t.wSecond, 60);
    EXPECT_LT(t.wMilliseconds, 1000);
}

TEST(DialogUnits, QuarterCharacterAcrossEighthHeightDown)
{
    EXPECT_EQ(DialogUnitsToPixels(128, 7, 50, 14, 6.0, 16.0), (PixelRect{192, 14, 75, 28}));
    EXPECT_EQ(DialogUnitsToPixels(0, 0, 186, 103, 7.0, 13.0), (PixelRect{0, 0, 326, 167}));
}

} // namespace

// The extended menu's options in the store: read with the same rules as
// the eight settings, beside which they are kept.
#include "settings/Options.h"
#include "tests/settings/StoreFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// A value the option does not know reads as its default.
TEST(Options, OddStoredValuesReadAsTheDefault)
{
    struct Row {
        std::optional<int> layer, hour24, lock;
        Layer wantLayer;
        bool wantHour24, wantLock;
    };
    const Row rows[] = {
        {std::nullopt, std::nullopt, std::nullopt, Layer::Normal, false, false},
        {0, 0, 0, Layer::Normal, false, false},
        {1, 1, 1, Layer::OnTop, true, true},
        {2, 0, 1, Layer::Below, false, true},
        {3, 2, 2, Layer::Normal, false, false},
        {-1, -1, -1, Layer::Normal, false, false},
        {INT_MIN, INT_MAX, 7, Layer::Normal, false, false},
    };
    for (const Row& r : rows) {
        const Options o = Options::FromStored(r.layer, r.hour24, r.lock);
        EXPECT_EQ(o.layer, r.wantLayer) << r.layer.value_or(-99);
        EXPECT_EQ(o.hour24, r.wantHour24) << r.hour24.value_or(-99);
        EXPECT_EQ(o.lockPlace, r.wantLock) << r.lock.value_or(-99);
    }
}

// The opacity is any alpha that leaves something to see (1-255), also one
// the menu does not offer; else the 192 the clock always had.
TEST(Options, TheOpacityIsAnAlphaFromOneTo255)
{
    const std::pair<std::optional<int>, int> rows[] = {
        {std::nullopt, 192}, {192, 192}, {255, 255},     {1, 1},         {200, 200}, {0, 192},
        {256, 192},          {-1, 192},  {INT_MIN, 192}, {INT_MAX, 192},
    };
    for (const auto& [stored, alpha] : rows)
        EXPECT_EQ(Options::FromStored(std::nullopt, std::nullopt, std::nullopt, stored).opacity, alpha)
            << stored.value_or(-99);
}

using OptionsStore = StoreFixture;

// A save of the eight (the window's place as it closes, the preferences)
// keeps the options, and a save of an option keeps the eight and what
// other programs wrote.
TEST_F(OptionsStore, AreKeptBesideTheEightBySavesOfEither)
{
    WriteRaw("[UserDefault]\nWndX=5\nLayer=2\nHour24=1\nLockPlace=1\nShadow=1\nOther=kept\n");
    ASSERT_TRUE(SaveSettings({{Setting::WndX, 40}, {Setting::WndY, 41}, {Setting::WndWidth, 600}}));
    Options o = Options::Stored();
    EXPECT_EQ(o.layer, Layer::Below);
    EXPECT_TRUE(o.hour24);
    EXPECT_TRUE(o.lockPlace);
    ASSERT_TRUE(SaveSettings({{Setting::Hour24, 0}}));
    EXPECT_EQ(ReadRaw(),
              "[UserDefault]\nWndX=40\nLayer=2\nHour24=0\nLockPlace=1\nShadow=1\nOther=kept\nWndY=41\n"
              "WndWidth=600\n");
    o = Options::Stored();
    EXPECT_FALSE(o.hour24);
    EXPECT_EQ(ReadSetting(Setting::Shadow), 1);
}

} // namespace

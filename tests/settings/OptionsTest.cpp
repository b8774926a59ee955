// The extended menu's options in the store: read with the same rules as
// the eight settings, beside which they are kept.
#include "settings/Settings.h"
#include "tests/settings/StoreFixture.h"

#include <gtest/gtest.h>

namespace {

using OptionsStore = StoreFixture;

// A save of the eight (the window's place as it closes, the preferences)
// keeps the options, and a save of an option keeps the eight and what
// other programs wrote.
TEST_F(OptionsStore, AreKeptBesideTheEightBySavesOfEither)
{
    WriteRaw("[UserDefault]\nWndX=5\nLayer=2\nHour24=1\nLockPlace=1\nShadow=1\nOther=kept\n");
    ASSERT_TRUE(SaveSettings({{Setting::WndX, 40}, {Setting::WndY, 41}, {Setting::WndWidth, 600}}));
    EXPECT_EQ(ReadStoredSetting(Setting::Layer), 2);
    EXPECT_EQ(ReadStoredSetting(Setting::Hour24), 1);
    EXPECT_EQ(ReadStoredSetting(Setting::LockPlace), 1);
    ASSERT_TRUE(SaveSettings({{Setting::Hour24, 0}}));
    EXPECT_EQ(ReadRaw(),
              "[UserDefault]\nWndX=40\nLayer=2\nHour24=0\nLockPlace=1\nShadow=1\nOther=kept\nWndY=41\n"
              "WndWidth=600\n");
    EXPECT_EQ(ReadStoredSetting(Setting::Hour24), 0);
    EXPECT_EQ(ReadSetting(Setting::Shadow), 1);
}

} // namespace

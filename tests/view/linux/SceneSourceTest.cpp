// The program's scene source: the local time (frozen here) and the stored
// settings, read afresh at every call.
#include "platform/linux/LocalClock.h"
#include "tests/support/TempSettings.h"
#include "view/SceneSource.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneSource, TheProgramsIsTheLocalTimeAndTheStoredSettings)
{
    TempSettings settings;
    // Made before the time is frozen and before anything is saved, so the values below can only
    // come from reading at each call.
    const SceneSource source = SceneSource::Stored();
    FreezeLocalTime(SYSTEMTIME{22, 5, 7, 450});
    const SYSTEMTIME now = source.time();
    // Unfrozen before the checks, so the frozen time does not reach later tests even if one of
    // them fails.
    FreezeLocalTime(std::nullopt);
    EXPECT_EQ(now.wHour, 22);
    EXPECT_EQ(now.wMinute, 5);
    EXPECT_EQ(now.wSecond, 7);
    EXPECT_EQ(now.wMilliseconds, 450);

    EXPECT_FALSE(source.shadow()) << "not stored: off";
    EXPECT_EQ(source.colors(), (std::pair<COLORREF, COLORREF>{3293234, 9226400})) << "not stored: the defaults";
    // The same source must see these values without being made again.
    ASSERT_TRUE(SaveSettings({{Setting::Shadow, 7}, {Setting::ColorLC, 0x00112233}, {Setting::ColorSubst, 0xFF}}));
    EXPECT_TRUE(source.shadow()) << "any number but 0 is on";
    EXPECT_EQ(source.colors(), (std::pair<COLORREF, COLORREF>{0x00112233, 0xFF}));
}

} // namespace

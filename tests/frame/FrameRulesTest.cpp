#include "frame/FrameGeometry.h"
#include "frame/FrameHitTest.h"
#include "frame/RoundRectRegion.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(RoundRectRegion, InsetRectangleWithRoundedCorners)
{
    // The default window's region: 600 x 300 less 3 px, 20 x 20 corners.
    const auto rows = RoundRectRows(3, 3, 597, 297, 20, 20);
    ASSERT_EQ(rows.size(), 294u);
    EXPECT_EQ(rows.front().y, 3);
    EXPECT_EQ(rows.back().y, 296);
    // Corners are cut, the middle is the full width.
    EXPECT_GT(rows.front().x0, 3 + 3);
    EXPECT_EQ(rows[150], (RegionRow{153, 3, 597}));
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
            const double dx = x + 0.5 - 10, dy = r.y + 0.5 - 10;
            const bool inCircle = dx * dx + dy * dy <= 100.0 + 1e-9;
            EXPECT_EQ(x >= r.x0 && x < r.x1, inCircle) << x << "," << r.y;
        }
    }
    EXPECT_EQ(rows[0], (RegionRow{0, 7, 13}));
}

TEST(RoundRectRegion, EmptyAndSmallRectangles)
{
    EXPECT_TRUE(RoundRectRows(3, 3, 3, 50, 20, 20).empty());
    EXPECT_TRUE(RoundRectRows(3, 3, 50, 2, 20, 20).empty());
    const auto plain = RoundRectRows(0, 0, 5, 3, 0, 0);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0], (RegionRow{0, 0, 5}));
}

TEST(FrameHitTest, CaptionEverywhereButTheStrictCornerZone)
{
    const ScreenRect w{100, 100, 700, 400};
    struct Row {
        int x, y;
        HitCode code;
    };
    const Row rows[] = {
        {668, 399, HitCode::Caption},     {668, 369, HitCode::Caption},     {669, 369, HitCode::BottomRight},
        {669, 368, HitCode::Caption},     {699, 399, HitCode::BottomRight}, {700, 399, HitCode::Caption},
        {150, 150, HitCode::Caption},     {699, 120, HitCode::Caption},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FrameHitTest(HitCode::Client, w, r.x, r.y), r.code) << r.x << "," << r.y;
    EXPECT_EQ(FrameHitTest(HitCode::Nowhere, w, 690, 390), HitCode::Nowhere);
    EXPECT_EQ(FrameHitTest(HitCode::Transparent, w, 150, 150), HitCode::Transparent);
}

TEST(FrameGeometry, StoredRectangleIsKeptUnlessUnreachableOrTooSmall)
{
    const WindowRect screens[] = {{0, 0, 1024, 768}, {-1280, 0, 1280, 1024}};
    struct Row {
        const char* what;
        WindowRect stored, opened;
    };
    const Row rows[] = {
        {"as stored", {30, 30, 600, 300}, {30, 30, 600, 300}},
        {"left monitor, negative x", {-1000, 40, 600, 300}, {-1000, 40, 600, 300}},
        {"partly visible", {900, 700, 600, 300}, {900, 700, 600, 300}},
        {"outside every screen", {5000, 5000, 640, 320}, {30, 30, 640, 320}},
        {"above every screen", {100, -400, 600, 300}, {30, 30, 600, 300}},
        {"below the minimum", {30, 30, 50, 20}, {30, 30, 200, 100}},
        {"odd stored values", {INT_MAX, INT_MIN, INT_MAX, -5}, {30, 30, 16384, 100}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RestoredFrameRect(r.stored, screens), r.opened) << r.what;
}

} // namespace

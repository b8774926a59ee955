// Frames that draw only what changed, on the software renderer: after a
// whole frame of one moment, the partial frame of the next leaves the
// buffer exactly as the whole frame of that moment draws it, at any size,
// camera and shadow switch; and what no tick changes draws whole frames.
#include "platform/linux/HeadlessContext.h"
#include "tests/support/TimeOfDay.h"
#include "view/ClockScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Moments {
    const char* what;
    SYSTEMTIME from, to;
};

// Each element changes in one of them, alone or with others.
const Moments kMoments[] = {
    {"the colon", TimeOfDay(10, 8, 30, 200), TimeOfDay(10, 8, 30, 700)},
    {"the newest bar", TimeOfDay(10, 8, 46, 700), TimeOfDay(10, 8, 47, 200)},
    {"a bar more", TimeOfDay(10, 8, 49, 700), TimeOfDay(10, 8, 50, 200)},
    {"the minutes' ones", TimeOfDay(10, 8, 59, 700), TimeOfDay(10, 9, 0, 200)},
    {"the minutes' tens", TimeOfDay(10, 9, 59, 700), TimeOfDay(10, 10, 0, 200)},
    {"the hours", TimeOfDay(9, 59, 59, 700), TimeOfDay(10, 0, 0, 200)},
    {"the PM mark", TimeOfDay(11, 59, 59, 700), TimeOfDay(12, 0, 0, 200)},
};

struct View {
    const char* what;
    int width, height;
    Camera camera;
    bool shadow;
    bool hour24 = false;
};

const View kViews[] = {
    {"the default", 600, 300, {}, false},
    {"shadows", 600, 300, {}, true},
    {"turned, with shadows", 600, 300, {40.0f, -25.0f, 0.0f, 0.0f}, true},
    {"turned far and shifted", 600, 300, {-85.0f, 60.0f, 2.5f, -1.5f}, true},
    {"the smallest", 200, 100, {15.0f, 10.0f, 0.0f, 0.0f}, true},
    {"tall", 300, 600, {0.0f, 30.0f, 0.0f, 1.0f}, false},
    {"wide and large", 1500, 450, {-30.0f, -40.0f, -3.0f, 0.0f}, true},
    {"shifted half off the window", 600, 300, {0.0f, 0.0f, 10.0f, 0.0f}, true},
    {"24-hour, with shadows", 600, 300, {}, true, true},
    {"24-hour, turned, with shadows", 600, 300, {-35.0f, 20.0f, 1.0f, 0.0f}, true, true},
};

class PartialFrame : public ::testing::Test {
protected:
    // A context and a scene of their own for each view.
    void Start(const View& v)
    {
        scene.reset();
        context = std::make_unique<CHeadlessContext>();
        std::string error;
        ASSERT_TRUE(context->Create(v.width, v.height, &error)) << error;
        scene = std::make_unique<CClockScene>();
        shadow = v.shadow;
        scene->SetSource({[this] { return now; }, [this] { return shadow; },
                          [this] {
                              return std::pair<COLORREF, COLORREF>{segment, board};
                          },
                          [hour24 = v.hour24] { return hour24; }});
        scene->SetPresentPart([this](const PixelRect& part) { presented.push_back(part); });
        scene->InitGL(v.width, v.height);
        scene->OnSize(v.width, v.height);
        scene->SetCamera(v.camera);
    }

    std::vector<std::uint8_t> Whole(const SYSTEMTIME& t)
    {
        now = t;
        scene->RenderScene();
        return context->ReadRgb();
    }

    std::vector<std::uint8_t> Changes(const SYSTEMTIME& t)
    {
        presented.clear();
        now = t;
        scene->RenderChanges();
        return context->ReadRgb();
    }

    SYSTEMTIME now{};
    bool shadow = false;
    COLORREF segment = 3293234;
    COLORREF board = 9226400;
    std::vector<PixelRect> presented;
    std::unique_ptr<CHeadlessContext> context;
    std::unique_ptr<CClockScene> scene;
};

// Where the two buffers differ, as the first pixel found.
std::string FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return std::to_string(i / 3 % width) + "," + std::to_string(i / 3 / width) + " (top-down)";
    return a.size() == b.size() ? "none" : "the sizes";
}

TEST_F(PartialFrame, LeavesTheBufferAsTheWholeFrameOfTheMoment)
{
    int partial = 0;
    for (const View& v : kViews) {
        Start(v);
        for (const Moments& m : kMoments) {
            SCOPED_TRACE(std::string(v.what) + ", " + m.what);
            const std::vector<std::uint8_t> whole = Whole(m.to);
            Whole(m.from);
            const std::vector<std::uint8_t> drawn = Changes(m.to);
            EXPECT_TRUE(drawn == whole) << "first differs at " << FirstDifference(drawn, whole, v.width);
            partial += presented.empty() ? 0 : 1;
            for (const PixelRect& r : presented) {
                EXPECT_GE(r.x, 0);
                EXPECT_GE(r.y, 0);
                EXPECT_LE(r.x + r.width, v.width);
                EXPECT_LE(r.y + r.height, v.height);
            }
        }
    }
    EXPECT_GE(partial, 30) << "hardly a frame was drawn in parts";
}

// Only what changed is drawn: the colon is a small part of the window, and
// so is the newest bar with it.
TEST_F(PartialFrame, TheColonsAndTheNewestBarsChangesDrawASmallPartOfTheWindow)
{
    Start(kViews[0]);
    Whole(kMoments[0].from); // the two whole frames of a new size
    for (const Moments& m : {kMoments[0], kMoments[1]}) {
        SCOPED_TRACE(m.what);
        Whole(m.from);
        Changes(m.to);
        ASSERT_EQ(presented.size(), 1u) << "one rectangle";
        EXPECT_LT(presented[0].width * presented[0].height, 600 * 300 / (m.what == kMoments[0].what ? 20 : 5))
            << presented[0].width << "x" << presented[0].height;
    }
}

// A change of anything but the time (colours, camera, shadow switch, the
// hours' cycle, the size) draws and presents the whole frame.
TEST_F(PartialFrame, WhatNoTickChangesDrawsTheWholeFrame)
{
    struct Row {
        const char* what;
        std::function<void()> change;
    };
    const Row rows[] = {
        {"new colours",
         [this] {
             segment = 0x000000C0;
             scene->ReloadColors();
         }},
        {"a turn",
         [this] {
             scene->SetCamera({5.0f, 0.0f, 0.0f, 0.0f});
         }},
        {"the shadow switch", [this] { shadow = !shadow; }},
        {"a new size", [this] { scene->OnSize(600, 300); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        segment = 3293234;
        Start(kViews[0]);
        Whole(kMoments[0].from);
        Whole(kMoments[0].from);
        r.change();
        const std::vector<std::uint8_t> drawn = Changes(kMoments[0].to);
        EXPECT_TRUE(presented.empty()) << "drawn in parts";
        EXPECT_TRUE(drawn == Whole(kMoments[0].to));
    }
}

// After a new size the window system's buffer may still be of the old one
// for the next frame: the tick after that is whole too, and only then do
// ticks draw in part.
TEST_F(PartialFrame, TwoWholeFramesFollowANewSize)
{
    Start(kViews[0]);
    scene->OnSize(600, 300);
    const SYSTEMTIME ticks[] = {kMoments[0].from, kMoments[0].to, kMoments[0].from};
    std::vector<bool> whole;
    for (const SYSTEMTIME& t : ticks) {
        Changes(t);
        whole.push_back(presented.empty());
    }
    EXPECT_EQ(whole, (std::vector<bool>{true, true, false}));
}

} // namespace

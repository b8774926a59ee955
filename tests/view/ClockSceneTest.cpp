// The scene's GL calls, on both platforms: what it shows (time, shadow
// switch, colours) comes from a source of the test's own.
#include "face/GlyphTables.h"
#include "tests/support/GlRecorder.h"
#include "tests/support/TimeOfDay.h"
#include "view/ClockScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Names = std::vector<std::string>;

// Tests steer the scene by changing the members below: the callbacks capture `this`, so a new time
// or shadow switch is seen without setting the source again. Colours differ, being taken over at
// InitGL or ReloadColors. Expectations are then read from the recorder's log of GL calls.
class Scene : public ::testing::Test {
protected:
    // Leaves InitGL to the tests, so that one can set colours first or check the scene without GL.
    void SetUp() override
    {
        glrec::Reset();
        scene.SetSource({[this] { return now; }, [this] { return shadow; },
                         [this] {
                             // The segment's colour goes first and the board's second; swapped,
                             // both would reach the wrong materials.
                             return std::pair{segment, board};
                         },
                         [this] { return hour24; }});
        // Keeps the log's length at the moment of presenting. If it equals the final length, no GL
        // call followed the present.
        scene.SetPresent([this] { presentedAt = glrec::Calls().size(); });
    }

    // Brings the scene to 600x300 and empties the log, so that the next frame's calls count from
    // index 0. Colours wanted from the start must be set before this.
    void Start()
    {
        scene.InitGL(600, 300);
        scene.OnSize(600, 300);
        glrec::ClearLog();
    }

    // List ids come back as numbers in call order. Glyph lists are numbered by their character, so
    // '8' in an expectation matches id 56.
    std::vector<double> ListsCalled() const
    {
        std::vector<double> ids;
        for (const auto& c : glrec::Calls())
            if (c.name == "glCallList")
                ids.push_back(c.args[0]);
        return ids;
    }

    // For a call known to be in the log: the search result is dereferenced without a test for "not
    // found".
    const glrec::Call& First(const char* name) const
    {
        const auto& calls = glrec::Calls();
        return *std::find_if(calls.begin(), calls.end(), [&](const glrec::Call& c) { return c.name == name; });
    }

    SYSTEMTIME now = TimeOfDay(10, 8, 50, 200); // 10:08, six bars, colon lit
    bool shadow = false;
    bool hour24 = false;
    // A COLORREF holds red in its low byte, then green, then blue: 3293234 is 0x324032, so red 50,
    // green 64, blue 50. The board's 9226400 is 0x8CC8A0, so red 160, green 200, blue 140.
    COLORREF segment = 3293234; // the defaults
    COLORREF board = 9226400;
    CClockScene scene;
    std::size_t presentedAt = 0;
};

TEST_F(Scene, StartUpSetsProjectionLightsAndCompilesGlyphsBeforeElements)
{
    // Set before InitGL, which takes the colours from the source; the getters below show the new
    // segment colour beside the unchanged board.
    segment = 0x00112233;
    scene.InitGL(600, 300);
    const auto& calls = glrec::Calls();
    const Names head = {"glClearDepth", "glEnable",  "glMatrixMode", "glLoadIdentity", "gluPerspective",
                        "glLightfv",    "glLightfv", "glLightfv",    "glMatrixMode",   "glNewList"};
    const Names names = glrec::CallNames();
    EXPECT_EQ(Names(names.begin(), names.begin() + 10), head);
    // The aspect is 1 here although the window is 600x300: the true ratio arrives with OnSize.
    EXPECT_EQ(calls[4].args, (std::vector<double>{50, 1, 1, 20}));
    EXPECT_EQ(calls[5].args[1], GL_DIFFUSE);
    // For a light call, args[0] is the light, args[1] the parameter and the values start at
    // args[2].
    EXPECT_FLOAT_EQ(calls[5].args[2], 0.1f);
    EXPECT_EQ(calls[6].args[1], GL_SPECULAR);
    EXPECT_EQ(calls[7].args[1], GL_AMBIENT);
    EXPECT_FLOAT_EQ(calls[7].args[2], 0.5f);
    EXPECT_EQ(calls[8].args[0], GL_MODELVIEW);
    EXPECT_EQ(glrec::ListIds().size(), 27u);
    EXPECT_TRUE(scene.Ready());
    EXPECT_EQ(scene.GetSegmentColor(), 0x00112233u);
    EXPECT_EQ(scene.GetBoardColor(), 9226400u);
    EXPECT_EQ(glrec::CurrentMatrix(GL_MODELVIEW), glrec::Identity());
}

TEST_F(Scene, OneFrameWithoutShadows)
{
    Start();
    scene.RenderScene();
    const Names names = glrec::CallNames();
    const Names head = {"glClearColor", "glClear",      "glMatrixMode", "glLoadIdentity", "glLightfv",
                        "glEnable",     "glEnable",     "glEnable",     "glEnable",       "glPushMatrix",
                        "glTranslatef", "glRotatef",    "glRotatef",    "glTranslatef",   "glScalef",
                        "glPushMatrix", "glMaterialfv", "glMaterialfv", "glColor4fv",     "glPushMatrix",
                        "glTranslatef", "glCallList",   "glPopMatrix",  "glPopMatrix",    "glPushMatrix",
                        "glTranslatef", "glMaterialfv", "glMaterialfv", "glColor4fv"};
    // An assertion, because the next line would read past the end of a shorter log. Once the head
    // matches, the fixed indexes below are positions in it: 10 is the first glTranslatef, 14 the
    // glScalef.
    ASSERT_GE(names.size(), head.size());
    EXPECT_EQ(Names(names.begin(), names.begin() + head.size()), head);
    const Names tail = {"glPopMatrix", "glPopMatrix", "glFinish"};
    EXPECT_EQ(Names(names.end() - 3, names.end()), tail);
    EXPECT_EQ(presentedAt, names.size()) << "presented right after glFinish";

    const auto& calls = glrec::Calls();
    // The recorder keeps doubles, so a float argument shows its rounding: 0.8f widens to
    // 0.800000011920929, and a plain 0.8 would not compare equal. The scale of 0.3f below is
    // written out for the same reason.
    EXPECT_EQ(calls[0].args, (std::vector<double>{0, 0, 0, 0.800000011920929}));
    EXPECT_EQ(calls[1].args[0], GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(calls[4].args, (std::vector<double>{GL_LIGHT0, GL_POSITION, 0, 0, -7, 1}));
    const std::vector<double> enabled = {calls[5].args[0], calls[6].args[0], calls[7].args[0], calls[8].args[0]};
    EXPECT_EQ(enabled, (std::vector<double>{GL_LIGHTING, GL_LIGHT0, GL_DEPTH_TEST, GL_CULL_FACE}));
    EXPECT_EQ(calls[10].args, (std::vector<double>{0, 0, -7}));
    EXPECT_EQ(calls[14].args, (std::vector<double>{0.30000001192092896, 0.30000001192092896, 0.30000001192092896}));
    EXPECT_EQ(calls[25].args, (std::vector<double>{0, 0, 1}));
    // Floor, then the seven in their order: minutes ones and tens, hours
    // ones and tens, colon, gauge (no PM marker in the morning).
    EXPECT_EQ(ListsCalled(), (std::vector<double>{'*', '8', '0', '0', '1', ':', 129}));
    EXPECT_EQ(scene.GetLightPos(), (std::array<float, 4>{0, 0, -7, 1}));
    // Identity again after the frame, so pushes and pops balance and nothing piles up from one
    // frame to the next.
    EXPECT_EQ(glrec::CurrentMatrix(GL_MODELVIEW), glrec::Identity());
}

TEST_F(Scene, WithShadowsAllSevenCastBeforeAnyIsDrawn)
{
    shadow = true;
    Start();
    scene.RenderScene();
    // The fourth component drops from 1 to 0 with shadows on, which in OpenGL makes the light
    // directional instead of positional. In the glLightfv call it is args[5], after light,
    // parameter, x, y and z.
    EXPECT_EQ(scene.GetLightPos(), (std::array<float, 4>{0, 0, -7, 0}));
    EXPECT_EQ(First("glLightfv").args[5], 0.0);
    // Shadows: floor, then the six that show something; then the same six drawn.
    const std::vector<double> six = {'8', '0', '0', '1', ':', 129};
    std::vector<double> expected = {'*'};
    expected.insert(expected.end(), six.begin(), six.end());
    expected.insert(expected.end(), six.begin(), six.end());
    EXPECT_EQ(ListsCalled(), expected);
    const Names names = glrec::CallNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "glMultMatrixf"), 7) << "all seven cast, even the dark PM marker";
    // The floor and six shadows make seven list calls, so the eighth is the first plain draw. The
    // dark PM marker multiplies its shadow matrix but calls no list, hence seven matrices against
    // six shadow lists.
    std::size_t lastShadow = 0, callLists = 0, firstPlainDraw = names.size();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "glMultMatrixf")
            lastShadow = i;
        // The counter goes up for glCallList alone, since && skips the increment when the name
        // differs.
        if (names[i] == "glCallList" && ++callLists == 8)
            firstPlainDraw = i;
    }
    EXPECT_LT(lastShadow, firstPlainDraw);
}

TEST_F(Scene, CameraLimitsAreAppliedBeforeDrawingAndWrittenBack)
{
    Start();
    struct Row {
        float rotY, rotX, transX, transY;
        float limY, limX, limTX, limTY;
    };
    // A turn of exactly 90 is kept, but one beyond it falls back to 85, not 90: 90.5 gives 85 and
    // -300 gives -85, without wrapping round. Shifts are clamped to the limit itself, so 12
    // becomes 10 and -7 becomes -5.
    const Row rows[] = {
        {90.0f, -90.0f, 10.0f, -5.0f, 90, -90, 10, -5},
        {90.5f, -90.5f, 12.0f, -7.0f, 85, -85, 10, -5},
        {-300.0f, 95.0f, -10.0f, 4.0f, -85, 85, -10, 4},
    };
    for (const Row& r : rows) {
        scene.SetCamera({r.rotY, r.rotX, r.transX, r.transY});
        glrec::ClearLog();
        scene.RenderScene();
        EXPECT_EQ(scene.GetCamera(), (Camera{r.limY, r.limX, r.limTX, r.limTY}));
        const auto& calls = glrec::Calls();
        // Indexes 11 to 13 are the two rotations and the shift of a frame without shadows; they
        // hold because the log is cleared before each row's frame.
        EXPECT_EQ(calls[11].args, (std::vector<double>{r.limY, 0, 1, 0}));
        EXPECT_EQ(calls[12].args, (std::vector<double>{r.limX, 1, 0, 0}));
        EXPECT_EQ(calls[13].args, (std::vector<double>{r.limTX, r.limTY, 0}));
    }
}

TEST_F(Scene, ColoursGoToTheMaterialsTopByteIgnored)
{
    // The top byte 0xAB must vanish: what remains is blue 255, green 128, red 0, and 128 / 255
    // gives the 0.50196 expected below.
    segment = 0xABFF8000u;
    board = 0x000000FF;
    scene.InitGL(600, 300);
    glrec::ClearLog();
    scene.RenderScene();
    std::vector<std::vector<double>> materials;
    for (const auto& c : glrec::Calls())
        if (c.name == "glMaterialfv")
            materials.push_back(c.args);
    // Two calls for the board, then two for the segments, each pair starting with ambient and
    // diffuse. The assertion guards the indexes that follow.
    ASSERT_EQ(materials.size(), 4u);
    const std::vector<double> board = {GL_FRONT, GL_AMBIENT_AND_DIFFUSE, 1, 0, 0, 1};
    EXPECT_EQ(materials[0], board);
    EXPECT_EQ(materials[1][1], GL_SPECULAR);
    EXPECT_EQ(materials[2][2], 0.0);
    EXPECT_NEAR(materials[2][3], 0.50196, 1e-5);
    EXPECT_EQ(materials[2][4], 1.0);
    EXPECT_EQ(materials[2][5], 1.0);
}

TEST_F(Scene, ReloadColorsTakesTheColoursAnew)
{
    Start();
    segment = 0x000000FF;
    board = 0x0000FF00;
    // Changing the source alone has no effect: the scene keeps the colours it took until
    // ReloadColors.
    EXPECT_EQ(scene.GetSegmentColor(), 3293234u);
    scene.ReloadColors();
    EXPECT_EQ(scene.GetSegmentColor(), 0x000000FFu);
    EXPECT_EQ(scene.GetBoardColor(), 0x0000FF00u);
}

TEST_F(Scene, AFrameAskedForWhileOneIsDrawnIsRefused)
{
    Start();
    std::size_t before = 0, after = 0;
    // Presenting happens inside RenderScene, so the call in this callback is a nested one. An
    // unchanged log length shows that it drew nothing.
    scene.SetPresent([&] {
        before = glrec::Calls().size();
        scene.RenderScene(); // e.g. a paint arriving during the swap
        after = glrec::Calls().size();
    });
    scene.RenderScene();
    // Without this the test could pass with the callback never run, as both counts start at 0.
    EXPECT_GT(before, 0u);
    EXPECT_EQ(after, before);
    glrec::ClearLog();
    // Replaces the nesting callback with an empty one; the frame must still draw with nothing to
    // present it.
    scene.SetPresent({});
    scene.RenderScene();
    EXPECT_FALSE(glrec::Calls().empty()) << "the outer frame cleared the flag";
}

TEST_F(Scene, NoFrameAndNoResizeWithoutGl)
{
    // Start was not called, so InitGL has not run and both calls must leave the log empty.
    scene.RenderScene();
    scene.OnSize(600, 300);
    EXPECT_TRUE(glrec::Calls().empty());
}

TEST_F(Scene, OnlyAFrameThatWouldChangeThePictureIsDue)
{
    Start();
    EXPECT_TRUE(scene.NeedsFrame()) << "nothing presented yet";
    scene.RenderScene();
    EXPECT_FALSE(scene.NeedsFrame()) << "same time, same picture";
    // The colon stays lit up to the half second: 450 ms shows what 200 ms did, while 500 ms, the
    // first change below, turns it dark.
    now = TimeOfDay(10, 8, 50, 450); // still the same glyphs
    EXPECT_FALSE(scene.NeedsFrame());

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The changes add up, each made on the state the one before left, so their order matters. The
    // shrink, for instance, counts on the 500x250 set just above it.
    const Change changes[] = {
        {"colon goes dark", [this] { now = TimeOfDay(10, 8, 50, 500); }},
        {"a minute passes", [this] { now = TimeOfDay(10, 9, 0, 0); }},
        {"shadows switched on", [this] { shadow = true; }},
        {"24-hour time, the same digits at 10:09 (a wider board)", [this] { hour24 = true; }},
        {"colours reloaded",
         [this] {
             segment = 0x00FF0000;
             scene.ReloadColors();
         }},
        {"turned",
         [this] {
             scene.SetCamera({3, 0, 0, 0});
         }},
        {"resized", [this] { scene.OnSize(500, 250); }},
        {"shrunk, repainted at once with the old projection",
         [this] {
             // OnSize calls this back before it sets the new projection, so the frame drawn here
             // is already out of date when OnSize returns. It must not count as the current
             // picture.
             scene.SetRepaintNow([this] { scene.RenderScene(); });
             scene.OnSize(400, 200);
         }},
    };
    for (const Change& c : changes) {
        c.make();
        EXPECT_TRUE(scene.NeedsFrame()) << c.what;
        scene.RenderScene();
        EXPECT_FALSE(scene.NeedsFrame()) << c.what;
    }
    // A turn past the limit draws like the limit: no new picture.
    scene.SetCamera({85, 0, 0, 0});
    scene.RenderScene();
    // 95 is brought back to 85, the angle just drawn, so the comparison has to use the limited
    // camera and not the one passed in.
    scene.SetCamera({95, 0, 0, 0});
    EXPECT_FALSE(scene.NeedsFrame());
}

TEST_F(Scene, SizeKeepsViewportAndProjectionInStep)
{
    Start();
    int repaints = 0;
    std::size_t repaintAt = 0;
    scene.SetRepaintNow([&] {
        ++repaints;
        repaintAt = glrec::Calls().size();
    });

    // A height of 0 must cause no GL call, and would leave no usable aspect ratio.
    scene.OnSize(600, 0); // minimised
    EXPECT_TRUE(glrec::Calls().empty());

    scene.OnSize(601, 300); // grew: no immediate repaint
    EXPECT_EQ(repaints, 0);

    glrec::ClearLog();
    scene.OnSize(601, 299); // shrank: repaint at once, before the projection
    EXPECT_EQ(repaints, 1);
    // The callback draws nothing here, so the log holds OnSize's own calls: one before the repaint
    // and four after it.
    EXPECT_EQ(repaintAt, 1u) << "right after glViewport";
    EXPECT_EQ(glrec::CallNames(),
              (Names{"glViewport", "glMatrixMode", "glLoadIdentity", "gluPerspective", "glMatrixMode"}));

    glrec::ClearLog();
    scene.OnSize(400, 200);
    EXPECT_EQ(repaints, 2);
    EXPECT_EQ(scene.Aspect(), 2.0);
    EXPECT_EQ(glrec::Calls()[0].args, (std::vector<double>{0, 0, 400, 200}));
    // 400 / 200 gives the aspect of 2; the angle of 50 and the depth range 1 to 20 stay as InitGL
    // set them.
    EXPECT_EQ(First("gluPerspective").args, (std::vector<double>{50, 2, 1, 20}));
    EXPECT_EQ(scene.ClientRect().right, 400);
    EXPECT_EQ(scene.ClientRect().bottom, 200);
}

TEST_F(Scene, AnyShrinkRepaintsAtOnceAndNothingElseDoes)
{
    Start();
    scene.OnSize(600, 300);
    int repaints = 0;
    scene.SetRepaintNow([&] { ++repaints; });
    struct Step {
        int cx, cy;
        bool repaint;
        const char* what;
    };
    // Each step is judged against the size the previous one left. From 700x299 to 700x250 only the
    // height falls, and one smaller side is enough, even when the other grows.
    const Step steps[] = {
        {600, 300, false, "the same size"},  {599, 300, true, "narrower only"},
        {599, 299, true, "lower only"},      {700, 299, false, "wider only"},
        {700, 250, true, "wider but lower"}, {650, 260, true, "narrower but taller"},
    };
    for (const Step& step : steps) {
        // Compares the count per step, so one wrong step does not upset the steps after it.
        const int before = repaints;
        scene.OnSize(step.cx, step.cy);
        EXPECT_EQ(repaints - before, step.repaint ? 1 : 0) << step.what;
    }
}

} // namespace

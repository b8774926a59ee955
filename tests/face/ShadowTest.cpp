/*
 * Checks the flattened shadows of the clock face at two levels: the plane and projection matrix as
 * plain numbers, then whole DrawShadow calls as a recorder of GL calls sees them. The matrix tests
 * share the global g_shadowPlane, so each sets it before MakeShadowMatrix reads it. The fixture
 * tests draw one element at a chosen time, then inspect the recorded vertices, the call order and
 * the GL state left behind.
 */
#include "face/FaceLayout.h"
#include "face/GlyphBuilders.h"
#include "face/ShadowProjection.h"
#include "tests/support/FaceElements.h"
#include "tests/support/FakeFaceView.h"
#include "tests/support/GlRecorder.h"
#include "tests/support/TimeOfDay.h"

#include <gmock/gmock.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAreArray;

TEST(ShadowMatrix, PlaneFromTheFixedPoints)
{
    // Marker values that match no expected component, so a component left unwritten shows up.
    g_shadowPlane = {9, 9, 9, 9};
    UpdateShadowPlane();
    EXPECT_THAT(g_shadowPlane, ElementsAreArray({0.0f, -2.0f, 0.0f, -2.0f}));
}

TEST(ShadowMatrix, LightOnTheViewAxis)
{
    UpdateShadowPlane();
    float m[16];
    MakeShadowMatrix({0, 0, -7, 0}, m);
    // The plane's B is -2, so k = -2 * -7 = 14; a plain dot product would give 0 here. Read by
    // columns, as glMultMatrixf does, the matrix gives w = 14 and z / w = z - y - 1.
    EXPECT_THAT(m, ElementsAreArray({14.0f, 0.0f, 0.0f, 0.0f, 0.0f, 14.0f, -14.0f, 0.0f, 0.0f, 0.0f, 14.0f, 0.0f, 0.0f,
                                     0.0f, -14.0f, 14.0f}));
}

TEST(ShadowMatrix, LightZIsWeightedByThePlanesB)
{
    const auto saved = g_shadowPlane;
    g_shadowPlane = {2, 3, 5, 7};
    float m[16];
    MakeShadowMatrix({11, 13, 17, 19}, m);
    g_shadowPlane = saved;
    // k = 2*11 + 3*13 + 3*17 + 7*19 = 245, not the plain dot product 279.
    EXPECT_FLOAT_EQ(m[0], 223);
    // Off the diagonal, entry 4 * i + j is minus plane[i] times light[j]: here -(2 * 13), and m[4]
    // is -(3 * 11). Diagonal entries add k, so m[0] = 245 - 22 = 223.
    EXPECT_FLOAT_EQ(m[1], -26);
    EXPECT_FLOAT_EQ(m[2], -34);
    EXPECT_FLOAT_EQ(m[3], -38);
    EXPECT_FLOAT_EQ(m[4], -33);
    EXPECT_FLOAT_EQ(m[5], 206);
    EXPECT_FLOAT_EQ(m[6], -51);
    EXPECT_FLOAT_EQ(m[7], -57);
    EXPECT_FLOAT_EQ(m[15], 245 - 7 * 19);
}

// Elements read the view when they draw, so a test may change its colours after SetUp. The view is
// declared first and therefore outlives the elements built on it.
class Shadows : public ::testing::Test {
protected:
    void SetUp() override
    {
        glrec::Reset();
        BuildGlyphLists();
        elements = CreateFace(&view);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        // Empties the log but keeps the enabled states, so the recorded calls are DrawShadow's
        // own.
        glrec::ClearLog();
    }
    // The enumerator is an unchecked index, so CreateFace must return elements in FaceElement
    // order.
    const CSegmentMgr& Element(FaceElement e) const { return *elements[static_cast<std::size_t>(e)]; }

    FakeFaceView view;
    std::vector<std::unique_ptr<CSegmentMgr>> elements;
};

TEST_F(Shadows, VertexCarriedThroughTheWholeChainLandsOnTheBoardPlane)
{
    // Minutes ones at (7.3, -4.9) showing 8; segment a starts at (1.1, 6.6).
    const SYSTEMTIME t = TimeOfDay(0, 8, 0, 0);
    Element(FaceElement::MinOne).DrawShadow(&t);
    ASSERT_FALSE(glrec::Drawn().empty());
    const glrec::Vec4 v = glrec::Drawn().front().vertices.front();
    EXPECT_NEAR(v.w, 14.0, 1e-4);
    // The position and the segment start add up to x = 8.4 and y = 1.7 before the chain scales,
    // tilts and projects them; 8.82 is 8.4 * 1.05.
    EXPECT_NEAR(v.x / v.w, 8.82, 1e-5);
    EXPECT_NEAR(v.y / v.w, 1.8031, 1e-4);
    EXPECT_NEAR(v.z / v.w, -1.0, 1e-5);
    // Every shadow vertex lies one unit behind the element, on the board.
    for (const auto& p : glrec::Drawn())
        for (const auto& q : p.vertices)
            EXPECT_NEAR(q.z / q.w, -1.0, 1e-5);
}

TEST_F(Shadows, DrawnTranslucentInTheSegmentColourAndStateRestored)
{
    view.segment = 0x00FF8000; // blue 255, green 128, red 0
    const SYSTEMTIME t = TimeOfDay(12, 34, 0, 0);
    Element(FaceElement::PmMark).DrawShadow(&t);
    ASSERT_EQ(glrec::Drawn().size(), 2u);
    for (const auto& p : glrec::Drawn()) {
        EXPECT_TRUE(p.blend);
        EXPECT_FLOAT_EQ(p.color[0], 0.0f);
        EXPECT_FLOAT_EQ(p.color[1], 128.0f / 255.0f);
        EXPECT_FLOAT_EQ(p.color[2], 1.0f);
        EXPECT_FLOAT_EQ(p.color[3], 0.75f);
    }
    EXPECT_TRUE(glrec::Enabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glrec::Enabled(GL_LIGHTING));
    EXPECT_FALSE(glrec::Enabled(GL_BLEND));
    EXPECT_EQ(glrec::CurrentMatrix(GL_MODELVIEW), glrec::Identity());
    const auto names = glrec::CallNames();
    // The three states are queried before any is changed, so they can be put back. GL applies the
    // last matrix call first: vertices are scaled, rotated, then projected.
    const std::vector<std::string> head = {"glIsEnabled", "glIsEnabled",   "glIsEnabled", "glDisable",
                                           "glDisable",   "glEnable",      "glBlendFunc", "glPushMatrix",
                                           "glColor4f",   "glMultMatrixf", "glRotatef",   "glScalef"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 12), head);
    const std::vector<std::string> tail = {"glPopMatrix", "glClear", "glEnable", "glEnable", "glDisable"};
    EXPECT_EQ(std::vector<std::string>(names.end() - 5, names.end()), tail);
    // The tail has five calls, so size - 4 is its second, glClear.
    EXPECT_EQ(glrec::Calls()[names.size() - 4].args[0], GL_DEPTH_BUFFER_BIT);
}

TEST_F(Shadows, NothingToDrawStillSwitchesAndRestoresState)
{
    // At hh:mm:07.600 neither the gauge nor the colon shows, so neither casts.
    const SYSTEMTIME t = TimeOfDay(10, 10, 7, 600);
    Element(FaceElement::SecBar).DrawShadow(&t);
    Element(FaceElement::Colon).DrawShadow(&t);
    EXPECT_TRUE(glrec::Drawn().empty());
    const auto names = glrec::CallNames();
    // One depth clear for each of the two elements, even with nothing drawn.
    EXPECT_EQ(std::count(names.begin(), names.end(), "glClear"), 2);
    EXPECT_TRUE(glrec::Enabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glrec::Enabled(GL_BLEND));
}

TEST_F(Shadows, BlendingAlreadyOnStaysOnAndDepthTestOffIsNotCleared)
{
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glrec::ClearLog();
    const SYSTEMTIME t = TimeOfDay(10, 10, 0, 0);
    Element(FaceElement::Colon).DrawShadow(&t);
    const auto names = glrec::CallNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "glClear"), 0);
    EXPECT_TRUE(glrec::Enabled(GL_BLEND));
    EXPECT_FALSE(glrec::Enabled(GL_DEPTH_TEST));
}

TEST_F(Shadows, FloorCastsNoShadowAndMakesNoCall)
{
    // Marker values again: the floor must return before touching the shared plane.
    g_shadowPlane = {1, 2, 3, 4};
    const SYSTEMTIME t = TimeOfDay(10, 10, 0, 0);
    Element(FaceElement::Floor).DrawShadow(&t);
    EXPECT_TRUE(glrec::Calls().empty());
    EXPECT_THAT(g_shadowPlane, ElementsAreArray({1.0f, 2.0f, 3.0f, 4.0f}));
}

} // namespace

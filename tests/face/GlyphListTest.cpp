/*
 * Builds the glyph lists into a recording GL and checks their numbers, order, content and
 * geometry. Some tests read the recorded calls directly; others replay a list with TraceList,
 * which gives its polygons and the matrix it leaves, and measure them with Bounds and FanAreas.
 * The fixture builds the lists afresh for each test, so no test depends on another.
 */
#include "face/GlyphBuilders.h"
#include "face/GlyphTables.h"
#include "tests/support/GlRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Starts inside out, so the first vertex sets all four sides; without vertices it stays so and
// matches no real extent.
struct Box {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
};

Box Bounds(const std::vector<glrec::Polygon>& polygons)
{
    Box b;
    for (const auto& p : polygons)
        for (const auto& v : p.vertices) {
            b.x0 = std::min(b.x0, v.x);
            b.y0 = std::min(b.y0, v.y);
            b.x1 = std::max(b.x1, v.x);
            b.y1 = std::max(b.y1, v.y);
        }
    return b;
}

void ExpectBox(const Box& b, double x0, double x1, double y0, double y1)
{
    // The tolerance allows for coordinates that went through single precision and added
    // translations.
    EXPECT_NEAR(b.x0, x0, 1e-5);
    EXPECT_NEAR(b.x1, x1, 1e-5);
    EXPECT_NEAR(b.y0, y0, 1e-5);
    EXPECT_NEAR(b.y1, y1, 1e-5);
}

// Twice the signed area of each fan triangle from the first vertex.
std::vector<double> FanAreas(const glrec::Polygon& p)
{
    // The cross product of the two sides leaving the first vertex, positive when they turn
    // counter-clockwise: (0, 0), (1, 0), (0, 1) gives 1. Fewer than three vertices give no areas.
    std::vector<double> areas;
    const auto& v = p.vertices;
    for (std::size_t i = 1; i + 1 < v.size(); ++i)
        areas.push_back((v[i].x - v[0].x) * (v[i + 1].y - v[0].y) - (v[i + 1].x - v[0].x) * (v[i].y - v[0].y));
    return areas;
}

class GlyphLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        glrec::Reset();
        BuildGlyphLists();
    }
};

TEST_F(GlyphLists, ExactlyTheTwentySevenIdsAreCompiledWithoutDrawing)
{
    // Ten ids here, ten digits and seven segments make the twenty-seven; they are sorted because
    // they are compared with the ids in rising order.
    std::vector<GLuint> expected = {42, 43, 46, 58, 124, 125, 126, 127, 128, 129};
    for (GLuint id = 48; id <= 57; ++id)
        expected.push_back(id);
    for (GLuint id = 97; id <= 103; ++id)
        expected.push_back(id);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(glrec::ListIds(), expected);
    EXPECT_TRUE(glrec::Drawn().empty());
    // Top-level calls are only list brackets: building draws nothing.
    for (const auto& name : glrec::CallNames())
        EXPECT_TRUE(name == "glNewList" || name == "glEndList") << name;
}

TEST_F(GlyphLists, ListsAreCompiledInBuilderOrderAfterTheListsTheyCall)
{
    // The first argument of glNewList is the list's number, so this is the order of compilation.
    // The segments 97 to 103 must come before the digits 48 to 57 that call them.
    std::vector<double> order;
    for (const auto& c : glrec::Calls())
        if (c.name == "glNewList")
            order.push_back(c.args[0]);
    const std::vector<double> expected = {97, 98, 99, 100, 101, 102, 103, 48,  49,  50,  51,  52, 53, 54,
                                          55, 56, 57, 46,  58,  124, 125, 126, 127, 128, 129, 43, 42};
    EXPECT_EQ(order, expected);
}

TEST_F(GlyphLists, PrimitiveListsCarryOneNormalThenPolygons)
{
    // The lists that hold vertices themselves. The digits are left out, as they hold one
    // glCallLists and no polygon of their own.
    for (GLuint id : {42u, 43u, 46u, 97u, 98u, 99u, 100u, 101u, 102u, 103u, 124u}) {
        const auto& calls = glrec::ListCalls(id);
        // Guards the fixed indexes below, and the call to back().
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0].name, "glNormal3f");
        EXPECT_EQ(calls[0].args, (std::vector<double>{0, 0, 1}));
        EXPECT_EQ(calls[1].name, "glBegin");
        EXPECT_EQ(calls[1].args[0], GL_POLYGON);
        EXPECT_EQ(calls.back().name, "glEnd");
        for (const auto& c : calls) {
            if (c.name == "glVertex3f") {
                EXPECT_EQ(c.args[2], 0.0) << id;
            }
        }
    }
}

TEST_F(GlyphLists, EveryPolygonIsCounterClockwiseAndConvexExceptThePmMarker)
{
    for (GLuint id : {42u, 43u, 46u, 97u, 98u, 99u, 100u, 101u, 102u, 103u, 124u}) {
        // This holds for the PM mark too: though concave, it can be split into triangles from its
        // first vertex without one of them turning over.
        for (const auto& polygon : glrec::TraceList(id).polygons) {
            // Each fan triangle from the first vertex is counter-clockwise.
            for (double area : FanAreas(polygon))
                EXPECT_GE(area, 0.0) << "list " << id;
            // A concave outline has clockwise turns, which the corner test below would reject.
            if (id == kListPmMark)
                continue;
            const auto& v = polygon.vertices;
            // An outline may repeat its first vertex at the end. The repeat is left out, as its
            // zero-length edge makes each turn there 0 and would hide the real corner.
            const std::size_t n = v[0].x == v.back().x && v[0].y == v.back().y ? v.size() - 1 : v.size();
            for (std::size_t i = 0; i < n; ++i) {
                // Three neighbouring vertices, wrapping round the end: with n 4 and i 3 they are
                // 3, 0 and 1.
                const auto &p = v[i], &q = v[(i + 1) % n], &r = v[(i + 2) % n];
                const double turn = (q.x - p.x) * (r.y - q.y) - (q.y - p.y) * (r.x - q.x);
                // Points on a straight line turn by 0, so a little rounding below that is let
                // through.
                EXPECT_GE(turn, -1e-9) << "list " << id << " vertex " << i;
            }
        }
    }
}

TEST_F(GlyphLists, SixBarsStandAtTheirPitchAndLeaveTheTranslationBehind)
{
    const auto trace = glrec::TraceList(129);
    ASSERT_EQ(trace.polygons.size(), 6u);
    // The pitch is 3.9: a bar of 2.7 and a gap of 1.2.
    const double expectedLeft[] = {0, 3.9, 7.8, 11.7, 15.6, 19.5};
    for (std::size_t i = 0; i < 6; ++i) {
        const Box b = Bounds({trace.polygons[i]});
        EXPECT_NEAR(b.x0, expectedLeft[i], 1e-5);
        EXPECT_NEAR(b.x1 - b.x0, 2.7, 1e-5);
        EXPECT_NEAR(b.y0, 0.0, 1e-6);
        EXPECT_NEAR(b.y1, 0.4, 1e-6);
    }
    // Five steps of 3.9 lie between six bars, and the list does not take them back. A caller must
    // save and restore the matrix around it.
    EXPECT_NEAR(trace.matrixAfter[12], 19.5, 1e-5);
    EXPECT_EQ(trace.matrixAfter[13], 0.0);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(glrec::TraceList(123 + n).polygons.size(), std::size_t(n));
}

TEST_F(GlyphLists, ColonIsTwoDotsThreeUnitsApartLeaningRight)
{
    const auto trace = glrec::TraceList(kListColon);
    ASSERT_EQ(trace.polygons.size(), 2u);
    ExpectBox(Bounds({trace.polygons[0]}), 0, 1, 0, 1);
    // The upper dot is the lower one moved by 0.35 and 3, and that move is still in the matrix
    // afterwards.
    ExpectBox(Bounds({trace.polygons[1]}), 0.35, 1.35, 3, 4);
    EXPECT_NEAR(trace.matrixAfter[12], 0.35, 1e-6);
    EXPECT_NEAR(trace.matrixAfter[13], 3.0, 1e-6);
    EXPECT_EQ(trace.polygons[0].vertices.size(), 13u);
}

TEST_F(GlyphLists, DigitsCallTheirSegments)
{
    // The row is the digit, and its numbers are the segments in the order they are called. The 1
    // needs just 98 and 99, the 8 takes all seven.
    const std::vector<std::vector<double>> segments = {
        {97, 98, 99, 100, 101, 102},  {98, 99},           {97, 98, 100, 101, 103},
        {97, 98, 99, 100, 103},       {98, 99, 102, 103}, {97, 99, 100, 102, 103},
        {97, 99, 100, 101, 102, 103}, {97, 98, 99},       {97, 98, 99, 100, 101, 102, 103},
        {97, 98, 99, 100, 102, 103}};
    for (GLuint digit = 0; digit < 10; ++digit) {
        const auto& calls = glrec::ListCalls(48 + digit);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, "glCallLists");
        // The first two arguments are the count and the type of the numbers; the segments follow
        // them.
        EXPECT_EQ(std::vector<double>(calls[0].args.begin() + 2, calls[0].args.end()), segments[digit]);
        EXPECT_EQ(calls[0].args[1], GL_UNSIGNED_INT);
    }
}

TEST_F(GlyphLists, GlyphExtents)
{
    // The 8 uses each segment and so gives the full size of a digit. The 1 stands at the right of
    // the same cell, from 3.5 on, so it keeps its place without a shift.
    ExpectBox(Bounds(glrec::TraceList('8').polygons), 0.1, 4.9, 0.0, 6.6);
    ExpectBox(Bounds(glrec::TraceList('1').polygons), 3.5, 4.9, 0.1, 6.5);
    ExpectBox(Bounds(glrec::TraceList(kListPmMark).polygons), 0.0, 2.7, -0.6, 1.0);
    ExpectBox(Bounds(glrec::TraceList(kListFloor).polygons), -15, 15, -7.5, 7.5);
}

} // namespace

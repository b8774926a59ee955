/*
 * Renders glyph lists in a real off-screen GL context and judges them by the pixels read back.
 * DrawFlat clears the picture and sets both matrices itself, so draws can follow one another in
 * any order, and Picture turns the result into an image. One test counts lit pixels from the front
 * and from behind; the other compares the PM mark pixel by pixel with outlines computed from its
 * table.
 */
#include "face/GlyphBuilders.h"
#include "face/GlyphTables.h"
#include "platform/linux/HeadlessContext.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class FacePixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        // GL calls need a current context, so a failed creation ends the test here, before the
        // viewport and the lists.
        ASSERT_TRUE(context.Create(600, 300, &error)) << error;
        glViewport(0, 0, 600, 300);
        BuildGlyphLists();
    }

    // A flat white glyph seen head-on through an orthographic window.
    void DrawFlat(GLuint list, double x0, double x1, double y0, double y1, bool fromBehind)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(x0, x1, y0, y1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // With GL's default settings this drops faces whose vertices run clockwise on the screen.
        glEnable(GL_CULL_FACE);
        // Half a turn about the vertical line through the window's middle. The last call acts on
        // the vertices first, so a point at x lands at x0 + x1 - x: in a window from 0 to 5, x 1
        // goes to 4. Without the two shifts the glyph would leave the window, and an empty picture
        // would say nothing about culling.
        if (fromBehind) {
            glTranslated((x0 + x1) / 2, 0, 0);
            glRotatef(180, 0, 1, 0);
            glTranslated(-(x0 + x1) / 2, 0, 0);
        }
        glColor3f(1, 1, 1);
        glCallList(list);
        glFinish();
    }

    // What was drawn, top row first.
    QImage Picture() const
    {
        const std::vector<std::uint8_t> rgb = context.ReadRgb();
        // QImage only wraps the buffer it is given, so copy() takes the pixels over before rgb is
        // destroyed. The stride of three bytes a pixel means rows without padding.
        return QImage(rgb.data(), context.Width(), context.Height(), context.Width() * 3, QImage::Format_RGB888).copy();
    }

    CHeadlessContext context;
};

int CountLit(const QImage& image)
{
    // White on black, so the red channel alone tells lit from unlit.
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += qRed(image.pixel(x, y)) > 127 ? 1 : 0;
    return lit;
}

TEST_F(FacePixels, EveryPrimitiveSurvivesCullingFromTheFrontOnly)
{
    struct Row {
        GLuint list;
        double x0, x1, y0, y1;
    };
    // Each window leaves a margin around its glyph. It need not keep the 2:1 shape of the picture,
    // as stretching does not change the winding.
    const Row rows[] = {{kListFloor, -16, 16, -8, 8},
                        {kListPmMark, -0.5, 3.5, -1, 1.5},
                        {kListDot, -0.5, 1.5, -0.2, 1.2},
                        {kListOneBar, -0.5, 3.5, -0.5, 1},
                        {97, 0, 5, 0, 7},
                        {98, 0, 5, 0, 7},
                        {99, 0, 5, 0, 7},
                        {100, 0, 5, 0, 7},
                        {101, 0, 5, 0, 7},
                        {102, 0, 5, 0, 7},
                        {103, 0, 5, 0, 7}};
    for (const Row& r : rows) {
        DrawFlat(r.list, r.x0, r.x1, r.y0, r.y1, false);
        EXPECT_GT(CountLit(Picture()), 100) << "list " << r.list;
        DrawFlat(r.list, r.x0, r.x1, r.y0, r.y1, true);
        EXPECT_EQ(CountLit(Picture()), 0) << "list " << r.list;
    }
}

// Counts how many edges a ray to the right of the point crosses; an odd number means inside.
// Comparing with > on both ends counts a shared vertex once and skips level edges, which also
// keeps the division from zero. Starting j at the last point adds the closing edge.
bool InsideOutline(Outline outline, double x, double y)
{
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vertex2 &a = outline[i], &b = outline[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double DistanceToEdges(Outline outline, double x, double y)
{
    double best = 1e9;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const double ax = outline[j].x, ay = outline[j].y, bx = outline[i].x, by = outline[i].y;
        const double len2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
        // Where the point projects onto the edge, held between its two ends. For an edge from (0,
        // 0) to (2, 0) and the point (3, 1) it is 1.5, held to 1, so the distance is taken to the
        // end point: about 1.41.
        const double t = std::clamp(((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / len2, 0.0, 1.0);
        best = std::min(best, std::hypot(x - (ax + t * (bx - ax)), y - (ay + t * (by - ay))));
    }
    return best;
}

TEST_F(FacePixels, ConcavePmMarkerFillsExactlyItsOutline)
{
    // 600 x 300 pixels over x -0.15..2.85, y -0.65..0.85 + 0.5: 200 px a unit.
    const double x0 = -0.15, x1 = 2.85, y0 = -0.65, y1 = 0.85;
    DrawFlat(kListPmMark, x0, x1, y0, y1, false);
    const QImage image = Picture();
    const double unitsPerPixel = (x1 - x0) / 600;
    int checked = 0, inside = 0;
    for (int py = 0; py < 300; ++py)
        for (int px = 0; px < 600; ++px) {
            // Samples the pixel's centre: px 0 is x -0.1475. Image rows run downwards, so y is
            // counted from the top, and py 0 is y 0.8475.
            const double x = x0 + (px + 0.5) * unitsPerPixel;
            const double y = y1 - (py + 0.5) * unitsPerPixel;
            double edge = 1e9;
            bool in = false;
            // The mark is the union of its parts: a point is inside if one part holds it, and its
            // edge distance is to the nearest edge of any part.
            for (const Outline& part : glyph::kPmMark) {
                in = in || InsideOutline(part, x, y);
                edge = std::min(edge, DistanceToEdges(part, x, y));
            }
            // A band of 0.0075 units on either side of an edge.
            if (edge < 1.5 * unitsPerPixel)
                continue; // edges may round either way
            ++checked;
            inside += in ? 1 : 0;
            ASSERT_EQ(qRed(image.pixel(px, py)) > 127, in) << "at face (" << x << ", " << y << ")";
        }
    // Keeps the test from passing on nothing: of 180000 pixels, enough must lie clear of the
    // edges, and enough of those inside the mark.
    EXPECT_GT(inside, 5000);
    EXPECT_GT(checked, 150000);
}

} // namespace

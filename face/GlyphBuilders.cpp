#include "face/GlyphBuilders.h"

#include "face/GlyphTables.h"

#include <initializer_list>

namespace {

// A list of flat polygons facing the viewer: one normal, then each outline.
void CompilePolygons(GLuint id, std::initializer_list<Outline> polygons)
{
    glNewList(id, GL_COMPILE);
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (const Outline& outline : polygons) {
        glBegin(GL_POLYGON);
        for (const Vertex2& v : outline)
            glVertex3f(v.x, v.y, 0.0f);
        glEnd();
    }
    glEndList();
}

} // namespace

void BuildDigitLists()
{
    for (GLuint i = 0; i < glyph::kSegments.size(); ++i)
        CompilePolygons(kListSegmentA + i, {glyph::kSegments[i]});
    for (GLuint digit = 0; digit < glyph::kDigitSegments.size(); ++digit) {
        const auto& segments = glyph::kDigitSegments[digit];
        glNewList(kListDigit0 + digit, GL_COMPILE);
        glCallLists(static_cast<GLsizei>(segments.size()), GL_UNSIGNED_INT, segments.data());
        glEndList();
    }
}

void BuildColonLists()
{
    CompilePolygons(kListDot, {glyph::kDot});
    // No push/pop: the caller's matrix keeps the step to the upper dot.
    glNewList(kListColon, GL_COMPILE);
    glCallList(kListDot);
    glTranslatef(glyph::kColonStep.x, glyph::kColonStep.y, 0.0f);
    glCallList(kListDot);
    glEndList();
}

void BuildBarLists()
{
    CompilePolygons(kListOneBar, {glyph::kBar});
    // n bars are n - 1 bars, whose list leaves its translation behind, then
    // one step and one more bar.
    for (GLuint n = 2; n <= kMaxBars; ++n) {
        glNewList(kListOneBar - 1 + n, GL_COMPILE);
        glCallList(kListOneBar - 2 + n);
        glTranslatef(glyph::kBarPitch, 0.0f, 0.0f);
        glCallList(kListOneBar);
        glEndList();
    }
}

void BuildPmMarkList()
{
    CompilePolygons(kListPmMark, {glyph::kPmMark[0], glyph::kPmMark[1]});
}

void BuildFloorList()
{
    CompilePolygons(kListFloor, {glyph::kFloor});
}

void BuildGlyphLists()
{
    BuildDigitLists();
    BuildColonLists();
    BuildBarLists();
    BuildPmMarkList();
    BuildFloorList();
}

/*
 * Draws single elements of the clock face against a recording GL and checks which display list
 * each one calls, at which place and for which time. The fixture compiles the glyph lists, creates
 * the elements on one shared fake view and then clears the log, so what remains comes from
 * drawing. ListDrawn reduces one draw to a list id, which the time tables compare. The layout test
 * looks at the resulting polygons instead and so covers slot position and glyph shape together.
 */
#include "face/FaceLayout.h"
#include "face/GlyphBuilders.h"
#include "tests/support/FaceElements.h"
#include "tests/support/FakeFaceView.h"
#include "tests/support/GlRecorder.h"
#include "tests/support/TimeOfDay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class Elements : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder is shared between tests, so it is reset before the lists are built.
        glrec::Reset();
        BuildGlyphLists();
        elements = CreateFace(&view);
        glrec::ClearLog();
    }

    // The enum value is the index into both the elements and kFaceLayout, with the floor at 0; the
    // two must keep the same order.
    const CSegmentMgr& Element(FaceElement e) const { return *elements[static_cast<std::size_t>(e)]; }

    // The list the element calls at this time, or 0 when it draws nothing;
    // checks the exact call sequence and that the matrix is left unchanged.
    GLuint ListDrawn(FaceElement e, const SYSTEMTIME* time)
    {
        glrec::ClearLog();
        glTranslatef(1.0f, 2.0f, 3.0f); // a non-identity matrix to come back to
        const glrec::Mat4 before = glrec::CurrentMatrix(GL_MODELVIEW);
        // Drops the glTranslatef above from the log, which would otherwise count as a call of the
        // element.
        glrec::ClearLog();
        Element(e).Draw(time);
        const auto& calls = glrec::Calls();
        EXPECT_EQ(glrec::CurrentMatrix(GL_MODELVIEW), before);
        if (calls.empty())
            return 0;
        const FaceSlot& slot = kFaceLayout[static_cast<std::size_t>(e)];
        EXPECT_EQ(glrec::CallNames(),
                  (std::vector<std::string>{"glPushMatrix", "glTranslatef", "glCallList", "glPopMatrix"}));
        // The EXPECT before this does not stop the function, so the size is checked again before
        // calls[1] and calls[2] are read.
        if (calls.size() != 4)
            return 0;
        EXPECT_EQ(calls[1].args, (std::vector<double>{slot.x, slot.y, 0.0}));
        return static_cast<GLuint>(calls[2].args[0]);
    }

    // Declared before the elements, so it is destroyed after them and their view pointer stays
    // valid.
    FakeFaceView view;
    std::vector<std::unique_ptr<CSegmentMgr>> elements;
};

TEST_F(Elements, EachElementCallsTheGlyphOfTheTime)
{
    using E = FaceElement;
    struct Row {
        SYSTEMTIME time;
        GLuint hourTen, hourOne, minTen, minOne, colon, bars, pm;
    };
    // Glyph lists are numbered by character, so '1' is list 49, and 0 means nothing is drawn. The
    // bars list is 123 plus the bar count: at second 59.999 the sixth bar is blinked off, which
    // leaves five and gives 128. At 7.500 the single bar is off, so no list is called at all. At
    // 10.999 the ones digit is below 5, nothing blinks, and two bars give 125.
    const Row rows[] = {
        {TimeOfDay(0, 0, 0, 0), '1', '2', '0', '0', ':', 124, 0},
        {TimeOfDay(12, 0, 0, 0), '1', '2', '0', '0', ':', 124, '+'},
        {TimeOfDay(11, 59, 59, 999), '1', '1', '5', '9', 0, 128, 0},
        {TimeOfDay(13, 5, 0, 0), 0, '1', '0', '5', ':', 124, '+'},
        {TimeOfDay(9, 30, 7, 499), 0, '9', '3', '0', ':', 124, 0},
        {TimeOfDay(9, 30, 7, 500), 0, '9', '3', '0', 0, 0, 0},
        {TimeOfDay(22, 47, 56, 100), '1', '0', '4', '7', ':', 129, '+'},
        {TimeOfDay(23, 8, 10, 999), '1', '1', '0', '8', 0, 125, '+'},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.time.wHour << ":" << r.time.wMinute << ":" << r.time.wSecond << "."
                                        << r.time.wMilliseconds);
        EXPECT_EQ(ListDrawn(E::HourTen, &r.time), r.hourTen);
        EXPECT_EQ(ListDrawn(E::HourOne, &r.time), r.hourOne);
        EXPECT_EQ(ListDrawn(E::MinTen, &r.time), r.minTen);
        EXPECT_EQ(ListDrawn(E::MinOne, &r.time), r.minOne);
        EXPECT_EQ(ListDrawn(E::Colon, &r.time), r.colon);
        EXPECT_EQ(ListDrawn(E::SecBar, &r.time), r.bars);
        EXPECT_EQ(ListDrawn(E::PmMark, &r.time), r.pm);
        EXPECT_EQ(ListDrawn(E::Floor, &r.time), GLuint('*'));
    }
}

// The digit elements ask their view which hours the face counts.
TEST_F(Elements, OnATwentyFourHourViewTheHoursRunToTwentyThreeWithoutThePmMark)
{
    using E = FaceElement;
    // Changed after the elements were created: they must read the hour cycle from the view when
    // they draw, not keep a copy from their creation.
    view.cycle = HourCycle::TwentyFour;
    struct Row {
        SYSTEMTIME time;
        GLuint hourTen, hourOne;
    };
    // Midnight shows '0' here, where the 12-hour face shows 12; the tens stay blank below 10.
    const Row rows[] = {
        {TimeOfDay(0, 5, 0, 0), 0, '0'},    {TimeOfDay(9, 59, 0, 0), 0, '9'},    {TimeOfDay(12, 0, 0, 0), '1', '2'},
        {TimeOfDay(13, 5, 0, 0), '1', '3'}, {TimeOfDay(23, 59, 0, 0), '2', '3'},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.time.wHour << ":" << r.time.wMinute);
        EXPECT_EQ(ListDrawn(E::HourTen, &r.time), r.hourTen);
        EXPECT_EQ(ListDrawn(E::HourOne, &r.time), r.hourOne);
        EXPECT_EQ(ListDrawn(E::PmMark, &r.time), 0u);
    }
}

TEST_F(Elements, NullTimeDrawsOnlyTheFloor)
{
    // Starts at 1 to leave out the floor, which needs no time and is checked on its own below.
    for (std::size_t i = 1; i < elements.size(); ++i)
        EXPECT_EQ(ListDrawn(static_cast<FaceElement>(i), nullptr), 0u) << i;
    EXPECT_EQ(ListDrawn(FaceElement::Floor, nullptr), GLuint('*'));
}

TEST_F(Elements, OnlyTheFloorHasNoView)
{
    EXPECT_EQ(Element(FaceElement::Floor).View(), nullptr);
    for (std::size_t i = 1; i < elements.size(); ++i)
        EXPECT_EQ(elements[i]->View(), &view);
}

// Where each element's widest glyph lands on the face.
TEST_F(Elements, LayoutCoversItsAreasOfTheFace)
{
    struct Row {
        FaceElement element;
        SYSTEMTIME time;
        double x0, x1, y0, y1;
    };
    // Each time is picked for the glyph it brings up. Second 50 gives six bars, which span 22.2
    // units, so from -12.5 they end at 9.7. The minute 8 lights all the segments; its glyph spans
    // 0.1 to 4.9, so a slot at x 7.3 puts it at 7.4 to 12.2.
    const Row rows[] = {
        {FaceElement::MinOne, TimeOfDay(0, 8, 0, 0), 7.4, 12.2, -4.9, 1.7},
        {FaceElement::MinTen, TimeOfDay(0, 0, 0, 0), 1.1, 5.9, -4.9, 1.7},
        {FaceElement::HourOne, TimeOfDay(0, 0, 0, 0), -9.3, -4.5, -4.9, 1.7},
        {FaceElement::HourTen, TimeOfDay(10, 0, 0, 0), -11.7, -10.3, -4.8, 1.6},
        {FaceElement::Colon, TimeOfDay(0, 0, 0, 0), -2.2, -0.85, -3.7, 0.3},
        {FaceElement::SecBar, TimeOfDay(0, 0, 50, 0), -12.5, 9.7, 3.8, 4.2},
        {FaceElement::PmMark, TimeOfDay(12, 0, 0, 0), 10.6, 13.3, 3.3, 4.9},
        {FaceElement::Floor, TimeOfDay(0, 0, 0, 0), -15, 15, -7.5, 7.5},
    };
    for (const Row& r : rows) {
        // Starts each row with an empty record, so the bounds hold one element's polygons. The
        // lists are then built again, since the elements call them by number.
        glrec::Reset();
        BuildGlyphLists();
        glrec::ClearLog();
        Element(r.element).Draw(&r.time);
        // The bounds start inside out: the first vertex sets all four, and an element that draws
        // nothing fails the comparisons.
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const auto& p : glrec::Drawn())
            for (const auto& v : p.vertices) {
                x0 = std::min(x0, v.x);
                x1 = std::max(x1, v.x);
                y0 = std::min(y0, v.y);
                y1 = std::max(y1, v.y);
            }
        SCOPED_TRACE(static_cast<int>(r.element));
        EXPECT_NEAR(x0, r.x0, 1e-5);
        EXPECT_NEAR(x1, r.x1, 1e-5);
        EXPECT_NEAR(y0, r.y0, 1e-5);
        EXPECT_NEAR(y1, r.y1, 1e-5);
    }
}

} // namespace

/*
 * Collects glyph outlines, moved to their layout places, into plain vertex lists. ElementReach
 * covers a whole element and leaves the gauge to BarReach with its full range of bars;
 * ElementsShift measures the digits through ElementReach once and keeps the result.
 */
#include "face/ElementReach.h"

#include <algorithm>

namespace {

const FaceSlot& SlotOf(FaceElement element)
{
    // The result is dereferenced unchecked, so each FaceElement needs its slot in kFaceLayout.
    return *std::find_if(kFaceLayout.begin(), kFaceLayout.end(),
                         [element](const FaceSlot& slot) { return slot.element == element; });
}

void Add(std::vector<Vertex2>& reach, Outline outline, float dx, float dy)
{
    for (const Vertex2& v : outline)
        reach.push_back({v.x + dx, v.y + dy});
}

} // namespace

std::vector<Vertex2> ElementReach(FaceElement element)
{
    const FaceSlot& slot = SlotOf(element);
    std::vector<Vertex2> reach;
    switch (element) {
    case FaceElement::Floor:
        break;
    case FaceElement::MinOne:
    case FaceElement::MinTen:
    case FaceElement::HourOne:
    case FaceElement::HourTen:
        // All seven segments, as for an 8, so the reach holds whichever digit comes.
        for (const Outline& segment : glyph::kSegments)
            Add(reach, segment, slot.x, slot.y);
        break;
    case FaceElement::Colon:
        Add(reach, glyph::kDot, slot.x, slot.y);
        Add(reach, glyph::kDot, slot.x + glyph::kColonStep.x, slot.y + glyph::kColonStep.y);
        break;
    case FaceElement::SecBar:
        return BarReach(0, kMaxBars);
    case FaceElement::PmMark:
        for (const Outline& part : glyph::kPmMark)
            Add(reach, part, slot.x, slot.y);
        break;
    }
    return reach;
}

std::vector<Vertex2> BarReach(int first, int last)
{
    const FaceSlot& slot = SlotOf(FaceElement::SecBar);
    std::vector<Vertex2> reach;
    // Bar 2 starts at -12.5 + 2 * 3.9 = -4.7; equal bounds give an empty reach.
    for (int bar = first; bar < last; ++bar)
        Add(reach, glyph::kBar, slot.x + static_cast<float>(bar) * glyph::kBarPitch, slot.y);
    return reach;
}

float ElementsShift(HourCycle cycle)
{
    // Asked at every frame; the glyph tables are constant.
    static const float kTwentyFourHour = [] {
        const auto x = [](const Vertex2& a, const Vertex2& b) { return a.x < b.x; };
        const std::vector<Vertex2> tens = ElementReach(FaceElement::HourTen);
        const std::vector<Vertex2> ones = ElementReach(FaceElement::MinOne);
        // The tens reach left to -15.2 + 0.1 = -15.1 and the ones right to 7.3 + 4.9 = 12.2, so
        // the shift is 2.9 / 2 = 1.45 and both then end 13.65 from the centre.
        return -(std::min_element(tens.begin(), tens.end(), x)->x + std::max_element(ones.begin(), ones.end(), x)->x) /
               2;
    }();
    return cycle == HourCycle::Twelve ? 0.0f : kTwentyFourHour;
}

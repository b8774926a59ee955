/*
 * Walks the face layout and turns each slot into sample points, each with the state the face rules
 * give it for the time, cycle and reading. Points are first placed relative to their slot, and the
 * shift for the hour cycle is added to all of them at the end. The floor yields no sample.
 */
#include "tests/support/FaceSamples.h"

#include "face/ElementReach.h"
#include "face/FaceLayout.h"
#include "face/FaceRules.h"
#include "face/GlyphTables.h"

#include <algorithm>

std::vector<FaceSample> FaceSamples(const SYSTEMTIME& time, HourCycle cycle, FaceReads reads)
{
    std::vector<FaceSample> samples;
    for (const FaceSlot& slot : kFaceLayout) {
        const std::string name = "slot " + std::to_string(static_cast<int>(slot.element));
        switch (slot.element) {
        case FaceElement::MinOne:
        case FaceElement::MinTen:
        case FaceElement::HourOne:
        case FaceElement::HourTen: {
            // Empty when the position shows no digit; its segments are then still sampled, all as
            // dark.
            const auto digit = DigitForType(slot.type, time, cycle, reads);
            for (std::size_t s = 0; s < glyph::kSegments.size(); ++s) {
                // On a 12-hour face the hour tens only ever shows a 1; the
                // rest of its cell hangs over the board's edge.
                if (cycle == HourCycle::Twelve && slot.element == FaceElement::HourTen && s != 1 && s != 2)
                    continue;
                // The mean of the corners serves as the segment's middle: corners at x 0, 2, 2 and
                // 0 sum to 4, and 4 / 4 gives 1.
                double x = 0, y = 0;
                for (const Vertex2& v : glyph::kSegments[s]) {
                    x += v.x;
                    y += v.y;
                }
                const double n = static_cast<double>(glyph::kSegments[s].size());
                // value_or(0) only keeps the index valid for an empty digit; the test of `digit`
                // below decides that nothing is lit.
                const auto& segments = glyph::kDigitSegments[static_cast<std::size_t>(digit.value_or(0))];
                const bool on =
                    digit && std::find(segments.begin(), segments.end(), kListSegmentA + s) != segments.end();
                samples.push_back({slot.x + x / n, slot.y + y / n, on, name + " segment " + char('a' + s)});
            }
            break;
        }
        case FaceElement::Colon:
            samples.push_back({slot.x + 0.5, slot.y + 0.5, ColonLit(time, reads), "colon"});
            break;
        case FaceElement::SecBar:
            // Bars light from the first on: with a BarCount of 3, b = 0 to 2 are lit and "bar 4"
            // onwards are dark.
            for (int b = 0; b < kMaxBars; ++b)
                samples.push_back({slot.x + b * glyph::kBarPitch + 1.35, slot.y + 0.2, b < BarCount(time),
                                   "bar " + std::to_string(b + 1)});
            break;
        case FaceElement::PmMark:
            samples.push_back({slot.x + 1.35, slot.y + 0.2, PmMarkLit(time, cycle, reads), "PM marker"});
            break;
        case FaceElement::Floor:
            break;
        }
    }
    // Where the elements stand on this face's board.
    for (FaceSample& sample : samples)
        sample.x += ElementsShift(cycle);
    return samples;
}

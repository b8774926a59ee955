/*
 * Asks the time rules for this position's digit and places the matching list, or nothing when the
 * position is blank.
 */
#include "face/NumSegmentMgr.h"

#include "face/FaceRules.h"
#include "face/GlyphTables.h"

void CNumSegmentMgr::Draw(const SYSTEMTIME* pTime) const
{
    if (pTime == nullptr)
        return;
    // An element without a view counts twelve hours.
    const HourCycle cycle = View() != nullptr ? View()->GetHourCycle() : HourCycle::Twelve;
    if (const auto digit = DigitForType(Type(), *pTime, cycle))
        PlaceList(kListDigit0 + static_cast<GLuint>(*digit));
}

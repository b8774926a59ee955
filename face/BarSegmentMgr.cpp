/*
 * Picks the display list by the number of bars: 3 gives kListOneBar + 2, and 0 draws nothing.
 */
#include "face/BarSegmentMgr.h"

#include "face/FaceRules.h"
#include "face/GlyphTables.h"

void CBarSegmentMgr::Draw(const SYSTEMTIME* pTime) const
{
    if (pTime == nullptr)
        return;
    const int bars = BarCount(*pTime);
    if (bars > 0)
        PlaceList(kListOneBar - 1 + static_cast<GLuint>(bars));
}

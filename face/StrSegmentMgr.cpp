/*
 * Places the PM marker's list while PmMarkLit holds; without a view it assumes a 12-hour face
 * reading the time.
 */
#include "face/StrSegmentMgr.h"

#include "face/FaceRules.h"
#include "face/GlyphTables.h"

void CStrSegmentMgr::Draw(const SYSTEMTIME* pTime) const
{
    const HourCycle cycle = View() != nullptr ? View()->GetHourCycle() : HourCycle::Twelve;
    const FaceReads reads = View() != nullptr ? View()->GetFaceReads() : FaceReads::Time;
    if (pTime != nullptr && PmMarkLit(*pTime, cycle, reads))
        PlaceList(kListPmMark);
}

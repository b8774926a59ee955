/*
 * Draws the colon's list while ColonLit holds, and nothing for a null time.
 */
#include "face/ClnSegmentMgr.h"

#include "face/FaceRules.h"
#include "face/GlyphTables.h"

void CClnSegmentMgr::Draw(const SYSTEMTIME* pTime) const
{
    if (pTime != nullptr && ColonLit(*pTime))
        PlaceList(kListColon);
}

/*
 * Places the colon list while ColonLit holds, taking the face to read the time where there is no
 * view.
 */
#include "face/ClnSegmentMgr.h"

#include "face/FaceRules.h"
#include "face/GlyphTables.h"

void CClnSegmentMgr::Draw(const SYSTEMTIME* pTime) const
{
    const FaceReads reads = View() != nullptr ? View()->GetFaceReads() : FaceReads::Time;
    if (pTime != nullptr && ColonLit(*pTime, reads))
        PlaceList(kListColon);
}

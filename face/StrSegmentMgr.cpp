#include "face/StrSegmentMgr.h"

#include "face/FaceRules.h"
#include "face/GlyphTables.h"

void CStrSegmentMgr::Draw(const SYSTEMTIME* pTime) const
{
    if (pTime != nullptr && PmMarkLit(*pTime))
        PlaceList(kListPmMark);
}

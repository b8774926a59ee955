/*
 * Places the floor board's list at the element's own position, without reading the time.
 */
#include "face/FloorMgr.h"

#include "face/GlyphTables.h"

void CFloorMgr::Draw(const SYSTEMTIME* /*pTime*/) const
{
    PlaceList(kListFloor);
}

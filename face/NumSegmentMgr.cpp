#include "face/NumSegmentMgr.h"

#include "face/FaceRules.h"
#include "face/GlyphTables.h"

void CNumSegmentMgr::Draw(const SYSTEMTIME* pTime) const
{
    if (pTime == nullptr)
        return;
    if (const auto digit = DigitForType(Type(), *pTime))
        PlaceList(kListDigit0 + static_cast<GLuint>(*digit));
}

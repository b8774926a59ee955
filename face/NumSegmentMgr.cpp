/*
 * Draws one digit by adding DigitForType's result to the list id of '0', so a 7 calls list 55; a
 * blank position or a null time draws nothing.
 */
#include "face/NumSegmentMgr.h"

#include "face/FaceRules.h"
#include "face/GlyphTables.h"

void CNumSegmentMgr::Draw(const SYSTEMTIME* pTime) const
{
    if (pTime == nullptr)
        return;
    const HourCycle cycle = View() != nullptr ? View()->GetHourCycle() : HourCycle::Twelve;
    const FaceReads reads = View() != nullptr ? View()->GetFaceReads() : FaceReads::Time;
    if (const auto digit = DigitForType(Type(), *pTime, cycle, reads))
        PlaceList(kListDigit0 + static_cast<GLuint>(*digit));
}

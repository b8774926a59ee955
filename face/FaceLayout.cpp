/*
 * Turns a slot of the face into a new object of the class that draws it; the four digits share one
 * class and differ in type and position.
 */
#include "face/FaceLayout.h"

#include "face/BarSegmentMgr.h"
#include "face/ClnSegmentMgr.h"
#include "face/FloorMgr.h"
#include "face/NumSegmentMgr.h"
#include "face/StrSegmentMgr.h"

std::unique_ptr<CSegmentMgr> CreateFaceElement(const FaceSlot& slot, const CFaceView* view)
{
    // A slot without hasView gets a null view, whatever view the caller passes.
    const CFaceView* owner = slot.hasView ? view : nullptr;
    switch (slot.element) {
    case FaceElement::Floor:
        return std::make_unique<CFloorMgr>(slot.x, slot.y, slot.type, owner);
    case FaceElement::MinOne:
    case FaceElement::MinTen:
    case FaceElement::HourOne:
    case FaceElement::HourTen:
        return std::make_unique<CNumSegmentMgr>(slot.x, slot.y, slot.type, owner);
    case FaceElement::Colon:
        return std::make_unique<CClnSegmentMgr>(slot.x, slot.y, slot.type, owner);
    case FaceElement::SecBar:
        return std::make_unique<CBarSegmentMgr>(slot.x, slot.y, slot.type, owner);
    case FaceElement::PmMark:
        return std::make_unique<CStrSegmentMgr>(slot.x, slot.y, slot.type, owner);
    }
    return nullptr;
}

#pragma once

#include "face/SegmentMgr.h"

#include <array>
#include <memory>

// The eight elements of the face, in the order they are created.
enum class FaceElement { Floor, MinOne, MinTen, HourOne, HourTen, Colon, SecBar, PmMark };

struct FaceSlot {
    FaceElement element;
    int type; // digit position for the four digits, else 0
    float x;  // glyph origin, face units
    float y;
    bool hasView; // the floor board keeps no view: it casts no shadow
};

// Left to right: hour tens, hour ones, colon, minute tens, minute ones; the
// bar gauge above them and the PM marker above the minutes' right end, all on
// a 30 x 15 board centred on the origin.
inline constexpr std::array<FaceSlot, 8> kFaceLayout = {{
    {FaceElement::Floor, 0, 0.0f, 0.0f, false},
    {FaceElement::MinOne, 1, 7.3f, -4.9f, true},
    {FaceElement::MinTen, 2, 1.0f, -4.9f, true},
    {FaceElement::HourOne, 3, -9.4f, -4.9f, true},
    {FaceElement::HourTen, 4, -15.2f, -4.9f, true},
    {FaceElement::Colon, 0, -2.2f, -3.7f, true},
    {FaceElement::SecBar, 0, -12.5f, 3.8f, true},
    {FaceElement::PmMark, 0, 10.6f, 3.9f, true},
}};

// Makes the element of one slot, of the class that draws it.
std::unique_ptr<CSegmentMgr> CreateFaceElement(const FaceSlot& slot, const CFaceView* view);

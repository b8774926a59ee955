#pragma once

#include "face/FaceLayout.h"

#include <memory>
#include <vector>

// The eight elements of the face in layout order, owned by a test.
inline std::vector<std::unique_ptr<CSegmentMgr>> CreateFace(const CFaceView* view)
{
    std::vector<std::unique_ptr<CSegmentMgr>> elements;
    for (const FaceSlot& slot : kFaceLayout)
        elements.push_back(CreateFaceElement(slot, view));
    return elements;
}

#pragma once

#include "face/SegmentMgr.h"

// The floor board the other elements stand on; drawn whatever the time.
class CFloorMgr final : public CSegmentMgr {
public:
    using CSegmentMgr::CSegmentMgr;
    void Draw(const SYSTEMTIME* pTime) const override;
};

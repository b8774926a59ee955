#pragma once

#include "face/SegmentMgr.h"

// The colon between hours and minutes, lit in the first half of each second.
class CClnSegmentMgr final : public CSegmentMgr {
public:
    using CSegmentMgr::CSegmentMgr;
    void Draw(const SYSTEMTIME* pTime) const override;
};

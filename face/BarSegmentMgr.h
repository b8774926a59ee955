#pragma once

#include "face/SegmentMgr.h"

// The seconds bar gauge above the digits.
class CBarSegmentMgr final : public CSegmentMgr {
public:
    using CSegmentMgr::CSegmentMgr;
    void Draw(const SYSTEMTIME* pTime) const override;
};

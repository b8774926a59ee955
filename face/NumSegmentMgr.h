#pragma once

#include "face/SegmentMgr.h"

// One digit position; its type says which (1 minutes ones .. 4 hours tens).
class CNumSegmentMgr final : public CSegmentMgr {
public:
    using CSegmentMgr::CSegmentMgr;
    void Draw(const SYSTEMTIME* pTime) const override;
};

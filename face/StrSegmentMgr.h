#pragma once

#include "face/SegmentMgr.h"

// The PM marker, lit from noon to midnight.
class CStrSegmentMgr final : public CSegmentMgr {
public:
    using CSegmentMgr::CSegmentMgr;
    void Draw(const SYSTEMTIME* pTime) const override;
};

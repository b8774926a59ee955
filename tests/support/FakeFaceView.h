#pragma once

#include "face/FaceView.h"

// A view for elements under test: a fixed light and segment colour, and
// the hours it is set to count.
struct FakeFaceView : CFaceView {
    std::array<float, 4> light{0.0f, 0.0f, -7.0f, 0.0f};
    COLORREF segment = 0x00324032;
    HourCycle cycle = HourCycle::Twelve;
    std::array<float, 4> GetLightPos() const override { return light; }
    COLORREF GetSegmentColor() const override { return segment; }
    HourCycle GetHourCycle() const override { return cycle; }
};

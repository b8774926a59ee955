#pragma once

#include "face/FaceRules.h"
#include "platform/ColorRef.h"

#include <array>

// What a clock-face element may ask of the view that owns it: the light
// that casts the shadows, the colour the shadows are drawn in, and the
// hours the face counts.
class CFaceView {
public:
    virtual ~CFaceView() = default;
    // Light 0 in homogeneous form (x, y, z, w), as set for the current frame.
    virtual std::array<float, 4> GetLightPos() const = 0;
    virtual COLORREF GetSegmentColor() const = 0;
    virtual HourCycle GetHourCycle() const { return HourCycle::Twelve; }
    virtual FaceReads GetFaceReads() const { return FaceReads::Time; }

protected:
    CFaceView() = default;
    CFaceView(const CFaceView&) = default;
    CFaceView& operator=(const CFaceView&) = default;
};

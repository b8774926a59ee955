#pragma once

#include "face/FaceRules.h"
#include "platform/LocalTime.h"

#include <string>
#include <vector>

// Points inside each shape of the face that a given time lights or leaves
// dark, for pixel tests: the middle of every segment of the digit positions,
// of every bar, of the colon's lower dot and of the PM marker.
struct FaceSample {
    double x, y; // face units, in the plane of the elements
    bool lit;
    std::string what;
};

std::vector<FaceSample> FaceSamples(const SYSTEMTIME& time, HourCycle cycle = HourCycle::Twelve,
                                    FaceReads reads = FaceReads::Time);

// A point of the bare board, far from every glyph and its shadow.
inline constexpr double kBareBoardX = 0.0;
inline constexpr double kBareBoardY = -6.5;

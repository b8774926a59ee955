#pragma once

#include "face/GlyphTables.h"
#include "view/Camera.h"

#include <optional>
#include <span>

// A rectangle of the viewport in pixels, its origin at the bottom-left
// corner (as glScissor takes it).
struct PixelRect {
    int x, y, width, height;
    bool operator==(const PixelRect&) const = default;
};

// How the frame routine puts the face on the screen.
struct FacePlacement {
    Camera camera;     // limited, as the frame applies it
    int width, height; // the viewport
    double fovY, aspect, zNear, zFar;
    float distance;      // of the clock's pivot from the eye
    bool shadow;         // shadows cast, the light along the view axis
    float shiftX = 0.0f; // the elements' on the board (ElementsShift)
};

// Every pixel that what is drawn at `reach` (face units on the board, see
// face/ElementReach.h) can touch: the vertices, and their shadow's where
// shadows are cast, projected as the frame routine projects them, out to
// the whole pixel and one more; within the viewport (empty where none of
// it shows). The whole viewport where any of it lies behind the eye.
PixelRect ReachDamage(std::span<const Vertex2> reach, const FacePlacement& placement);

// The least rectangle holding both; an empty one counts for nothing.
PixelRect Bounding(const PixelRect& a, const PixelRect& b);

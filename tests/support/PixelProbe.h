#pragma once

#include "platform/linux/HeadlessContext.h"

#include <cstdint>
#include <vector>

// Reading back what the software renderer drew, for pixel tests.
struct Rgb {
    int r, g, b;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // top-down rows

    static Image Read(const CHeadlessContext& context);
    Rgb At(int x, int y) const;
};

// Largest difference of one channel.
int ColorDistance(Rgb a, Rgb b);

struct Pixel {
    int x, y; // top-down
};

// Where a point of the current modelview frame lands in the framebuffer,
// under the current projection and viewport.
Pixel ProjectToPixel(double x, double y, double z);

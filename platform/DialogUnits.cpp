/*
 * Scales dialog units to whole pixels, each value rounded by itself.
 */
#include "platform/DialogUnits.h"

#include <cmath>

PixelRect DialogUnitsToPixels(int x, int y, int width, int height, double averageCharWidth, double fontHeight)
{
    // Halves round away from zero: 7 units at width 6 are 10.5, so 11.
    const auto across = [&](int units) { return static_cast<int>(std::lround(units * averageCharWidth / 4.0)); };
    const auto down = [&](int units) { return static_cast<int>(std::lround(units * fontHeight / 8.0)); };
    return {across(x), down(y), across(width), down(height)};
}

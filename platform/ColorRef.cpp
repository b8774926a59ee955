/*
 * Unpacks a packed colour into floats: 0x000000FF gives red 1.0, green 0.
 */
#include "platform/ColorRef.h"

std::array<float, 4> ColorToRgba(COLORREF color, float alpha)
{
    return {static_cast<float>(GetRValue(color)) / 255.0f, static_cast<float>(GetGValue(color)) / 255.0f,
            static_cast<float>(GetBValue(color)) / 255.0f, alpha};
}

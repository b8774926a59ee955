#pragma once

#include <array>
#include <cstdint>

// A colour as the settings store it: 0x00BBGGRR, red in the lowest byte.
#ifdef _WIN32
#include <windows.h> // COLORREF, RGB and GetRValue... are the platform's own
#else
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c)
{
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GetGValue(COLORREF c)
{
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t GetBValue(COLORREF c)
{
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}
#endif

// Red, green and blue each divided by 255; the top byte is ignored and the
// alpha is the caller's (1.0 for materials, 0.75 for shadows).
std::array<float, 4> ColorToRgba(COLORREF color, float alpha);

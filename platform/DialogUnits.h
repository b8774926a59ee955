#pragma once

// Dialog layouts are given in dialog units: a quarter of the dialog font's
// average character width across, an eighth of its height down. Pure.
struct PixelRect {
    int x, y, width, height;
    bool operator==(const PixelRect&) const = default;
};

PixelRect DialogUnitsToPixels(int x, int y, int width, int height, double averageCharWidth, double fontHeight);

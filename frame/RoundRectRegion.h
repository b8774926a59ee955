#pragma once

#include "frame/FrameGeometry.h"

#include <vector>

// One row of a window region: pixels x0 .. x1 - 1 of row y are inside.
struct RegionRow {
    int y;
    int x0;
    int x1;
    bool operator==(const RegionRow&) const = default;
};

// The pixels of a rectangle (right and bottom exclusive) with its corners
// rounded by quarter ellipses of the given width and height, row by row,
// symmetric left to right and top to bottom. A pixel is in when its centre
// lies inside the rounded outline. An empty rectangle has no rows.
std::vector<RegionRow> RoundRectRows(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

// Whether pixel (x, y) is one of those rows'.
bool InRoundRect(int x, int y, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);

// The rows as rectangles, top to bottom: each run of equal rows is one (the
// straight middle of a rounded rectangle is one rectangle).
std::vector<WindowRect> RowBands(const std::vector<RegionRow>& rows);

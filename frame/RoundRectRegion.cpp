#include "frame/RoundRectRegion.h"

#include <algorithm>
#include <cmath>

namespace {

// How many pixels row `i` of a rectangle `height` rows high loses at each
// end to corner ellipses of half-axes `a` and `b`.
int RowInset(int i, int height, double a, double b)
{
    // Distance of the row's centre from the nearer horizontal edge.
    const double fromEdge = std::min(i, height - 1 - i) + 0.5;
    if (b <= 0 || a <= 0 || fromEdge >= b)
        return 0;
    const double v = (b - fromEdge) / b;
    const double halfWidth = a * std::sqrt(std::max(0.0, 1.0 - v * v));
    // First pixel whose centre lies at or right of the outline.
    return static_cast<int>(std::ceil(a - halfWidth - 0.5));
}

} // namespace

std::vector<RegionRow> RoundRectRows(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    std::vector<RegionRow> rows;
    const int width = right - left;
    const int height = bottom - top;
    if (width <= 0 || height <= 0)
        return rows;
    // Corner ellipses larger than the rectangle shrink to fit it.
    const double a = std::min(ellipseWidth, width) / 2.0;
    const double b = std::min(ellipseHeight, height) / 2.0;
    for (int i = 0; i < height; ++i) {
        const int inset = RowInset(i, height, a, b);
        if (2 * inset < width)
            rows.push_back({top + i, left + inset, right - inset});
    }
    return rows;
}

bool InRoundRect(int x, int y, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    const int width = right - left;
    const int height = bottom - top;
    if (x < left || x >= right || y < top || y >= bottom)
        return false;
    const int inset =
        RowInset(y - top, height, std::min(ellipseWidth, width) / 2.0, std::min(ellipseHeight, height) / 2.0);
    return x >= left + inset && x < right - inset;
}

std::vector<WindowRect> RowBands(const std::vector<RegionRow>& rows)
{
    std::vector<WindowRect> bands;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i + 1;
        while (j < rows.size() && rows[j].y == rows[j - 1].y + 1 && rows[j].x0 == rows[i].x0 &&
               rows[j].x1 == rows[i].x1)
            ++j;
        bands.push_back({rows[i].x0, rows[i].y, rows[i].x1 - rows[i].x0, static_cast<int>(j - i)});
        i = j;
    }
    return bands;
}

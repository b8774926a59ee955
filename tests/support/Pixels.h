#pragma once

// Looking at pictures of the clock, for pixel tests.

#include <QPoint>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

// The largest difference of one colour channel.
inline int ColorDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Where a face point lands in a view of `width` x `height` pixels with the
// camera at rest: scale 0.3, eye 7 units away, 50 degrees high; `faceZ` 1
// for the elements, 0 for the board.
inline QPoint ProjectToView(double x, double y, double faceZ, int width = 600, int height = 300)
{
    const double f = 1.0 / std::tan(25.0 * std::numbers::pi / 180.0);
    const double aspect = static_cast<double>(width) / height;
    const double ex = 0.3 * x, ey = 0.3 * y, ez = 0.3 * faceZ - 7.0;
    const double nx = f / aspect * ex / -ez, ny = f * ey / -ez;
    return {static_cast<int>(std::floor((nx + 1) / 2 * width)), static_cast<int>(std::floor((1 - ny) / 2 * height))};
}

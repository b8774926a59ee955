/*
 * Reads rendered pixels back and finds where a scene point lands among them, counting rows from
 * the top.
 */
#include "tests/support/PixelProbe.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

Image Image::Read(const CHeadlessContext& context)
{
    return {context.Width(), context.Height(), context.ReadRgb()};
}

Rgb Image::At(int x, int y) const
{
    // A point outside the picture gives the nearest edge pixel; the image must not be empty.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Three bytes a pixel without row padding: at width 100, pixel (2, 1) starts at 306.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

int ColorDistance(Rgb a, Rgb b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

Pixel ProjectToPixel(double x, double y, double z)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
    // GL counts rows from the bottom: in a viewport 300 high, wy = 0.5 becomes row 299.
    return {static_cast<int>(std::floor(wx)), viewport[3] - 1 - static_cast<int>(std::floor(wy))};
}

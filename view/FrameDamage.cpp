/*
 * Works out which window pixels a set of flat points can touch, so that a frame can be drawn and
 * presented only there. ReachDamage rebuilds on the CPU the transforms the frame routine gives GL,
 * projects each point through them, and again through the shadow's transform when shadows are on,
 * then takes the bounds. Bounding merges such rectangles. The matrices must stay in step with
 * CClockScene's drawing, or a partial frame would leave changed pixels stale.
 */
#include "view/FrameDamage.h"

#include "face/ShadowProjection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Column-major, as GL keeps its matrices.
using Matrix = std::array<double, 16>;
using Point = std::array<double, 4>;

Matrix Identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Matrix operator*(const Matrix& a, const Matrix& b)
{
    Matrix m{};
    // Row r of column c sits at 4 * c + r. In a product the right-hand matrix acts on a point
    // first, as with successive GL calls.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                m[4 * column + row] += a[4 * k + row] * b[4 * column + k];
    return m;
}

Point operator*(const Matrix& m, const Point& p)
{
    Point q{};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            q[row] += m[4 * k + row] * p[k];
    return q;
}

Matrix Translation(double x, double y, double z)
{
    Matrix m = Identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Matrix Scaling(double x, double y, double z)
{
    Matrix m = Identity();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

// As glRotatef about the x or the y axis.
Matrix RotationX(double degrees)
{
    const double r = degrees * std::numbers::pi / 180.0, c = std::cos(r), s = std::sin(r);
    Matrix m = Identity();
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
    return m;
}

Matrix RotationY(double degrees)
{
    const double r = degrees * std::numbers::pi / 180.0, c = std::cos(r), s = std::sin(r);
    // A positive angle turns +z towards +x, so the minus sign sits at m[2], the mirror of
    // RotationX's layout.
    Matrix m = Identity();
    m[0] = c;
    m[2] = -s;
    m[8] = s;
    m[10] = c;
    return m;
}

// As gluPerspective.
Matrix Perspective(double fovY, double aspect, double zNear, double zFar)
{
    // fovY is the full angle in degrees, hence 360 to halve it: 50 gives 1 / tan(25 degrees),
    // about 2.14.
    const double f = 1.0 / std::tan(fovY * std::numbers::pi / 360.0);
    Matrix m{};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (zFar + zNear) / (zNear - zFar);
    // Makes clip w equal to -z, the depth before the eye: a point at z = -7 gets w = 7.
    m[11] = -1.0;
    m[14] = 2.0 * zFar * zNear / (zNear - zFar);
    return m;
}

// The shadow's own transform of an element's geometry (SegmentMgr's
// DrawShadow), the light along the view axis.
Matrix ShadowTransform(float distance)
{
    UpdateShadowPlane();
    float shadow[16];
    MakeShadowMatrix({0.0f, 0.0f, -distance, 0.0f}, shadow);
    Matrix m{};
    std::copy(std::begin(shadow), std::end(shadow), m.begin());
    // Read from the right: stretch, tilt by 45 degrees, then flatten with the shadow matrix.
    return m * RotationX(45.0) * Scaling(1.05, 1.5, 1.0);
}

} // namespace

PixelRect ReachDamage(std::span<const Vertex2> reach, const FacePlacement& placement)
{
    const PixelRect whole{0, 0, placement.width, placement.height};
    const Camera& c = placement.camera;
    // The frame routine's modelview, down to the elements a unit before
    // the board.
    const Matrix modelview = Translation(0.0, 0.0, -placement.distance) * RotationY(c.yaw) * RotationX(c.pitch) *
                             Translation(c.shiftX, c.shiftY, 0.0) * Scaling(0.3, 0.3, 0.3) *
                             Translation(0.0, 0.0, 1.0) * Translation(placement.shiftX, 0.0, 0.0);
    const Matrix projection = Perspective(placement.fovY, placement.aspect, placement.zNear, placement.zFar);
    std::vector<Matrix> drawn{projection * modelview};
    if (placement.shadow)
        drawn.push_back(projection * modelview * ShadowTransform(placement.distance));

    double left = placement.width, bottom = placement.height, right = 0.0, top = 0.0;
    for (const Matrix& m : drawn) {
        for (const Vertex2& v : reach) {
            const Point clip = m * Point{v.x, v.y, 0.0, 1.0};
            // At or behind the eye the division by w would blow up or mirror the point, so no
            // bound holds and the whole window is returned.
            if (clip[3] <= 1e-9)
                return whole;
            // Maps -1 .. 1 to 0 .. width: 0.5 in a 400 wide window gives 300. y counts from the
            // bottom, as glScissor expects.
            const double x = (clip[0] / clip[3] + 1.0) * placement.width / 2.0;
            const double y = (clip[1] / clip[3] + 1.0) * placement.height / 2.0;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        }
    }
    // Rounds outwards plus one pixel, clamped to the window: 120.4 .. 180.2 becomes 119 .. 182.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(bottom)) - 1);
    const int x1 = std::min(placement.width, static_cast<int>(std::ceil(right)) + 1);
    const int y1 = std::min(placement.height, static_cast<int>(std::ceil(top)) + 1);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect Bounding(const PixelRect& a, const PixelRect& b)
{
    // An empty rectangle must not count, or ChangedPart's initial one at (0, 0) would stretch
    // every result to the corner.
    if (a.width <= 0 || a.height <= 0)
        return b;
    if (b.width <= 0 || b.height <= 0)
        return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

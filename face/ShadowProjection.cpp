/*
 * Derives the shadow plane from three fixed points and builds the matrix that projects an element
 * onto it. The plane is shared global state: until UpdateShadowPlane has run it is all zero, and
 * so is any matrix made from it.
 */
#include "face/ShadowProjection.h"

const float g_shadowPlanePts[3][3] = {{-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 1.0f}};
std::array<float, 4> g_shadowPlane = {0.0f, 0.0f, 0.0f, 0.0f};

void UpdateShadowPlane()
{
    const float* p0 = g_shadowPlanePts[0];
    const float* p1 = g_shadowPlanePts[1];
    const float* p2 = g_shadowPlanePts[2];
    const float u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const float v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    // The normal is the cross product of u = (2, 0, 0) and v = (2, 0, 1), which is (0, -2, 0); d
    // then follows from p0 as -(-2 * -1) = -2.
    const float a = u[1] * v[2] - u[2] * v[1];
    const float b = u[2] * v[0] - u[0] * v[2];
    const float c = u[0] * v[1] - u[1] * v[0];
    const float d = -(a * p0[0] + b * p0[1] + c * p0[2]);
    g_shadowPlane = {a, b, c, d};
}

void MakeShadowMatrix(const std::array<float, 4>& light, float matrix[16])
{
    const auto& plane = g_shadowPlane;
    const float k = plane[0] * light[0] + plane[1] * light[1] + plane[1] * light[2] + plane[3] * light[3];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            matrix[4 * column + row] = (row == column ? k : 0.0f) - light[row] * plane[column];
}

#pragma once

#include <array>

// Three points spanning the plane y = -1 of the element frame.
extern const float g_shadowPlanePts[3][3];
// The plane a*x + b*y + c*z + d = 0 through them, rewritten by
// UpdateShadowPlane; (0, -2, 0, -2) once computed.
extern std::array<float, 4> g_shadowPlane;

void UpdateShadowPlane();

// Projects onto g_shadowPlane from the homogeneous light (x, y, z, w) into a
// column-major matrix for glMultMatrixf. The light's z is weighted by the
// plane's b, not c: with the light on the view axis this is what lays the
// shadow onto the floor board instead of collapsing it to a line.
void MakeShadowMatrix(const std::array<float, 4>& light, float matrix[16]);

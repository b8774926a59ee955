#pragma once

// A recording stand-in for the OpenGL 1.1 and GLU entry points the program
// calls. Linked into a test binary instead of the system's GL, it logs every
// call with its arguments, models the matrix stacks, the enabled
// capabilities and display lists, and collects what executed lists draw.

#include <GL/gl.h>

#include <array>
#include <string>
#include <vector>

namespace glrec {

using Mat4 = std::array<double, 16>; // column-major, as GL stores it

struct Call {
    std::string name;
    std::vector<double> args;
};

struct Vec4 {
    double x, y, z, w;
};

struct Polygon {
    std::vector<Vec4> vertices; // after the modelview matrix in effect
    std::array<float, 4> color;
    bool blend;
};

// Forgets everything: log, lists, matrices, capabilities.
void Reset();
// Forgets the log of calls and drawn polygons, keeps the GL state.
void ClearLog();

// Calls made by the code under test, in order (not the calls that executed
// lists replay, nor those compiled into a list).
const std::vector<Call>& Calls();
std::vector<std::string> CallNames();
// Polygons drawn so far by executing lists.
const std::vector<Polygon>& Drawn();

Mat4 CurrentMatrix(GLenum mode);
Mat4 Identity();
bool Enabled(GLenum capability);
std::vector<GLuint> ListIds();
const std::vector<Call>& ListCalls(GLuint id);

// What calling list `id` draws when the modelview matrix is the identity,
// and the modelview matrix it leaves behind. State is restored afterwards.
struct Trace {
    std::vector<Polygon> polygons;
    Mat4 matrixAfter;
};
Trace TraceList(GLuint id);

Vec4 Transform(const Mat4& m, Vec4 v);

} // namespace glrec

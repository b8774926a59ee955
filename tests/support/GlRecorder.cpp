/*
 * Keeps a small software model of OpenGL behind the GL entry points. A call that can be compiled
 * hands its name, arguments and effect to Issue, which logs and runs it at once or appends it to
 * the list being built. Effects work on the one State behind S(), so a list replayed later acts on
 * the state of that moment. Vertices pass through the top modelview matrix into the current
 * polygon, which glEnd adds to the drawn ones. Reset starts afresh between tests.
 */
#include "tests/support/GlRecorder.h"

#include <GL/glu.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>

namespace glrec {
namespace {

// One compiled call: what ListCalls reports, and the effect a replay has. The effect must own
// copies of its arguments, since it may run long after the caller's pointers are gone.
struct Op {
    Call call;
    std::function<void()> run;
};

// GL 1.3's GL_MULTISAMPLE, which GL 1.1 headers lack; on by default.
constexpr GLenum kMultisample = 0x809D;

// Held by value, so that TraceList can copy the whole model and put it back. Both matrix stacks
// start with one identity and must keep at least one entry, which Stack().back() relies on.
struct State {
    std::vector<Call> calls;
    std::vector<Polygon> drawn;
    std::map<GLuint, std::vector<Op>> lists;
    GLuint compiling = 0;
    GLenum matrixMode = GL_MODELVIEW;
    std::vector<Mat4> modelview{Identity()};
    std::vector<Mat4> projection{Identity()};
    std::set<GLenum> enabled{GL_DITHER, kMultisample};
    std::array<float, 4> color{1, 1, 1, 1};
    bool inBegin = false;
    Polygon current;
};

State& S()
{
    static State state;
    return state;
}

std::vector<Mat4>& Stack()
{
    return S().matrixMode == GL_PROJECTION ? S().projection : S().modelview;
}

// Gives a * b, which applies b first. Element (row, col) sits at col * 4 + row, so the x
// translation, row 0 of column 3, is at index 12.
Mat4 Multiply(const Mat4& a, const Mat4& b)
{
    Mat4 r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + row] * b[col * 4 + k];
            r[col * 4 + row] = sum;
        }
    return r;
}

// Multiplies on the right, as GL does, so the transformation issued last reaches a vertex first:
// after glTranslatef(1, 0, 0) and glScalef(2, 2, 2), x = 3 becomes 2 * 3 + 1 = 7.
void MultCurrent(const Mat4& m)
{
    Stack().back() = Multiply(Stack().back(), m);
}

void ExecuteList(GLuint id);

// Runs an operation now, or compiles it into the list being built.
void Issue(std::string name, std::vector<double> args, std::function<void()> run)
{
    State& s = S();
    // While a list is open the call neither runs nor shows up in Calls(). 0 means that no list is
    // open, so it cannot serve as a list name.
    if (s.compiling != 0) {
        s.lists[s.compiling].push_back({{std::move(name), std::move(args)}, std::move(run)});
        return;
    }
    s.calls.push_back({std::move(name), std::move(args)});
    run();
}

// Calls that are never compiled into a list.
void Immediate(std::string name, std::vector<double> args)
{
    S().calls.push_back({std::move(name), std::move(args)});
}

// Runs the effects directly instead of through Issue, which keeps replayed calls out of the log.
// An unknown list does nothing, as in GL.
void ExecuteList(GLuint id)
{
    const auto it = S().lists.find(id);
    if (it == S().lists.end())
        return;
    const std::vector<Op> ops = it->second;
    for (const Op& op : ops)
        op.run();
}

Mat4 Translation(double x, double y, double z)
{
    Mat4 m = Identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// The axis may have any length but zero, as it is divided by its length. For 90 degrees about z, c
// = 0, s = 1 and t = 1, so the first column is (0, 1, 0) and the x axis turns onto y.
Mat4 Rotation(double degrees, double x, double y, double z)
{
    const double len = std::sqrt(x * x + y * y + z * z);
    x /= len;
    y /= len;
    z /= len;
    const double rad = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad), t = 1 - c;
    return {t * x * x + c,
            t * x * y + s * z,
            t * x * z - s * y,
            0,
            t * x * y - s * z,
            t * y * y + c,
            t * y * z + s * x,
            0,
            t * x * z + s * y,
            t * y * z - s * x,
            t * z * z + c,
            0,
            0,
            0,
            0,
            1};
}

} // namespace

Mat4 Identity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Vec4 Transform(const Mat4& m, Vec4 v)
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

void Reset()
{
    S() = State{};
}

void ClearLog()
{
    S().calls.clear();
    S().drawn.clear();
}

const std::vector<Call>& Calls()
{
    return S().calls;
}

std::vector<std::string> CallNames()
{
    std::vector<std::string> names;
    for (const Call& c : S().calls)
        names.push_back(c.name);
    return names;
}

const std::vector<Polygon>& Drawn()
{
    return S().drawn;
}

Mat4 CurrentMatrix(GLenum mode)
{
    return mode == GL_PROJECTION ? S().projection.back() : S().modelview.back();
}

bool Enabled(GLenum capability)
{
    return S().enabled.count(capability) != 0;
}

std::vector<GLuint> ListIds()
{
    std::vector<GLuint> ids;
    for (const auto& [id, ops] : S().lists)
        ids.push_back(id);
    return ids;
}

const std::vector<Call>& ListCalls(GLuint id)
{
    // One buffer serves all calls: the next ListCalls overwrites it, so copy the result to compare
    // two lists.
    static std::vector<Call> calls;
    calls.clear();
    const auto it = S().lists.find(id);
    if (it != S().lists.end())
        for (const Op& op : it->second)
            calls.push_back(op.call);
    return calls;
}

// Runs the list on the shared state, then puts back the copy taken first. Only the drawn polygons
// and the modelview stack are cleared beforehand; colour, capabilities and matrix mode are those
// in effect at the call.
Trace TraceList(GLuint id)
{
    State saved = S();
    S().drawn.clear();
    S().modelview = {Identity()};
    ExecuteList(id);
    Trace trace{S().drawn, S().modelview.back()};
    S() = std::move(saved);
    return trace;
}

} // namespace glrec

using namespace glrec;

extern "C" {

void glNewList(GLuint list, GLenum mode)
{
    if (mode != GL_COMPILE)
        throw std::logic_error("only GL_COMPILE is modelled");
    Immediate("glNewList", {double(list), double(mode)});
    S().lists[list].clear();
    S().compiling = list;
}

void glEndList()
{
    Immediate("glEndList", {});
    S().compiling = 0;
}

void glCallList(GLuint list)
{
    // Only the number is kept, so a compiled call replays whatever the named list holds when it
    // runs.
    Issue("glCallList", {double(list)}, [list] { ExecuteList(list); });
}

void glCallLists(GLsizei n, GLenum type, const GLvoid* lists)
{
    if (type != GL_UNSIGNED_INT)
        throw std::logic_error("only GL_UNSIGNED_INT list names are modelled");
    const auto* ids = static_cast<const GLuint*>(lists);
    std::vector<GLuint> copy(ids, ids + n);
    std::vector<double> args{double(n), double(type)};
    for (GLuint id : copy)
        args.push_back(id);
    Issue("glCallLists", args, [copy] {
        for (GLuint id : copy)
            ExecuteList(id);
    });
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    Issue("glNormal3f", {x, y, z}, [] {});
}

void glBegin(GLenum mode)
{
    Issue("glBegin", {double(mode)}, [] {
        S().inBegin = true;
        // Colour and blending are taken here for the whole polygon; a glColor4f between glBegin
        // and glEnd shows only from the next one on.
        S().current = glrec::Polygon{{}, S().color, Enabled(GL_BLEND)};
    });
}

void glEnd()
{
    Issue("glEnd", {}, [] {
        S().inBegin = false;
        S().drawn.push_back(S().current);
    });
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    Issue("glVertex3f", {x, y, z}, [x, y, z] {
        S().current.vertices.push_back(Transform(S().modelview.back(), {x, y, z, 1.0}));
    });
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    Issue("glTranslatef", {x, y, z}, [x, y, z] { MultCurrent(Translation(x, y, z)); });
}

void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    Issue("glRotatef", {angle, x, y, z}, [angle, x, y, z] { MultCurrent(Rotation(angle, x, y, z)); });
}

void glScalef(GLfloat x, GLfloat y, GLfloat z)
{
    Issue("glScalef", {x, y, z}, [x, y, z] {
        Mat4 m = Identity();
        m[0] = x;
        m[5] = y;
        m[10] = z;
        MultCurrent(m);
    });
}

void glMultMatrixf(const GLfloat* m)
{
    Mat4 mat;
    for (int i = 0; i < 16; ++i)
        mat[i] = m[i];
    Issue("glMultMatrixf", std::vector<double>(mat.begin(), mat.end()), [mat] { MultCurrent(mat); });
}

void glLoadIdentity()
{
    Issue("glLoadIdentity", {}, [] { Stack().back() = Identity(); });
}

void glMatrixMode(GLenum mode)
{
    Issue("glMatrixMode", {double(mode)}, [mode] { S().matrixMode = mode; });
}

void glPushMatrix()
{
    Issue("glPushMatrix", {}, [] { Stack().push_back(Stack().back()); });
}

void glPopMatrix()
{
    Issue("glPopMatrix", {}, [] {
        // Checked when the effect runs, so an unbalanced list throws on replay, not while it is
        // compiled.
        if (Stack().size() < 2)
            throw std::logic_error("glPopMatrix on an empty stack");
        Stack().pop_back();
    });
}

void glEnable(GLenum cap)
{
    Issue("glEnable", {double(cap)}, [cap] { S().enabled.insert(cap); });
}

void glDisable(GLenum cap)
{
    Issue("glDisable", {double(cap)}, [cap] { S().enabled.erase(cap); });
}

GLboolean glIsEnabled(GLenum cap)
{
    Immediate("glIsEnabled", {double(cap)});
    return Enabled(cap) ? GL_TRUE : GL_FALSE;
}

void glBlendFunc(GLenum src, GLenum dst)
{
    Issue("glBlendFunc", {double(src), double(dst)}, [] {});
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a)
{
    Issue("glColor4f", {r, g, b, a}, [r, g, b, a] { S().color = {r, g, b, a}; });
}

void glColor4fv(const GLfloat* v)
{
    const std::array<float, 4> c{v[0], v[1], v[2], v[3]};
    Issue("glColor4fv", {c[0], c[1], c[2], c[3]}, [c] { S().color = c; });
}

void glMaterialfv(GLenum face, GLenum pname, const GLfloat* v)
{
    // Reads four values whatever pname is, so v must point to at least four.
    Issue("glMaterialfv", {double(face), double(pname), v[0], v[1], v[2], v[3]}, [] {});
}

void glLightfv(GLenum light, GLenum pname, const GLfloat* v)
{
    Issue("glLightfv", {double(light), double(pname), v[0], v[1], v[2], v[3]}, [] {});
}

void glClear(GLbitfield mask)
{
    Issue("glClear", {double(mask)}, [] {});
}

void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a)
{
    Issue("glClearColor", {r, g, b, a}, [] {});
}

void glClearDepth(GLclampd depth)
{
    Issue("glClearDepth", {depth}, [] {});
}

void glViewport(GLint x, GLint y, GLsizei w, GLsizei h)
{
    Issue("glViewport", {double(x), double(y), double(w), double(h)}, [] {});
}

void glScissor(GLint x, GLint y, GLsizei w, GLsizei h)
{
    Issue("glScissor", {double(x), double(y), double(w), double(h)}, [] {});
}

void glFinish()
{
    Immediate("glFinish", {});
}

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar)
{
    Immediate("gluPerspective", {fovy, aspect, zNear, zFar});
    // fovy is the full angle in degrees, so pi / 360 gives half of it in radians; 90 gives f = 1.
    // Near 1 and far 3 give m[10] = -2 and m[14] = -3: after the divide by w = -z, z = -1 lands at
    // -1 and z = -3 at 3 / 3 = 1.
    const double f = 1.0 / std::tan(fovy * std::numbers::pi / 360.0);
    Mat4 m{};
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = -1;
    m[14] = 2 * zFar * zNear / (zNear - zFar);
    MultCurrent(m);
}

} // extern "C"

/*
 * Defines the outlines that the list builders compile and ElementReach measures, and the segments
 * that make up each digit. The public spans own nothing: they view the constant arrays above them,
 * which live as long as the program.
 */
#include "face/GlyphTables.h"

namespace glyph {
namespace {

constexpr Vertex2 kSegA[] = {{1.1f, 6.6f}, {1.5f, 6.0f}, {3.7f, 6.0f}, {4.1f, 6.6f}};
// The 4.9 here is the rightmost x of the segments, as the 0.1 in kSegE is the leftmost;
// ElementsShift is computed from both, so moving either also moves the 24-hour face.
constexpr Vertex2 kSegB[] = {{4.5f, 6.5f}, {4.0f, 5.8f}, {3.8f, 4.1f}, {4.3f, 3.7f}, {4.7f, 4.1f}, {4.9f, 5.9f}};
constexpr Vertex2 kSegC[] = {{4.3f, 3.3f}, {3.7f, 3.0f}, {3.5f, 0.6f}, {3.7f, 0.1f}, {4.3f, 0.4f}, {4.6f, 2.9f}};
constexpr Vertex2 kSegD[] = {{0.4f, 0.1f}, {0.6f, 0.0f}, {3.4f, 0.0f}, {3.3f, 0.7f}, {1.1f, 0.7f}};
constexpr Vertex2 kSegE[] = {{0.5f, 3.4f}, {0.3f, 3.1f}, {0.1f, 0.4f}, {1.0f, 1.0f}, {1.1f, 3.0f}};
constexpr Vertex2 kSegF[] = {{0.9f, 6.4f}, {0.6f, 6.2f}, {0.4f, 4.0f}, {0.6f, 3.8f}, {1.3f, 4.2f}, {1.4f, 5.8f}};
constexpr Vertex2 kSegG[] = {{0.9f, 3.5f}, {1.2f, 3.2f}, {3.6f, 3.2f}, {4.0f, 3.5f}, {3.6f, 3.9f}, {1.3f, 3.9f}};

// These ids must stay equal to kListSegmentA plus the segment's index in kSegments, since
// BuildDigitLists compiles the segments under those ids and the digit lists call them by number.
constexpr GLuint a = 97, b = 98, c = 99, d = 100, e = 101, f = 102, g = 103;
constexpr GLuint kDigit0[] = {a, b, c, d, e, f};
constexpr GLuint kDigit1[] = {b, c};
constexpr GLuint kDigit2[] = {a, b, d, e, g};
constexpr GLuint kDigit3[] = {a, b, c, d, g};
constexpr GLuint kDigit4[] = {b, c, f, g};
constexpr GLuint kDigit5[] = {a, c, d, f, g};
constexpr GLuint kDigit6[] = {a, c, d, e, f, g};
constexpr GLuint kDigit7[] = {a, b, c};
constexpr GLuint kDigit8[] = {a, b, c, d, e, f, g};
constexpr GLuint kDigit9[] = {a, b, c, d, f, g};

// Points 30 degrees apart on a circle of radius 0.5: 0.5 * cos 30 is 0.433, which gives 0.933 and
// 0.067 about the centre at 0.5.
constexpr Vertex2 kDotOutline[] = {{0.5f, 0.0f},    {0.75f, 0.067f}, {0.933f, 0.25f}, {1.0f, 0.5f},    {0.933f, 0.75f},
                                   {0.75f, 0.933f}, {0.5f, 1.0f},    {0.25f, 0.933f}, {0.067f, 0.75f}, {0.0f, 0.5f},
                                   {0.067f, 0.25f}, {0.25f, 0.067f}, {0.5f, 0.0f}};

// At a pitch of 3.9 a width of 2.7 leaves gaps of 1.2, and six bars span 5 * 3.9 + 2.7 = 22.2.
constexpr Vertex2 kBarOutline[] = {{0.0f, 0.0f}, {2.7f, 0.0f}, {2.7f, 0.4f}, {0.0f, 0.4f}};

// Both halves share the edge from (1.2, 0.0) to (1.5, 0.4), so they meet without gap or overlap.
// Keep each starting vertex, from which its fan is filled.
constexpr Vertex2 kPmBottomRight[] = {{1.2f, 0.0f}, {1.3f, -0.6f}, {1.4f, -0.6f}, {1.5f, 0.0f},
                                      {2.7f, 0.1f}, {2.7f, 0.3f},  {1.5f, 0.4f}};
constexpr Vertex2 kPmTopLeft[] = {{1.5f, 0.4f}, {1.4f, 1.0f}, {1.3f, 1.0f}, {1.2f, 0.4f},
                                  {0.0f, 0.3f}, {0.0f, 0.1f}, {1.2f, 0.0f}};

constexpr Vertex2 kFloorOutline[] = {{-15.0f, -7.5f}, {15.0f, -7.5f}, {15.0f, 7.5f}, {-15.0f, 7.5f}};

} // namespace

// The order is the index: entry 0 becomes list 97, entry 6 list 103.
const std::array<Outline, 7> kSegments = {kSegA, kSegB, kSegC, kSegD, kSegE, kSegF, kSegG};
const std::array<std::span<const GLuint>, 10> kDigitSegments = {kDigit0, kDigit1, kDigit2, kDigit3, kDigit4,
                                                                kDigit5, kDigit6, kDigit7, kDigit8, kDigit9};
const Outline kDot = kDotOutline;
const Outline kBar = kBarOutline;
const std::array<Outline, 2> kPmMark = {kPmBottomRight, kPmTopLeft};
const Outline kFloor = kFloorOutline;

} // namespace glyph

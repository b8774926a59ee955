#pragma once

#include <GL/gl.h>

#include <array>
#include <span>

// Every glyph is a display list whose id is the character code of what it
// shows, so an element picks a glyph by arithmetic on character codes.
inline constexpr GLuint kListFloor = '*';    // 42
inline constexpr GLuint kListPmMark = '+';   // 43
inline constexpr GLuint kListDot = '.';      // 46
inline constexpr GLuint kListDigit0 = '0';   // 48..57
inline constexpr GLuint kListColon = ':';    // 58
inline constexpr GLuint kListSegmentA = 'a'; // 97..103, segments a..g
inline constexpr GLuint kListOneBar = '|';   // 124; 125..129 hold two to six bars
inline constexpr int kMaxBars = 6;

// The glyph geometry in face units; every vertex lies in z = 0 and every
// polygon runs counter-clockwise seen from +z.
struct Vertex2 {
    float x;
    float y;
};
using Outline = std::span<const Vertex2>;

namespace glyph {

// Segments a..g of a digit cell 4.9 wide and 6.6 high, leaning forward.
extern const std::array<Outline, 7> kSegments;
// Segment list ids for each digit 0..9.
extern const std::array<std::span<const GLuint>, 10> kDigitSegments;
// Twelve-sided dot of diameter 1 at (0.5, 0.5), first vertex repeated.
extern const Outline kDot;
// Offset of the colon's upper dot from its lower one.
inline constexpr Vertex2 kColonStep{0.35f, 3.0f};
extern const Outline kBar;
inline constexpr float kBarPitch = 3.9f;
// The PM marker's two concave polygons; each fills as a fan from its first vertex.
extern const std::array<Outline, 2> kPmMark;
extern const Outline kFloor;

} // namespace glyph

#pragma once

#include "face/FaceLayout.h"
#include "face/GlyphTables.h"

#include <vector>

// Every vertex an element of the face may draw, whatever the time makes it
// show, in face units on the board (its glyph lists' geometry at the
// element's place, as the lists place it): all that a change of the
// element can touch on the screen lies within their outline and their
// shadow's. Empty for the floor board, which no tick changes.
std::vector<Vertex2> ElementReach(FaceElement element);
// The same of the seconds gauge's bars `first` to `last` (0-based, `last`
// not included): what a change of the bar count between them touches.
std::vector<Vertex2> BarReach(int first, int last);

#pragma once

#include "face/FaceLayout.h"
#include "face/FaceRules.h"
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

// How far right of their places in the layout the time-bound elements
// stand, in face units: none on the 12-hour face; on the 24-hour face's
// wider board, so far that the hours' tens (the 2 at night) and the
// minutes' ones stand as far from its edges, the colon and the gauge
// moving with them.
float ElementsShift(HourCycle cycle);

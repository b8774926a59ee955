#pragma once

// Compile the 27 glyph display lists into the current context. Run once, in
// this order, after projection and lights are set and before any element is
// created; every list that calls another is compiled after it.
void BuildDigitLists(); // segments a..g (97..103), then digits 0..9 (48..57)
void BuildColonLists(); // dot (46), colon (58)
void BuildBarLists();   // one bar (124), then two to six bars (125..129)
void BuildPmMarkList(); // PM marker (43)
void BuildFloorList();  // floor board (42)

// All five, in that order.
void BuildGlyphLists();

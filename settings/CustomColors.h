#pragma once
#include "platform/ColorRef.h"

#include <array>

// The colour choosers' sixteen custom colours: one set for the whole
// program, white at start, kept while it runs, never stored. As a chooser
// opens, the first is the factory default of the colour it edits.
class CCustomColors {
public:
    static constexpr std::size_t kCount = 16;
    using Colors = std::array<COLORREF, kCount>;

    // What a chooser offers, opening on a colour with that factory default.
    Colors OfferedFor(COLORREF factoryDefault) const;
    // What the user left in the chooser as it closed.
    void Keep(const Colors& colors) { m_colors = colors; }
    const Colors& Kept() const { return m_colors; }

private:
    Colors m_colors = White();
    static Colors White();
};

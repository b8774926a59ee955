#pragma once

#include "view/ClockScene.h"

#include <optional>
#include <utility>

// What the view asks of the current context's GLX drawable, where the
// context is GLX (the X11 window's); none of it where it is not.

// Where the current context is GLX and offers GLX_MESA_copy_sub_buffer
// (Mesa's drivers, the software renderer among them), a presenter that
// copies a rectangle of the back buffer to the window; else none, and the
// scene presents whole frames. The back buffer outside it needs to hold
// nothing: only the rectangle drawn is copied.
CClockScene::PresentPart GlxPartialPresent();

// The drawable's size as the display server has it now (asked of it): the
// size the renderer takes for the next frame after a swap, which may be
// one the clock has not heard of yet.
std::optional<std::pair<int, int>> GlxDrawableSize();

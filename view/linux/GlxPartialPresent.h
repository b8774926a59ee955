#pragma once

#include "view/ClockScene.h"

// Where the current context is GLX and offers GLX_MESA_copy_sub_buffer
// (Mesa's drivers, the software renderer among them), a presenter that
// copies a rectangle of the back buffer to the window; else none, and the
// scene presents whole frames. The back buffer outside it needs to hold
// nothing: only the rectangle drawn is copied.
CClockScene::PresentPart GlxPartialPresent();

#pragma once

#include <vector>

// What the view asks of a GLX framebuffer configuration, as the driver
// lists them.
struct FramebufferTraits {
    unsigned long visual = 0; // the X visual it draws into; 0: none
    bool window = false;      // can draw into a window
    bool rgba = false;
    bool doubleBuffered = false;
    bool slow = false; // the driver's own caveat
    int red = 0, green = 0, blue = 0;
    int depth = 0, stencil = 0, samples = 0;
};

// The configuration the clock draws the window with, whose visual the
// window already has: double-buffered RGBA of at least 8 bits a colour,
// the deepest depth buffer (32 bits where there is one), then the least
// stencil and multisampling, a driver's fast one before its slow one.
// The index in `configs`, or -1 where none fits.
int ChooseFramebuffer(const std::vector<FramebufferTraits>& configs, unsigned long visual);

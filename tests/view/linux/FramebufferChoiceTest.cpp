/*
 * Checks which framebuffer configuration is picked for a window's visual, using made-up lists in
 * place of a driver's. The answer is an index into the list, or -1 when nothing fits.
 */
#include "view/linux/FramebufferChoice.h"

#include <gtest/gtest.h>

namespace {

// A configuration that meets every requirement if its depth is above 0; the tests then spoil one
// trait at a time.
FramebufferTraits Config(unsigned long visual, int depth, int stencil = 0)
{
    FramebufferTraits t;
    t.visual = visual;
    t.window = t.rgba = t.doubleBuffered = true;
    t.red = t.green = t.blue = 8;
    t.depth = depth;
    t.stencil = stencil;
    return t;
}

TEST(FramebufferChoice, TheWindowsVisualDoubleBufferedWithTheDeepestDepthBuffer)
{
    // The spoiled ones have 32 bits of depth, at least as much as their rivals below, so depth
    // alone cannot explain why they lose.
    auto single = Config(0x21, 32);
    single.doubleBuffered = false;
    auto pixmapOnly = Config(0x21, 32);
    pixmapOnly.window = false;
    auto fewBits = Config(0x21, 32);
    fewBits.green = 6;
    auto slow = Config(0x21, 32);
    slow.slow = true;
    auto multisampled = Config(0x21, 32);
    multisampled.samples = 4;
    struct Row {
        const char* what;
        std::vector<FramebufferTraits> configs;
        int chosen;
    };
    const Row rows[] = {
        {"deepest depth", {Config(0x21, 16), Config(0x21, 32), Config(0x21, 24)}, 1},
        {"another visual's deeper one is not the window's", {Config(0x22, 32), Config(0x21, 24)}, 1},
        {"no stencil before stencil", {Config(0x21, 24, 8), Config(0x21, 24, 0)}, 1},
        {"single-buffered, pixmap-only, too few bits", {single, pixmapOnly, fewBits, Config(0x21, 16)}, 3},
        {"the driver's fast one before a deeper slow one", {slow, Config(0x21, 24)}, 1},
        {"a slow one where there is nothing else", {slow}, 0},
        {"no multisampling before multisampling", {multisampled, Config(0x21, 32)}, 1},
        {"none without a depth buffer", {Config(0x21, 0)}, -1},
        {"none for another visual", {Config(0x22, 24)}, -1},
        {"none at all", {}, -1},
    };
    // 0x21 plays the window's visual throughout, and 0x22 a foreign one.
    for (const Row& row : rows)
        EXPECT_EQ(ChooseFramebuffer(row.configs, 0x21), row.chosen) << row.what;
}

} // namespace

/*
 * Picks a configuration in one pass: Fits drops those that cannot serve the window, Rank orders
 * the rest.
 */
#include "view/linux/FramebufferChoice.h"

#include <tuple>

namespace {

bool Fits(const FramebufferTraits& c, unsigned long visual)
{
    return c.visual == visual && c.window && c.rgba && c.doubleBuffered && c.red >= 8 && c.green >= 8 && c.blue >= 8 &&
           c.depth > 0;
}

// Larger is better.
auto Rank(const FramebufferTraits& c)
{
    // Compared left to right: a fast configuration with 24 depth bits beats a slow one with 32.
    return std::make_tuple(!c.slow, c.depth, -c.stencil, -c.samples);
}

} // namespace

int ChooseFramebuffer(const std::vector<FramebufferTraits>& configs, unsigned long visual)
{
    int best = -1;
    for (int i = 0; i < static_cast<int>(configs.size()); ++i) {
        const FramebufferTraits& c = configs[static_cast<std::size_t>(i)];
        // Strictly greater, so among equals the first listed stays.
        if (Fits(c, visual) && (best < 0 || Rank(c) > Rank(configs[static_cast<std::size_t>(best)])))
            best = i;
    }
    return best;
}

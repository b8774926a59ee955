#include "frame/FrameGeometry.h"

#include <algorithm>
#include <cstdint>

namespace {

bool Intersects(const WindowRect& a, const WindowRect& b)
{
    // 64-bit: stored values may be anywhere in the 32-bit range.
    const auto right = [](const WindowRect& r) { return std::int64_t{r.x} + r.width; };
    const auto bottom = [](const WindowRect& r) { return std::int64_t{r.y} + r.height; };
    return a.x < right(b) && b.x < right(a) && a.y < bottom(b) && b.y < bottom(a);
}

} // namespace

WindowRect RestoredFrameRect(WindowRect stored, std::span<const WindowRect> screens)
{
    WindowRect r = stored;
    r.width = std::clamp(r.width, kMinFrameWidth, kMaxFrameSide);
    r.height = std::clamp(r.height, kMinFrameHeight, kMaxFrameSide);
    const bool visible = std::any_of(screens.begin(), screens.end(), [&](const WindowRect& s) { return Intersects(r, s); });
    if (!visible && !screens.empty()) {
        r.x = kDefaultFrameX;
        r.y = kDefaultFrameY;
    }
    return r;
}

/*
 * Works out where the main window opens, how a drag moves or sizes it and where further copies go,
 * by arithmetic on rectangles alone, with no state kept between calls. An opening rectangle goes
 * through UsersFrameRect, which fills in defaults and bounds the size, then RestoredFrameRect,
 * which picks a screen and fits first the size, then the place. Restored windows and copies find
 * their screen by the same overlap test.
 */
#include "frame/FrameGeometry.h"

#include "settings/Setting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The overlap of two rectangles, each way (0 when they do not meet); in 64
// bits, as stored values may be anywhere in the 32-bit range.
struct Overlap {
    std::int64_t width, height;
};

Overlap OverlapOf(const WindowRect& a, const WindowRect& b)
{
    const std::int64_t left = std::max<std::int64_t>(a.x, b.x);
    const std::int64_t right = std::min(std::int64_t{a.x} + a.width, std::int64_t{b.x} + b.width);
    const std::int64_t top = std::max<std::int64_t>(a.y, b.y);
    const std::int64_t bottom = std::min(std::int64_t{a.y} + a.height, std::int64_t{b.y} + b.height);
    // Rectangles apart give a negative difference; without the floor at 0, gaps both ways would
    // multiply to a positive area in ScreenOf.
    return {std::max<std::int64_t>(0, right - left), std::max<std::int64_t>(0, bottom - top)};
}

// `start` moved the least so that `length` fits between `low` and `high`.
int Inside(int start, int length, int low, int high)
{
    // The upper bound is raised to `low` for a length that does not fit, as std::clamp needs
    // ordered bounds: between 0 and 1920, start 1900 with length 400 gives 1520, with length 2000
    // it gives 0.
    return static_cast<int>(
        std::clamp<std::int64_t>(start, low, std::max<std::int64_t>(low, std::int64_t{high} - length)));
}

// The screen `r` overlaps most; nullptr for none.
const ScreenArea* ScreenOf(const WindowRect& r, std::span<const ScreenArea> screens)
{
    const ScreenArea* on = nullptr;
    std::int64_t most = 0;
    for (const ScreenArea& s : screens) {
        const Overlap o = OverlapOf(r, s.full);
        // Strictly more: an equal overlap keeps the earlier screen, and one of 0 never counts.
        if (o.width * o.height > most) {
            most = o.width * o.height;
            on = &s;
        }
    }
    return on;
}

bool Within(const WindowRect& r, const WindowRect& area)
{
    const Overlap o = OverlapOf(r, area);
    return o.width == r.width && o.height == r.height;
}

} // namespace

int ScaledLength(int length, double scale)
{
    return static_cast<int>(std::lround(length * scale));
}

FrameLimits ScaledLimits(double scale)
{
    return {ScaledLength(kMinFrameWidth, scale), ScaledLength(kMinFrameHeight, scale),
            ScaledLength(DefOf(Setting::WndX).defaultValue, scale),
            ScaledLength(DefOf(Setting::WndY).defaultValue, scale)};
}

WindowRect UsersFrameRect(const StoredFrameRect& stored, double scale)
{
    const auto value = [scale](const std::optional<int>& v, Setting s) {
        return v.value_or(ScaledLength(DefOf(s).defaultValue, scale));
    };
    const FrameLimits limits = ScaledLimits(scale);
    return {value(stored.x, Setting::WndX), value(stored.y, Setting::WndY),
            std::clamp(value(stored.width, Setting::WndWidth), limits.minWidth, kMaxFrameSide),
            std::clamp(value(stored.height, Setting::WndHeight), limits.minHeight, kMaxFrameSide)};
}

WindowRect OpeningFrameRect(const StoredFrameRect& stored, double scale, std::span<const ScreenArea> screens)
{
    return RestoredFrameRect(UsersFrameRect(stored, scale), screens, ScaledLimits(scale));
}

WindowRect RestoredFrameRect(WindowRect stored, std::span<const ScreenArea> screens, const FrameLimits& limits)
{
    WindowRect r = stored;
    // Bounded before the screen is chosen, as the size decides the overlaps.
    r.width = std::clamp(r.width, limits.minWidth, kMaxFrameSide);
    r.height = std::clamp(r.height, limits.minHeight, kMaxFrameSide);
    if (screens.empty())
        return r;

    const ScreenArea* on = ScreenOf(r, screens);
    if (on == nullptr) {
        on = &screens.front();
        r.x = limits.defaultX;
        r.y = limits.defaultY;
    }

    const WindowRect& area = on->available;
    // The minimum is applied last, so it wins: an area 150 wide with a minimum of 200 gives 200.
    const WindowRect fitted{r.x, r.y, std::max(limits.minWidth, std::min(r.width, area.width)),
                            std::max(limits.minHeight, std::min(r.height, area.height))};
    const Overlap seen = OverlapOf(fitted, area);
    const bool shrunk = fitted.width < r.width || fitted.height < r.height;
    r = fitted;
    // On an area from 0 to 1920, a window 800 wide at x 1900 shows 20 pixels and moves to 1120; at
    // 1800 it shows 120, enough across to stay. One wholly behind a panel counts as unseen, since
    // `seen` is measured on the available area.
    if (shrunk || seen.width < std::min(kReachable, r.width) || seen.height < std::min(kReachable, r.height)) {
        r.x = Inside(r.x, r.width, area.x, area.x + area.width);
        r.y = Inside(r.y, r.height, area.y, area.y + area.height);
    }
    return r;
}

std::size_t AreaAt(DevicePoint p, std::span<const WindowRect> areas)
{
    // How far `p` is from `a` across plus down (0 inside), in 64 bits.
    const auto away = [&](const WindowRect& a) {
        const auto gap = [](std::int64_t v, std::int64_t start, std::int64_t length) {
            // The last pixel inside is start + length - 1, so 1920 is 1 away from an area 0 to
            // 1919.
            return std::max<std::int64_t>({0, start - v, v - (start + length - 1)});
        };
        return gap(p.x, a.x, a.width) + gap(p.y, a.y, a.height);
    };
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < areas.size(); ++i)
        if (away(areas[i]) < away(areas[nearest]))
            nearest = i;
    return nearest;
}

bool BeyondDragThreshold(DevicePoint press, DevicePoint now, int threshold)
{
    return std::abs(now.x - press.x) + std::abs(now.y - press.y) >= threshold;
}

WindowRect DraggedRect(bool size, const WindowRect& start, DevicePoint press, DevicePoint now,
                       const FrameLimits& limits)
{
    // Measured from the press, not from the last move, so skipped or clamped moves add up to no
    // drift.
    const int dx = now.x - press.x;
    const int dy = now.y - press.y;
    if (!size)
        return {start.x + dx, start.y + dy, start.width, start.height};
    return {start.x, start.y, std::max(limits.minWidth, start.width + dx),
            std::max(limits.minHeight, start.height + dy)};
}

WindowRect BesideFrameRect(const WindowRect& first, int copy, std::span<const ScreenArea> screens, int gap)
{
    if (copy <= 0)
        return first;
    const ScreenArea* on = ScreenOf(first, screens);
    const WindowRect beside[] = {{first.x + first.width + gap, first.y, first.width, first.height},
                                 {first.x - first.width - gap, first.y, first.width, first.height},
                                 {first.x, first.y + first.height + gap, first.width, first.height},
                                 {first.x, first.y - first.height - gap, first.width, first.height}};
    int left = copy;
    for (const WindowRect& r : beside)
        if ((on == nullptr || Within(r, on->available)) && --left == 0)
            return r;
    // `left` is now the copies beyond the places that fit: copy 3 with two of them moves by one
    // gap.
    WindowRect r{first.x + left * gap, first.y + left * gap, first.width, first.height};
    if (on != nullptr) {
        const WindowRect& area = on->available;
        r.x = Inside(r.x, r.width, area.x, area.x + area.width);
        r.y = Inside(r.y, r.height, area.y, area.y + area.height);
    }
    return r;
}

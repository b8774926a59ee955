#include "frame/FrameHitTest.h"

HitCode FrameHitTest(HitCode defaultResult, const ScreenRect& window, int x, int y)
{
    if (defaultResult != HitCode::Client)
        return defaultResult;
    if (window.right - kCornerZone < x && x < window.right && window.bottom - kCornerZone < y && y < window.bottom)
        return HitCode::BottomRight;
    return HitCode::Caption;
}

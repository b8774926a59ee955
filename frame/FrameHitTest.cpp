/*
 * Turns a client hit into a sizing or moving one and passes other answers through.
 */
#include "frame/FrameHitTest.h"

HitCode FrameHitTest(HitCode defaultResult, const ScreenRect& window, int x, int y, int zone)
{
    if (defaultResult != HitCode::Client)
        return defaultResult;
    // Strict on both sides: with right = 500 and zone = 32, x counts from 469 to 499.
    if (window.right - zone < x && x < window.right && window.bottom - zone < y && y < window.bottom)
        return HitCode::BottomRight;
    return HitCode::Caption;
}

/*
 * Bounds one camera value per call and keeps no state.
 */
#include "view/CameraLimits.h"

float LimitAngle(float degrees)
{
    // 90 itself passes unchanged; 91 becomes 85.
    if (degrees > 90.0f)
        return 85.0f;
    if (degrees < -90.0f)
        return -85.0f;
    return degrees;
}

float LimitShift(float units, float bound)
{
    if (units > bound)
        return bound;
    if (units < -bound)
        return -bound;
    return units;
}

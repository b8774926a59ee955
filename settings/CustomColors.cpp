/*
 * Lays the factory default over a copy, so the kept first colour survives.
 */
#include "settings/CustomColors.h"

CCustomColors::Colors CCustomColors::OfferedFor(COLORREF factoryDefault) const
{
    Colors offered = m_colors;
    offered[0] = factoryDefault;
    return offered;
}

CCustomColors::Colors CCustomColors::White()
{
    Colors white{};
    white.fill(RGB(255, 255, 255));
    return white;
}

#pragma once

#include <QPoint>

#include <vector>

// A pointer's path from `from` to `to` in `steps` even steps, `from` first:
// how a hand drags, for a desktop's DragThrough.
inline std::vector<QPoint> DragPath(QPoint from, QPoint to, int steps = 6)
{
    std::vector<QPoint> path{from};
    for (int i = 1; i <= steps; ++i)
        path.push_back(from + (to - from) * i / steps);
    return path;
}

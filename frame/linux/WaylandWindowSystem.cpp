#include "frame/linux/WaylandWindowSystem.h"

#include "frame/linux/DeviceCoordinates.h"
#include "view/linux/PAVOLINEView.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <cmath>

void CWaylandWindowSystem::Prepare(const WindowRect& rect, double alpha)
{
    CWindowSystem::Prepare(rect, alpha);
    // The compositor blends only by the surface's alpha: the view draws it.
    m_view.DrawTranslucent(alpha);
    // A tiling compositor (sway) tiles an ordinary window but floats one
    // whose size is fixed as it first shows, and then draws no title bar
    // on it: fixed until the first frame is on the screen.
    m_view.setMinimumSize(m_view.geometry().size());
    m_view.setMaximumSize(m_view.geometry().size());
}

void CWaylandWindowSystem::SetRegion(const QRegion& region)
{
    // The mask is the input region only: the view leaves the rest of its
    // surface clear.
    m_view.setMask(region);
    m_view.SetVisibleRegion(region);
}

WindowRect CWaylandWindowSystem::Geometry() const
{
    return DeviceRectOf(m_view.geometry(), Screen());
}

void CWaylandWindowSystem::SetGeometry(const WindowRect& rect)
{
    SetToolkitGeometry(rect);
}

bool CWaylandWindowSystem::HandOver(bool sizes, DevicePoint /*at*/)
{
    // The compositor moves and sizes from where the press was.
    return sizes ? m_view.startSystemResize(Qt::RightEdge | Qt::BottomEdge) : m_view.startSystemMove();
}

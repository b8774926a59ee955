#include "frame/linux/WaylandWindowSystem.h"

#include "view/linux/PAVOLINEView.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <cmath>

namespace {

WindowRect Scaled(const QRect& logical, double ratio)
{
    return {static_cast<int>(std::lround(logical.x() * ratio)), static_cast<int>(std::lround(logical.y() * ratio)),
            static_cast<int>(std::lround(logical.width() * ratio)),
            static_cast<int>(std::lround(logical.height() * ratio))};
}

} // namespace

double CWaylandWindowSystem::Ratio() const
{
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

DevicePoint CWaylandWindowSystem::ToDevice(QPointF global) const
{
    return {static_cast<int>(std::lround(global.x() * Ratio())), static_cast<int>(std::lround(global.y() * Ratio()))};
}

std::vector<ScreenArea> CWaylandWindowSystem::Screens() const
{
    std::vector<ScreenArea> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const ScreenArea area{Scaled(screen->geometry(), Ratio()), Scaled(screen->availableGeometry(), Ratio())};
        screens.insert(screen == primary ? screens.begin() : screens.end(), area);
    }
    return screens;
}

void CWaylandWindowSystem::Prepare(const WindowRect& rect)
{
    CWindowSystem::Prepare(rect);
    // The compositor blends only by the surface's alpha: the view draws it
    // (and leaves the rounded corners clear).
    m_view.DrawTranslucent();
    // A tiling compositor (sway) tiles an ordinary window but floats one
    // whose size is fixed as it first shows, and then draws no title bar
    // on it: fixed until the first frame is on the screen.
    m_view.setMinimumSize(m_view.geometry().size());
    m_view.setMaximumSize(m_view.geometry().size());
}

void CWaylandWindowSystem::Opacity(int alpha)
{
    m_view.SetAlpha(alpha / 255.0);
}

void CWaylandWindowSystem::Shape(const std::vector<WindowRect>& rects)
{
    // No input region but the whole surface: a compositor takes a press
    // beside the input region for one on the window's own frame (sway
    // moves the window by it), so the frame tells presses beside the
    // shape itself. The view leaves the rest of its surface clear.
    QRegion region;
    for (const WindowRect& r : rects)
        region += QRect(r.x, r.y, r.width, r.height);
    m_view.SetVisibleRegion(region);
}

WindowRect CWaylandWindowSystem::Geometry() const
{
    // Its size only: Qt puts a window at the top-left corner of the output
    // it is on, which is no place of the compositor's.
    return Scaled(QRect(QPoint(0, 0), m_view.geometry().size()), Ratio());
}

void CWaylandWindowSystem::Place(const WindowRect& rect)
{
    SetToolkitGeometry(rect);
}

bool CWaylandWindowSystem::HandOver(bool sizes, DevicePoint /*at*/)
{
    // The compositor moves and sizes from where the press was.
    return sizes ? m_view.startSystemResize(Qt::RightEdge | Qt::BottomEdge) : m_view.startSystemMove();
}

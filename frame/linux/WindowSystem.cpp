#include "frame/linux/WindowSystem.h"

#include "frame/linux/WaylandWindowSystem.h"
#include "frame/linux/X11WindowSystem.h"
#include "frame/linux/DeviceCoordinates.h"
#include "view/linux/PAVOLINEView.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

std::unique_ptr<CWindowSystem> CWindowSystem::For(CPAVOLINEView& view)
{
    if (qGuiApp->nativeInterface<QNativeInterface::QX11Application>() != nullptr)
        return std::make_unique<CX11WindowSystem>(view);
    return std::make_unique<CWaylandWindowSystem>(view);
}

const QScreen* CWindowSystem::Screen() const
{
    return m_view.screen() != nullptr ? m_view.screen() : QGuiApplication::primaryScreen();
}

double CWindowSystem::Ratio() const
{
    return Screen()->devicePixelRatio();
}

DevicePoint CWindowSystem::ToDevice(QPointF global) const
{
    const QPointF p = ScreenToDevice(global, Screen());
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

std::vector<ScreenArea> CWindowSystem::Screens() const
{
    return DeviceScreens();
}

void CWindowSystem::SetToolkitGeometry(const WindowRect& rect)
{
    const double ratio = Ratio();
    const QPointF place =
        KnowsPlace() ? DeviceToScreen(QPointF(rect.x, rect.y), Screen()) : QPointF(rect.x / ratio, rect.y / ratio);
    m_view.setGeometry(QRectF(place, QSizeF(rect.width / ratio, rect.height / ratio)).toRect());
}

void CWindowSystem::Prepare(const WindowRect& rect)
{
    SetToolkitGeometry(rect);
}

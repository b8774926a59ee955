#include "frame/linux/X11WindowSystem.h"

#include "frame/linux/DeviceCoordinates.h"
#include "platform/linux/X11Session.h"
#include "view/linux/PAVOLINEView.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <cmath>

CX11WindowSystem::CX11WindowSystem(CPAVOLINEView& view)
    : CWindowSystem(view), m_connection(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection())
{
}

unsigned CX11WindowSystem::Window() const
{
    return static_cast<unsigned>(m_view.winId());
}

void CX11WindowSystem::Prepare(const WindowRect& rect, double alpha)
{
    CWindowSystem::Prepare(rect, alpha);
    m_view.setOpacity(alpha);
}

void CX11WindowSystem::AfterMap(bool toolWindow)
{
    // Qt marks a tool window as a utility window but leaves it on the
    // taskbar; ask the window manager once the window is mapped.
    if (toolWindow)
        RequestSkipTaskbar(m_connection, Window());
    OfferOnlyMoveSizeClose(m_connection, Window());
}

void CX11WindowSystem::SetRegion(const QRegion& region)
{
    // The shape clips drawing and input alike, the view's window included.
    m_view.setMask(region);
}

WindowRect CX11WindowSystem::Geometry() const
{
    // The X server knows the place exactly; Qt's idea of a frameless
    // window's place can lag behind the window manager's, and is rounded.
    DeviceRect r{};
    if (WindowGeometry(m_connection, Window(), &r))
        return {r.x, r.y, r.width, r.height};
    return DeviceRectOf(m_view.geometry(), Screen());
}

void CX11WindowSystem::SetGeometry(const WindowRect& rect)
{
    ConfigureWindow(m_connection, Window(), {rect.x, rect.y, rect.width, rect.height});
}

bool CX11WindowSystem::HandOver(bool sizes, DevicePoint at)
{
    // Not Qt's request: it asks without looking at what the window manager
    // allows this window, and cannot be taken back.
    return RequestWmMoveResize(m_connection, Window(), at.x, at.y, sizes);
}

void CX11WindowSystem::TakeBack()
{
    // Else the window manager would go on moving the window with no button
    // held.
    CancelWmMoveResize(m_connection, Window());
}

#include "frame/linux/X11WindowSystem.h"

#include "frame/linux/DeviceCoordinates.h"
#include "frame/WindowCore.h"
#include "platform/linux/X11Session.h"
#include "view/linux/PAVOLINEView.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/shape.h>
#include <xcb/xcb.h>

CX11WindowSystem::CX11WindowSystem(CPAVOLINEView& view)
    : CWindowSystem(view), m_connection(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection())
{
    m_stateAtom = NamedAtom(m_connection, "_NET_WM_STATE");
    m_wmStateAtom = NamedAtom(m_connection, "WM_STATE");
    qGuiApp->installNativeEventFilter(this);
}

CX11WindowSystem::~CX11WindowSystem()
{
    qGuiApp->removeNativeEventFilter(this);
}

bool CX11WindowSystem::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t" || m_view.handle() == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* changed = static_cast<const xcb_property_notify_event_t*>(message);
    if (changed->window != Window())
        return false;
    // Qt writes the size hints again whenever it sizes or shows the window.
    if (changed->atom == XCB_ATOM_WM_NORMAL_HINTS)
        ClearResizeIncrement(m_connection, Window());
    else if (changed->atom == m_wmStateAtom && !m_managed) {
        // The window manager has taken the window: written from now on, the
        // hints reach it. What it read as it took the window may have been
        // Qt's, mended only before it listened (fluxbox then keeps Qt's
        // increment).
        m_managed = true;
        ClearResizeIncrement(m_connection, Window(), true);
    } else if (m_mapped && changed->atom == m_stateAtom) {
        // The state changes for other reasons too: only a change of the
        // layer is told.
        const auto layer = static_cast<Layer>(WmLayer(m_connection, Window()));
        if (layer != m_seenLayer) {
            m_seenLayer = layer;
            m_core->LayerSeen(layer);
        }
    }
    return false;
}

unsigned CX11WindowSystem::Window() const
{
    return static_cast<unsigned>(m_view.winId());
}

void CX11WindowSystem::Prepare(const WindowRect& rect)
{
    CWindowSystem::Prepare(rect);
    // Qt's hints on a scaled display have a base size of minus the scale
    // (its "none" scaled), which a window manager may read as the window
    // is mapped, before ClearResizeIncrement can take it out: zero, then.
    m_view.setBaseSize(QSize(0, 0));
}

void CX11WindowSystem::Opacity(int alpha)
{
    m_view.setOpacity(alpha / 255.0);
    m_alpha = alpha;
    if (m_settled)
        SetWindowOpacity(m_connection, Window(), m_alpha);
}

void CX11WindowSystem::AfterMap(bool toolWindow)
{
    // Qt marks a tool window as a utility window but leaves it on the
    // taskbar; ask the window manager once the window is mapped. Its layer
    // and whether it is fixed the core asks for next.
    if (toolWindow)
        RequestSkipTaskbar(m_connection, Window());
    ClearResizeIncrement(m_connection, Window());
    m_mapped = true;
    m_seenLayer = static_cast<Layer>(WmLayer(m_connection, Window()));
}

void CX11WindowSystem::Settled()
{
    // Mutter as GNOME's Wayland compositor heeds an X window's opacity only
    // once it shows the window: an opacity set before is lost.
    SetWindowOpacity(m_connection, Window(), m_alpha);
    m_settled = true;
}

void CX11WindowSystem::Shape(const std::vector<WindowRect>& rects)
{
    // In the X server's own pixels, not through Qt, which scales a shape
    // made at scale 1 into steps of the scale. It clips drawing and input
    // alike.
    std::vector<xcb_rectangle_t> shape;
    for (const WindowRect& r : rects)
        shape.push_back({static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), static_cast<uint16_t>(r.width),
                         static_cast<uint16_t>(r.height)});
    xcb_shape_rectangles(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, Window(),
                         0, 0, static_cast<uint32_t>(shape.size()), shape.data());
    xcb_flush(m_connection);
}

WindowRect CX11WindowSystem::Geometry() const
{
    // The X server knows the place exactly; Qt's idea of a frameless
    // window's place can lag behind the window manager's, and is rounded.
    DeviceRect r{};
    if (WindowGeometry(m_connection, Window(), &r)) {
        m_told = WindowRect{r.x, r.y, r.width, r.height};
        return *m_told;
    }
    // The server gone (or not yet asked): where it last told, not Qt's idea
    // of it, which may be where the clock last put the window before the
    // window manager carried it on.
    return m_told ? *m_told : DeviceRectOf(m_view.geometry(), ScreenAtLogical(QRectF(m_view.geometry()).center()));
}

void CX11WindowSystem::Place(const WindowRect& rect)
{
    ConfigureWindow(m_connection, Window(), {rect.x, rect.y, rect.width, rect.height});
}

bool CX11WindowSystem::HandOver(bool sizes, DevicePoint at)
{
    // Not Qt's request: it asks without looking at what the window manager
    // allows this window, and cannot be taken back.
    return RequestWmMoveResize(m_connection, Window(), at.x, at.y, sizes);
}

bool CX11WindowSystem::ButtonHeld() const
{
    return PointerButtonHeld(m_connection, Window());
}

void CX11WindowSystem::TakeBack()
{
    // Else the window manager would go on moving the window with no button
    // held.
    CancelWmMoveResize(m_connection, Window());
}

bool CX11WindowSystem::TakesLayers() const
{
    return WmSupportsLayers(m_connection, Window());
}

void CX11WindowSystem::PutInLayer(Layer layer)
{
    // Asked for once the window is mapped: the window manager reads it then.
    if (m_mapped && layer != m_seenLayer)
        RequestLayer(m_connection, Window(), static_cast<int>(layer));
}

void CX11WindowSystem::Fixed(bool fixed)
{
    if (m_mapped)
        OfferWmFunctions(m_connection, Window(), fixed);
}

void CX11WindowSystem::SizeHintsWritten()
{
    ClearResizeIncrement(m_connection, Window());
}

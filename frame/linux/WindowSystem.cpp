/*
 * Carries out the window core's requests through Qt where X11 and Wayland need no separate
 * handling, and picks the subclass for the rest. Requests arrive in device pixels and are divided
 * by a screen's scale before they reach the view. Timer expiries and save outcomes travel the
 * other way, into m_core, so Serve must have been called before a timer is armed or a save
 * started.
 */
#include "frame/linux/WindowSystem.h"

#include "frame/linux/DeviceCoordinates.h"
#include "frame/linux/WaylandWindowSystem.h"
#include "frame/linux/X11WindowSystem.h"
#include "frame/WindowCore.h"
#include "settings/linux/SavingThread.h"
#include "view/linux/PAVOLINEView.h"

#include <QGuiApplication>
#include <QScreen>

#include <chrono>
#include <cmath>

std::unique_ptr<CWindowSystem> CWindowSystem::For(CPAVOLINEView& view)
{
    // Qt returns this interface only when running on its X11 platform, so any other platform gets
    // the Wayland port.
    if (qGuiApp->nativeInterface<QNativeInterface::QX11Application>() != nullptr)
        return std::make_unique<CX11WindowSystem>(view);
    return std::make_unique<CWaylandWindowSystem>(view);
}

CWindowSystem::CWindowSystem(CPAVOLINEView& view) : m_view(view)
{
    // The index doubles as the CoreTimer value, here and in Arm, so the array must have a slot for
    // each enumerator.
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        m_timers[i].setSingleShot(true);
        QObject::connect(&m_timers[i], &QTimer::timeout, &m_view,
                         [this, i] { m_core->Due(static_cast<CoreTimer>(i)); });
    }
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
    const QPointF p = ScreenToDevice(global, ScreenAtLogical(global));
    return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

std::vector<ScreenArea> CWindowSystem::Screens() const
{
    return DeviceScreens();
}

void CWindowSystem::SetToolkitGeometry(const WindowRect& rect)
{
    const QPointF corner(rect.x, rect.y);
    const QSizeF size(rect.width, rect.height);
    if (!KnowsPlace()) {
        // Rounding to whole logical units can shift a size: at scale 1.5 and corner 0, a width of
        // 301 becomes 201 logical, which is 302 device pixels.
        m_view.setGeometry(QRectF(corner / Ratio(), size / Ratio()).toRect());
        return;
    }
    // Converted on the screen the window's middle is on, which Qt then puts
    // it on.
    const QScreen* on = ScreenAtDevice(corner + QPointF(size.width(), size.height()) / 2);
    m_view.setGeometry(QRectF(DeviceToScreen(corner, on), size / on->devicePixelRatio()).toRect());
}

void CWindowSystem::Prepare(const WindowRect& rect)
{
    SetToolkitGeometry(rect);
}

CWindowPort::Ms CWindowSystem::Now() const
{
    using namespace std::chrono;
    // A steady clock, so setting the system time cannot disturb intervals measured with it.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CWindowSystem::CornerCursor(bool corner)
{
    if (corner)
        m_view.setCursor(Qt::SizeFDiagCursor);
    else
        m_view.unsetCursor();
}

void CWindowSystem::Arm(CoreTimer timer, std::optional<Ms> ms)
{
    QTimer& t = m_timers[static_cast<std::size_t>(timer)];
    // Starting a timer that is already running restarts it with the new interval.
    if (ms)
        t.start(static_cast<int>(*ms));
    else
        t.stop();
}

void CWindowSystem::Save(std::vector<SettingValue> values)
{
    // On the saving thread: the window goes on while a save waits for
    // another copy's. Its outcome comes back to the window's thread.
    SaveSettingsLater(
        std::move(values),
        [this](bool saved, const std::string& reason) {
            // The reason is captured by copy because the call runs later; with m_view as context,
            // Qt drops a call still queued when the view is destroyed.
            QMetaObject::invokeMethod(
                &m_view, [this, saved, reason] { m_core->Saved(saved, reason); }, Qt::QueuedConnection);
        },
        Telling::ToCaller);
}

void CWindowSystem::Tell(const std::string& reason)
{
    TellSaveFailure(reason);
}

void CWindowSystem::ShowDate()
{
    m_view.ShowDateAWhile();
}

void CWindowSystem::LayerChosen(Layer layer)
{
    if (m_layerChosen)
        m_layerChosen(layer);
}

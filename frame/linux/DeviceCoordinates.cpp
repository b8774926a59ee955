/*
 * Converts between Qt's logical coordinates and device pixels, scaling about a screen's own
 * corner, and finds the screen for a point. Both lookups go through ScreenAt and differ only in
 * the coordinates their areas are measured in. The point passed must be in those same coordinates.
 */
#include "frame/linux/DeviceCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <functional>

QPointF ScreenToDevice(QPointF logical, const QScreen* screen)
{
    const QPointF corner = screen->geometry().topLeft();
    // Corner (1920, 0) at ratio 2: logical (2020, 50) becomes (2120, 100).
    return corner + (logical - corner) * screen->devicePixelRatio();
}

QPointF DeviceToScreen(QPointF device, const QScreen* screen)
{
    const QPointF corner = screen->geometry().topLeft();
    return corner + (device - corner) / screen->devicePixelRatio();
}

WindowRect DeviceRectOf(const QRect& logical, const QScreen* screen)
{
    const QPointF topLeft = ScreenToDevice(logical.topLeft(), screen);
    const double ratio = screen->devicePixelRatio();
    // Corner and size are rounded separately, so the size doesn't depend on the position: width
    // 101 at 1.5 gives 152.
    return {static_cast<int>(std::lround(topLeft.x())), static_cast<int>(std::lround(topLeft.y())),
            static_cast<int>(std::lround(logical.width() * ratio)),
            static_cast<int>(std::lround(logical.height() * ratio))};
}

namespace {

const QScreen* ScreenAt(QPointF p, const std::function<WindowRect(const QScreen*)>& area)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return QGuiApplication::primaryScreen();
    // Filled in the order of `screens`, so the index AreaAt returns fits both lists.
    std::vector<WindowRect> areas;
    for (const QScreen* screen : screens)
        areas.push_back(area(screen));
    // Floor, as a cast rounds towards zero: -0.5 lies in pixel -1, not in 0, which may be another
    // screen's.
    const DevicePoint at{static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
    return screens[static_cast<qsizetype>(AreaAt(at, areas))];
}

} // namespace

const QScreen* ScreenAtLogical(QPointF logical)
{
    return ScreenAt(logical, [](const QScreen* screen) {
        const QRect r = screen->geometry();
        return WindowRect{r.x(), r.y(), r.width(), r.height()};
    });
}

const QScreen* ScreenAtDevice(QPointF device)
{
    return ScreenAt(device, [](const QScreen* screen) { return DeviceRectOf(screen->geometry(), screen); });
}

std::vector<ScreenArea> DeviceScreens()
{
    std::vector<ScreenArea> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const ScreenArea area{DeviceRectOf(screen->geometry(), screen),
                              DeviceRectOf(screen->availableGeometry(), screen)};
        // Only the primary is moved to the front; the others keep Qt's order.
        if (screen == primary)
            screens.insert(screens.begin(), area);
        else
            screens.push_back(area);
    }
    return screens;
}

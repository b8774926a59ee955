#include "frame/linux/DeviceCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

QPointF ScreenToDevice(QPointF logical, const QScreen* screen)
{
    const QPointF corner = screen->geometry().topLeft();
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
    return {static_cast<int>(std::lround(topLeft.x())), static_cast<int>(std::lround(topLeft.y())),
            static_cast<int>(std::lround(logical.width() * ratio)),
            static_cast<int>(std::lround(logical.height() * ratio))};
}

std::vector<ScreenArea> DeviceScreens()
{
    std::vector<ScreenArea> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const ScreenArea area{DeviceRectOf(screen->geometry(), screen),
                              DeviceRectOf(screen->availableGeometry(), screen)};
        if (screen == primary)
            screens.insert(screens.begin(), area);
        else
            screens.push_back(area);
    }
    return screens;
}

#pragma once

#include "frame/FrameGeometry.h"

#include <QPointF>
#include <QRect>

#include <vector>

class QScreen;

// The X server's pixels (device pixels) and Qt's scaled coordinates, one
// screen at a time. The main window keeps its place and size in device
// pixels and converts here, once, where Qt's coordinates come in or go out.

// Qt keeps a screen's top-left corner in device pixels and scales from
// there: a logical point of that screen lies at corner + (point - corner)
// times the ratio.
QPointF ScreenToDevice(QPointF logical, const QScreen* screen);
QPointF DeviceToScreen(QPointF device, const QScreen* screen);
WindowRect DeviceRectOf(const QRect& logical, const QScreen* screen);
// The screen a point lies on, else the one nearest it: by Qt's
// coordinates, where a pointer's place comes in, and by device pixels,
// where the window's goes out. The window's own screen is no guide: a
// pointer or a window may be on another.
const QScreen* ScreenAtLogical(QPointF logical);
const QScreen* ScreenAtDevice(QPointF device);
// Every screen's whole and available area, the primary one first.
std::vector<ScreenArea> DeviceScreens();

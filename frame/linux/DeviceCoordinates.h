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
// Every screen's whole and available area, the primary one first.
std::vector<ScreenArea> DeviceScreens();

#pragma once

#include "frame/linux/WindowSystem.h"

// Wayland: the compositor places windows and never tells a program where,
// blends only what a surface's alpha says, and moves and sizes a window
// itself from the press that asked it to. Its outputs may each have a
// scale of their own: the device pixels here are the compositor's logical
// ones at the primary output's scale, so that a size is the same on every
// output.
class CWaylandWindowSystem : public CWindowSystem {
public:
    explicit CWaylandWindowSystem(CPAVOLINEView& view) : CWindowSystem(view) {}

    double Ratio() const override;
    DevicePoint ToDevice(QPointF global) const override;
    bool KnowsPlace() const override { return false; }
    void Prepare(const WindowRect& rect) override;

    std::vector<ScreenArea> Screens() const override;
    WindowRect Geometry() const override;
    void Place(const WindowRect& rect) override;
    bool HandOver(bool sizes, DevicePoint at) override;
    void TakeBack() override {}
    void Shape(const std::vector<WindowRect>& rects) override;
    void Opacity(int alpha) override;
};

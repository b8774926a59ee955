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
    std::vector<ScreenArea> Screens() const override;
    void Prepare(const WindowRect& rect) override;
    void SetOpacity(int alpha) override;
    void AfterMap(bool /*toolWindow*/) override {}
    void SetRegion(const QRegion& region) override;
    bool KnowsPlace() const override { return false; }
    WindowRect Geometry() const override;
    void SetGeometry(const WindowRect& rect) override;
    bool HandOver(bool sizes, DevicePoint at) override;
    void TakeBack() override {}
    bool HandsOverAtPress() const override { return true; }
};

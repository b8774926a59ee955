#pragma once

#include "frame/linux/WindowSystem.h"

struct xcb_connection_t;

// X11: the X server knows a window's place, blends its opacity and takes
// its shape; the window manager moves and sizes it on request.
class CX11WindowSystem : public CWindowSystem {
public:
    explicit CX11WindowSystem(CPAVOLINEView& view);

    void Prepare(const WindowRect& rect, double alpha) override;
    void AfterMap(bool toolWindow) override;
    void SetRegion(const QRegion& region) override;
    bool KnowsPlace() const override { return true; }
    WindowRect Geometry() const override;
    void SetGeometry(const WindowRect& rect) override;
    bool HandOver(bool sizes, DevicePoint at) override;
    void TakeBack() override;
    bool HandsOverFirst() const override { return false; }

private:
    unsigned Window() const;

    xcb_connection_t* m_connection;
};

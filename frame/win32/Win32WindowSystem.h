#pragma once

#include "frame/ChosenGeometry.h"
#include "frame/WindowPort.h"
#include "view/win32/PAVOLINEView.h"

#include <windows.h>

class CWindowCore;

// The window core's port on Windows: each call carried out on the main
// window with Win32's own means. Win32's pixels are device pixels.
class CWin32WindowSystem : public CWindowPort {
public:
    explicit CWin32WindowSystem(CPAVOLINEView& view) : m_view(view) {}
    // The window and the core it serves: its timers and stores call back
    // there.
    void Attach(HWND window) { m_hWnd = window; }
    void Serve(CWindowCore& core) { m_core = &core; }
    // Whether timer `id` was the core's: then it has had its call.
    bool Ticked(UINT_PTR id);
    // Opens a pop-up menu at (x, y) as the system's rule for a window that
    // may not be in front asks: the window brought to the front first, so
    // that the menu has the keyboard and closes when clicked beside.
    void TrackMenu(HMENU popup, int x, int y);
    // Maximised or iconified (which the clock undoes), or not.
    WindowState State() const;

    static WindowRect FromRect(const RECT& r);
    // The scale of the monitor a point is on (the primary one's, off every
    // monitor): its dots per inch over 96.
    static double ScaleAt(int x, int y);

    Ms Now() const override;
    WindowRect Geometry() const override;
    std::vector<ScreenArea> Screens() const override;
    void Place(const WindowRect& rect) override;
    bool HandOver(bool sizes, DevicePoint at) override;
    void TakeBack() override {}
    bool ButtonHeld() const override;
    void Shape(const std::vector<WindowRect>& rects) override;
    void Opacity(int alpha) override;
    bool TakesLayers() const override { return true; }
    void PutInLayer(Layer layer) override;
    void Fixed(bool fixed) override;
    void CornerCursor(bool corner) override;
    void Arm(CoreTimer timer, std::optional<Ms> ms) override;
    void Save(std::vector<SettingValue> values) override;
    void Tell(const std::string& reason) override;
    void ShowDate() override { m_view.ShowDateAWhile(); }

private:
    HWND m_hWnd = nullptr;
    CPAVOLINEView& m_view;
    CWindowCore* m_core = nullptr;
    bool m_bTelling = false; // a failure's message box is open
};

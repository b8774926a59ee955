#pragma once

#include "frame/FrameGeometry.h"
#include "settings/Options.h"
#include "settings/Settings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The timers the window core keeps: each runs once, as it is armed.
enum class CoreTimer { Store, Placing, Follow };

// What the window core (CWindowCore) asks of a window system: X11, Wayland
// and Win32 each carry these out their own way and decide nothing. Device
// pixels throughout.
class CWindowPort {
public:
    using Ms = std::int64_t; // a steady clock's milliseconds

    virtual ~CWindowPort() = default;
    CWindowPort() = default;
    CWindowPort(const CWindowPort&) = delete;
    CWindowPort& operator=(const CWindowPort&) = delete;

    virtual Ms Now() const = 0;
    // The window's rectangle now: its size only (at 0, 0) where the window
    // system tells no window its place.
    virtual WindowRect Geometry() const = 0;
    // Every screen's whole and available area, the primary one first.
    virtual std::vector<ScreenArea> Screens() const = 0;
    // Moves and sizes the window.
    virtual void Place(const WindowRect& rect) = 0;
    // Hands a drag to the window manager or compositor, the pointer at
    // `at`: to size from the bottom-right corner or to move; false where it
    // will not take it.
    virtual bool HandOver(bool sizes, DevicePoint at) = 0;
    // Takes a handed drag back: its release came before the window manager
    // took the pointer.
    virtual void TakeBack() = 0;
    // Whether a pointer button is held down, while another program (the
    // window manager carrying a drag) has the pointer.
    virtual bool ButtonHeld() const = 0;

    // The window's visible and input shape, in its own pixels from its
    // top-left corner: rectangles top to bottom.
    virtual void Shape(const std::vector<WindowRect>& rects) = 0;
    // The whole window shown at `alpha` of 255.
    virtual void Opacity(int alpha) = 0;
    // Whether the window system keeps a window above or below the others
    // when it asks (no Wayland protocol does).
    virtual bool TakesLayers() const = 0;
    // Above or below the other windows, or among them.
    virtual void PutInLayer(Layer layer) = 0;
    // Whether the window system's own means (a window manager's Alt+drag
    // or window menu) may move and size the window.
    virtual void Fixed(bool fixed) = 0;
    // The pointer over the window shows that a press sizes it, or not.
    virtual void CornerCursor(bool corner) = 0;
    // Calls CWindowCore::Due(timer) in `ms`; nullopt: not at all.
    virtual void Arm(CoreTimer timer, std::optional<Ms> ms) = 0;

    // Starts a store of `values`, telling no one of a failure:
    // CWindowCore::Saved follows once it is over, later or at once.
    virtual void Save(std::vector<SettingValue> values) = 0;
    // Tells the user that storing failed, and why.
    virtual void Tell(const std::string& reason) = 0;
    // A tap on the clock: the date a while.
    virtual void ShowDate() = 0;
    // The user put the window in another layer by the window system's own
    // means, where it has any (a window manager's menu).
    virtual void LayerChosen(Layer /*layer*/) {}
    // The window system has placed the window as it opened.
    virtual void Settled() {}
};

#pragma once

#include "frame/FrameGeometry.h"
#include "settings/Options.h"

#include <QPointF>

#include <functional>
#include <memory>
#include <vector>

class CPAVOLINEView;
class QRegion;
class QScreen;

// What the main window does its own way on each window system the clock
// runs on (X11, Wayland): chosen once, as the window is made, so that the
// main window reads as one story and another window system is one more
// class. Device pixels throughout, as the main window keeps them.
class CWindowSystem {
public:
    // The one for the window system Qt runs on.
    static std::unique_ptr<CWindowSystem> For(CPAVOLINEView& view);
    explicit CWindowSystem(CPAVOLINEView& view) : m_view(view) {}
    virtual ~CWindowSystem() = default;
    CWindowSystem(const CWindowSystem&) = delete;
    CWindowSystem& operator=(const CWindowSystem&) = delete;

    // The display's scale, by which the device pixels here are the
    // toolkit's logical ones: the window's screen's.
    virtual double Ratio() const;
    // A point of the toolkit's global coordinates in device pixels.
    virtual DevicePoint ToDevice(QPointF global) const;
    // Every screen's whole and available area, the primary one first.
    virtual std::vector<ScreenArea> Screens() const;

    // Before the native window is made: where it opens, as near as the
    // toolkit's scaled coordinates come. The renderer takes its buffer size
    // from the window when its context is first made current, and a first
    // frame drawn into a buffer of another size shows as a clipped piece.
    virtual void Prepare(const WindowRect& rect);
    // The whole window shown at `alpha` (1..255), from now on; before the
    // window is shown too.
    virtual void SetOpacity(int alpha) = 0;
    // Once the window shown is mapped; `toolWindow`: off the taskbar.
    virtual void AfterMap(bool toolWindow) = 0;
    // Once the window system has placed the window as it opened.
    virtual void Settled() {}
    // The window's visible (and input) region, in its logical coordinates.
    virtual void SetRegion(const QRegion& region) = 0;

    // Whether the window system tells a window where it is, and lets it
    // put itself somewhere (X11 does, a Wayland compositor does not).
    virtual bool KnowsPlace() const = 0;
    virtual WindowRect Geometry() const = 0;
    virtual void SetGeometry(const WindowRect& rect) = 0;

    // Hands a drag to the window manager or compositor, the pointer at
    // `at`: to size from the bottom-right corner, or to move; false where
    // it will not take it.
    virtual bool HandOver(bool sizes, DevicePoint at) = 0;
    // Takes a handed drag back: its release came before the window
    // manager took the pointer.
    virtual void TakeBack() = 0;
    // Whether drags go to the window system at the press (see CFrameDrag).
    virtual bool HandsOverAtPress() const = 0;
    // Whether a pointer button is held down, where the window system tells
    // a window so while another program has the pointer.
    virtual bool ButtonHeld() const { return false; }

    // Keeps the window above or below the others, where the window system
    // takes such a request from a window (no Wayland protocol does).
    virtual bool SupportsLayers() const { return false; }
    virtual void SetLayer(Layer /*layer*/) {}
    // Called with a layer the user chose elsewhere (the window manager's
    // own menu).
    void OnLayerChosen(std::function<void(Layer)> chosen) { m_layerChosen = std::move(chosen); }
    // Whether the window manager may move and size the window with its
    // own means, where it asks the window.
    virtual void SetFixed(bool /*fixed*/) {}
    // The toolkit has just written the window's size hints (its minimum or
    // maximum changed).
    virtual void SizeHintsWritten() {}

protected:
    const QScreen* Screen() const;
    // Moves and sizes the window through the toolkit.
    void SetToolkitGeometry(const WindowRect& rect);

    CPAVOLINEView& m_view;
    std::function<void(Layer)> m_layerChosen;
};

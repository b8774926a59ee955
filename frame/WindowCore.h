#pragma once

#include "frame/ChosenGeometry.h"
#include "frame/FrameDrag.h"
#include "frame/GeometryKeeper.h"
#include "frame/WindowPort.h"

#include <vector>

// How the window system at hand treats a window, as the core needs to know.
struct WindowSystemKind {
    // Whether it tells a window its place and lets it put itself (X11 and
    // Win32 do, a Wayland compositor does not).
    bool knowsPlace;
};

// The main window as the user knows it, the same on every window system:
// dragged by any point and sized from its bottom-right corner (never while
// locked), a tap showing the date, rounded, at the opacity and in the layer
// chosen, reopening where the user left it, what the user chose of its
// place and size stored as it is chosen. It owns the drag, the chosen
// rectangle and its store, the lock, the layer, the opacity and the
// display's scale, and decides; a front end (X11, Wayland, Win32) turns its
// window system's events into the calls here and carries out its port.
// Device pixels throughout.
class CWindowCore {
public:
    using Ms = CWindowPort::Ms;

    CWindowCore(CWindowPort& port, WindowSystemKind kind);
    CWindowCore(const CWindowCore&) = delete;
    CWindowCore& operator=(const CWindowCore&) = delete;

    // Where the window opens: the stored rectangle at the display's scale,
    // fitted to the screens, beside the first copy's for a later copy
    // (`copy` 0 the first) where the window system lets it choose.
    WindowRect Open(const StoredFrameRect& stored, double scale, int copy);
    // The native window is made: its shape and opacity.
    void Created();
    // It is shown: the window system places it a while, then the user's
    // place counts. Where a place is told, it is asked for exactly.
    void Shown();
    // It is shown again while the window system may still be placing it (a
    // busy window manager pulling it into the screen): asked for again.
    void Exposed();
    void Due(CoreTimer timer);

    // A left press at `at` (`viewTakes`: the view takes it, with Ctrl,
    // Shift or another button held). Returns whether the window took it:
    // also one beside its rounded shape, which does nothing.
    bool Press(DevicePoint at, bool viewTakes);
    // The pointer at `at` with the left button held; returns whether the
    // window's drag took it.
    bool Move(DevicePoint at);
    // The pointer at `at` with no button held.
    void Hover(DevicePoint at, bool viewTakes);
    // The left button let go; returns whether the drag took it.
    bool Release();
    // The pointer was taken away from the drag (by another window, by the
    // window manager): no tap.
    void Lost();
    // The window system's own move or size loop (Win32's system menu)
    // begins or ends; `sizes`: it sizes the window.
    void SystemLoop(bool in);
    void SystemSizes();

    // The window is seen at Geometry(), as `state` says.
    void Seen(WindowState state);
    // Moved onto a screen of `scale`, the window system asks for `suggested`.
    void Rescaled(double scale, const WindowRect& suggested);
    // The display's scale changed under the window.
    void Scale(double scale);

    // The store begun last is over.
    void Saved(bool saved, const std::string& reason);
    // What is to be stored, as last seen, by a store that tells its own
    // failure (as the window closes, the session ends): only reads, also
    // from the thread that found the display gone.
    std::vector<SettingValue> Values() const { return m_keeper.Values(); }

    // The options that concern the window; the same again changes nothing.
    void SetLocked(bool locked);
    void SetLayer(Layer layer);
    // Held within the stored option's range.
    void SetOpacity(int alpha);
    // The window system shows the window in `layer` now: one it did not
    // put it in at our request is the user's choice.
    void LayerSeen(Layer layer);

    bool SupportsLayers() const { return m_port.TakesLayers(); }
    bool Locked() const { return m_keeper.Locked(); }
    Layer GetLayer() const { return m_layer; }
    int Opacity() const { return m_alpha; }
    // Whether a move or size the window system makes itself is refused: a
    // locked window's in the system's own loop.
    bool KeepsStill() const { return Locked() && m_systemLoop; }
    // A length at scale 1, at the display's scale.
    int Scaled(int length) const;
    FrameLimits Limits() const;
    // The window's shape at `width` x `height`: rectangles top to bottom.
    std::vector<WindowRect> ShapeOf(int width, int height) const;

private:
    void Reshape(int width, int height);
    // The drag began, went on to the window system, or ended.
    void DragChanged();

    CWindowPort& m_port;
    WindowSystemKind m_kind;
    double m_scale = 1.0;
    WindowRect m_opened{};
    CGeometryKeeper m_keeper;
    CFrameDrag m_drag;
    Layer m_layer = Layer::Normal;
    int m_alpha;
    bool m_systemLoop = false;
    bool m_systemSizes = false;
    int m_shapedWidth = -1;
    int m_shapedHeight = -1;
};

#pragma once

#include "frame/WindowPort.h"

#include <QPointF>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CPAVOLINEView;
class CWindowCore;
class QScreen;

// The window core's port on Linux: what X11 and Wayland do alike through Qt
// here (timers, stores, the cursor, the date), what each does its own way
// in its class. Chosen once, as the window is made. Device pixels
// throughout, as the core keeps them.
class CWindowSystem : public CWindowPort {
public:
    // The one for the window system Qt runs on.
    static std::unique_ptr<CWindowSystem> For(CPAVOLINEView& view);
    explicit CWindowSystem(CPAVOLINEView& view);

    // The core this port serves: its timers and stores call back there.
    void Serve(CWindowCore& core) { m_core = &core; }
    // Called with a layer the user chose elsewhere (the window manager's
    // own menu).
    void OnLayerChosen(std::function<void(Layer)> chosen) { m_layerChosen = std::move(chosen); }

    // The display's scale, by which the device pixels here are the
    // toolkit's logical ones: the window's screen's.
    virtual double Ratio() const;
    // A point of the toolkit's global coordinates in device pixels.
    virtual DevicePoint ToDevice(QPointF global) const;
    // Whether the window system tells a window where it is, and lets it
    // put itself somewhere (X11 does, a Wayland compositor does not).
    virtual bool KnowsPlace() const = 0;

    // Before the native window is made: where it opens, as near as the
    // toolkit's scaled coordinates come. The renderer takes its buffer size
    // from the window when its context is first made current, and a first
    // frame drawn into a buffer of another size shows as a clipped piece.
    virtual void Prepare(const WindowRect& rect);
    // Once the window shown is mapped; `toolWindow`: off the taskbar.
    virtual void AfterMap(bool /*toolWindow*/) {}
    // The toolkit has just written the window's size hints (its minimum or
    // maximum changed).
    virtual void SizeHintsWritten() {}

    Ms Now() const override;
    std::vector<ScreenArea> Screens() const override;
    bool ButtonHeld() const override { return false; }
    bool TakesLayers() const override { return false; }
    void PutInLayer(Layer /*layer*/) override {}
    void Fixed(bool /*fixed*/) override {}
    void CornerCursor(bool corner) override;
    void Arm(CoreTimer timer, std::optional<Ms> ms) override;
    void Save(std::vector<SettingValue> values) override;
    void Tell(const std::string& reason) override;
    void ShowDate() override;
    void LayerChosen(Layer layer) override;

protected:
    const QScreen* Screen() const;
    // Moves and sizes the window through the toolkit.
    void SetToolkitGeometry(const WindowRect& rect);

    CPAVOLINEView& m_view;
    CWindowCore* m_core = nullptr;

private:
    std::array<QTimer, 3> m_timers; // by CoreTimer
    std::function<void(Layer)> m_layerChosen;
};

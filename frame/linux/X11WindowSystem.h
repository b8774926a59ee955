#pragma once

#include "frame/linux/WindowSystem.h"

#include <QAbstractNativeEventFilter>

#include <optional>

struct xcb_connection_t;

// X11: the X server knows a window's place, blends its opacity and takes
// its shape; the window manager moves and sizes it on request. It watches
// the window's own X events for what Qt writes that it must mend.
class CX11WindowSystem : public CWindowSystem, public QAbstractNativeEventFilter {
public:
    explicit CX11WindowSystem(CPAVOLINEView& view);
    ~CX11WindowSystem() override;

    bool KnowsPlace() const override { return true; }
    void Prepare(const WindowRect& rect) override;
    void AfterMap(bool toolWindow) override;
    // Mends Qt's hints at once, not only when their change comes back as
    // an event: a busy window manager may read them in between.
    void SizeHintsWritten() override;

    WindowRect Geometry() const override;
    void Place(const WindowRect& rect) override;
    bool HandOver(bool sizes, DevicePoint at) override;
    void TakeBack() override;
    bool ButtonHeld() const override;
    void Shape(const std::vector<WindowRect>& rects) override;
    void Opacity(int alpha) override;
    bool TakesLayers() const override;
    void PutInLayer(Layer layer) override;
    void Fixed(bool fixed) override;
    void Settled() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    unsigned Window() const;

    xcb_connection_t* m_connection;
    int m_alpha = 255;          // of 255
    bool m_settled = false;     // the opacity is set again once shown
    unsigned m_stateAtom = 0;   // _NET_WM_STATE
    unsigned m_wmStateAtom = 0; // WM_STATE
    bool m_managed = false;     // the window manager has written WM_STATE
    bool m_mapped = false;
    Layer m_seenLayer = Layer::Normal; // as the window manager last had it
    mutable std::optional<WindowRect> m_told; // the window's place as the server last told it
};

#pragma once

#include "view/ClockScene.h"
#include "view/PointerRules.h"
#include "view/linux/HalfSecondTimer.h"

#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

class CBackingStorePresenter;
class CGlxWindowContext;
class CHeadlessContext;
class QKeyEvent;
class QOpenGLContext;

// The clock view (PAVOLINE in its name, as in the application's and the
// document's, is the name these classes have always had, not the
// product's): a native window with its own OpenGL context, drawn straight
// into its surface on X11 (no offscreen buffer composed again per frame),
// off-screen elsewhere, where only what changed is put on the window.
// The context is made current once, at creation, and stays current on the
// user-interface thread until the view is destroyed.
class CPAVOLINEView : public QWindow {
    Q_OBJECT
public:
    explicit CPAVOLINEView(QWindow* parent = nullptr);
    ~CPAVOLINEView() override;

    // Creates the native window and runs the OpenGL start-up. Without a
    // usable context it tells the user once (in a message box too, where
    // `ShowFailureBox` allows) and lives on without drawing.
    void OnCreate();
    // Whether a failure at start is shown in a message box: only where
    // someone sees the screen. Before OnCreate.
    void ShowFailureBox(bool shown) { m_bFailureBox = shown; }
    bool HasOpenGl() const { return m_context != nullptr || m_glx != nullptr || m_offscreen != nullptr; }

    void RenderScene();
    void ReloadColors();
    // The starting view again: no turn, no shift.
    void ResetCamera();
    // The date instead of the time for three seconds (a tap), then the
    // time again.
    void ShowDateAWhile();
    // 24-hour time while `hour24` says so (the options the user chose).
    void ShowHours(std::function<bool()> hour24) { m_scene.SetHour24Source(std::move(hour24)); }

    // Where the window system cannot blend a whole window (Wayland), the
    // view draws into a surface with an alpha channel: every pixel of the
    // visible region at the alpha SetAlpha gives, the rest clear. Before
    // OnCreate.
    void DrawTranslucent();
    void SetAlpha(double alpha);
    // The window's visible region, in its device pixels.
    void SetVisibleRegion(const QRegion& region);
    // The window's size in device pixels, where the window system tells it
    // exactly (Qt's scaled size is rounded: at scale 1.5 it may be a pixel
    // off); before a resize is handled.
    void SetPixelSize(QSize pixels) { m_pixels = pixels; }

signals:
    // The program's menu is asked for at this screen point; `extended` by
    // a right-click with Shift held.
    void ContextMenuRequested(QPoint global, bool extended);

protected:
    void exposeEvent(QExposeEvent* event) override;
    // On X11, what the view's own context needs of the window manager's
    // messages.
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitGL();
    bool SetupPixelFormat();
    void OnLButtonDown(QPoint point);
    void OnMouseMove(QMouseEvent* event);
    void OnDestroy();
    void OnTimer();
    void OnDraw();
    void OnSize(int cx, int cy); // client pixels
    QSize PixelSize() const;
    // Whether the renderer can take a frame of the window's size: a window
    // manager may size the window beyond what it can (once, 65534 pixels
    // square).
    bool FitsRenderer() const;
    // Whether a frame may be drawn now: on the screen, and of a size the
    // renderer can take.
    bool CanDraw() const;
    bool OnMenuKey(const QKeyEvent* event);
    void ApplyTranslucency(const PixelRect& part);
    // The part of the off-screen frame onto the window.
    void PresentOffscreen(const PixelRect& part);

    std::unique_ptr<QOpenGLContext> m_context; // elsewhere, where the driver draws nothing off-screen
    std::unique_ptr<CGlxWindowContext> m_glx;  // on X11
    std::unique_ptr<CHeadlessContext> m_offscreen;      // elsewhere, where the driver draws off-screen
    std::unique_ptr<CBackingStorePresenter> m_presenter; // with it
    CClockScene m_scene;
    CHalfSecondTimer m_timer;
    QTimer m_dateShown;
    ClientPoint m_ptLast{0, 0};
    bool m_bFailureBox = true;
    int m_maxSide = 0;          // the renderer's widest viewport
    bool m_translucent = false; // drawn translucent by the view itself
    double m_alpha = 1.0;
    QSize m_pixels;        // exact, when known
    bool m_swapped = true; // the renderer takes the window's size afresh for the next frame
    QRegion m_visible;
};

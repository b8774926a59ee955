#pragma once

#include "frame/FrameGeometry.h"

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

class CPAVOLINEView;
class QMenu;
class QScreen;

// The program's one top-level window: captionless, translucent, with
// rounded corners, off the taskbar unless asked, moved by dragging anywhere
// and sized from its bottom-right corner; it reopens where it was closed.
//
// Its place and size are kept in the X server's pixels (device pixels),
// as stored in the settings and as the window manager moves it; the
// toolkit's scaled coordinates are converted here, once, where they come in.
class CMainFrame : public QWidget {
    Q_OBJECT
public:
    // Creates the window hidden, at the stored place, with the view inside.
    explicit CMainFrame(CPAVOLINEView* view);

    CPAVOLINEView* GetActiveView() const { return m_view; }
    // The menu shown on a right click (the application's File pop-up).
    void SetContextMenu(QMenu* menu) { m_menu = menu; }
    void OnContextMenu(QPoint global);
    // Stores the window's place and size (at the end, and when the session
    // manager asks for a save).
    void SaveGeometry();

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void PreCreateWindow();
    void UpdateWindowRegion();
    void AfterMap();
    void ShowNormally();
    void OnDestroy();
    const QScreen* Screen() const;
    double Ratio() const;
    int Scaled(int pixels) const;
    FrameLimits Limits() const;
    DevicePoint ToDevice(QPointF global) const;
    WindowRect DeviceGeometry() const;
    void SetDeviceGeometry(const WindowRect& rect);
    void OnPassedPress(QPointF global);
    void OnPassedMove(QPointF global);
    void OnPassedRelease();

    CPAVOLINEView* m_view;
    QMenu* m_menu = nullptr;
    bool m_bToolWindow = true;
    bool m_bDestroyed = false;
    WindowRect m_opened{}; // where the window is to open, exactly
    QTimer m_afterMap;     // runs once the window shown is mapped
    QTimer m_showNormally; // undoes a maximising or iconifying

    // The drag a plain press starts. It waits until the pointer really
    // moves (a click or a tap moves nothing), then goes to the window
    // manager, or is done here where there is none.
    enum class Drag { None, Pending, WindowManager, Manual };
    Drag m_drag = Drag::None;
    bool m_dragSizes = false;
    DevicePoint m_dragPress{};
    WindowRect m_dragStart{};
};

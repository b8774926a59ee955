#pragma once

#include "frame/FrameDrag.h"
#include "frame/FrameGeometry.h"
#include "frame/GeometryKeeper.h"
#include "platform/CopyNumber.h"
#include "settings/Options.h"
#include "settings/Settings.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class CPAVOLINEView;
class CWindowSystem;
class QMenu;
class QMouseEvent;
class QWindow;

// The program's main window: captionless, translucent, with rounded
// corners, off the taskbar unless asked, moved by dragging anywhere and
// sized from its bottom-right corner; it reopens where it was closed. The
// clock view fills it entirely and is its one native window, so that every
// platform shows it (Wayland never shows a GL window inside another).
//
// Its place and size are kept in the X server's pixels (device pixels),
// as stored in the settings and as the window manager moves it; the
// toolkit's scaled coordinates are converted here, once, where they come
// in. Where the window system cannot tell a window's place (Wayland), the
// stored place is left as it is.
class CMainFrame : public QObject {
    Q_OBJECT
public:
    // Takes the view and makes it the window, at the stored place.
    explicit CMainFrame(CPAVOLINEView* view);
    ~CMainFrame() override;

    CPAVOLINEView* GetActiveView() const { return m_view.get(); }
    // The window, for the dialogs it owns.
    QWindow* Window() const;
    // The menus shown on a right click (the application's File pop-up),
    // and on one with Shift held (with the options after it), given by
    // `menu(extended)` as they are first wanted.
    void SetContextMenus(std::function<QMenu*(bool extended)> menu) { m_menuOf = std::move(menu); }
    void OnContextMenu(QPoint global, bool extended);

    // The options that concern the window: its layer, where the window
    // system keeps one, and whether drags move and size it.
    bool SupportsLayers() const;
    void SetLayer(Layer layer);
    void SetLockPlace(bool locked);
    // The whole window's alpha, of 255.
    void SetOpacity(int alpha);
    // Stores the window's place and size (at the end, and when the session
    // manager asks for a save).
    void SaveGeometry();
    // Stores the place and size the user chose as last seen, asking the
    // window system nothing and touching no timer: also once the display
    // is gone, from the thread that found it gone.
    void StoreChosen();

    void Show();
    // Closes the window as its close button would: the geometry is saved
    // and Closed follows.
    void Close();
    // Asks for the keyboard back (after a dialog).
    void Activate();

signals:
    void Closed();
    // The user put the window in another layer through the window manager.
    void LayerChosen(Layer layer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PreCreateWindow();
    void UpdateWindowRegion();
    void AfterMap();
    // Asks for the rectangle it opens at, exactly, where it is elsewhere.
    void PutWhereItOpens();
    void ReleaseSize();
    void ShowNormally();
    void OnDestroy();
    int Scaled(int pixels) const;
    FrameLimits Limits() const;
    bool OnPointer(const QMouseEvent* event);
    void ShowCornerCursor(bool corner);
    // The window was seen at `now`: what the user chose is stored soon.
    void Seen(const WindowRect& now);
    CGeometryKeeper::Port KeeperPort();
    // The drag began, went on to the window manager, or ended.
    void DragChanged();
    // While the window manager carries a drag, as long as the button is
    // held: it tells the window of no move until the end (openbox).
    void FollowHandedDrag();

    CCopyNumber m_copy{SettingsFileName()};
    std::unique_ptr<CPAVOLINEView> m_view;
    // What X11 and Wayland do each their own way.
    std::unique_ptr<CWindowSystem> m_system;
    std::function<QMenu*(bool extended)> m_menuOf;
    bool m_bLocked = false; // drags neither move nor size the window
    bool m_bToolWindow = true;
    bool m_bDestroyed = false;
    WindowRect m_opened{}; // where the window is to open, exactly
    // What of its place and size the user chose, stored as it is chosen.
    CGeometryKeeper m_keeper{m_opened, false, true, {}};
    QTimer m_store;        // runs once the chosen rectangle is due to be stored
    QTimer m_follow;       // runs while the window manager carries a drag
    QTimer m_afterMap;     // runs once the window shown is mapped
    QTimer m_settled;      // runs once the window system has placed it
    QTimer m_releaseSize;  // runs once the first frame is on the screen
    QTimer m_showNormally; // undoes a maximising or iconifying

    // The drag a plain press starts. It waits until the pointer really
    // moves (a click or a tap moves nothing), then goes to the window
    // manager, or is done here where there is none.
    std::unique_ptr<CFrameDrag> m_drag;
};

#pragma once

#include "frame/WindowCore.h"
#include "platform/CopyNumber.h"
#include "settings/Options.h"
#include "settings/Settings.h"

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <functional>
#include <memory>

class CPAVOLINEView;
class CWindowSystem;
class QMenu;
class QMouseEvent;
class QWindow;

// The program's main window on Linux: the window core (CWindowCore), which
// decides how it moves, sizes, shows and stores itself, told what Qt's
// window does, and carried out by the window system's port (X11,
// Wayland). Captionless, off the taskbar unless asked. The clock view
// fills it entirely and is its one native window, so that every platform
// shows it (Wayland never shows a GL window inside another).
//
// Qt's scaled coordinates are converted to device pixels, once, as they
// come in (CWindowSystem).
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

    // What decides for the window: it takes the options that concern it.
    CWindowCore& Core() { return m_core; }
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
    void ReleaseSize();
    bool OnPointer(const QMouseEvent* event);
    WindowState State() const;

    CCopyNumber m_copy{SettingsFileName()};
    std::unique_ptr<CPAVOLINEView> m_view;
    // What X11 and Wayland do each their own way.
    std::unique_ptr<CWindowSystem> m_system;
    CWindowCore m_core;
    std::function<QMenu*(bool extended)> m_menuOf;
    bool m_bToolWindow = true;
    bool m_bDestroyed = false;
    QTimer m_afterMap;     // runs once the window shown is mapped
    QTimer m_releaseSize;  // runs once the first frame is on the screen
    QTimer m_showNormally; // undoes a maximising or iconifying
};

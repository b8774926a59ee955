#pragma once
#include "frame/FrameDrag.h"
#include "frame/GeometryKeeper.h"
#include "frame/win32/MenuPainter.h"
#include "platform/CopyNumber.h"
#include "settings/Options.h"
#include "settings/Settings.h"
#include "view/win32/PAVOLINEView.h"

#include <windows.h>

#include <functional>

// The program's one top-level window: layered at the opacity chosen, cut
// to a rounded region, no caption, dragged by any point and sized from its
// bottom-right corner (CFrameDrag's rules, as on Linux: a press and
// release within the drag threshold moves nothing), a tool window unless
// the user asked for a taskbar button. It opens where it was closed and
// stores what the user chose of its rectangle as it is chosen (by the
// rules of CGeometryKeeper, as on Linux), and when it is closed or the
// session ends.
class CMainFrame {
public:
    // `onCommand` receives the menu's commands; `extendMenu` adds the
    // options to the File pop-up that a right-click with Shift held opens.
    CMainFrame(std::function<void(int)> onCommand, std::function<void(HMENU)> extendMenu)
        : m_onCommand(std::move(onCommand)), m_extendMenu(std::move(extendMenu))
    {}
    bool Create();
    HWND Window() const { return m_hWnd; }
    CPAVOLINEView& View() { return m_view; }
    // Above every other window (topmost), below them all (kept at the
    // bottom even when clicked), or among them.
    void SetLayer(Layer layer);
    // A locked window is neither moved nor sized by a drag, nor by the
    // system menu's Move and Size; what it stores is its rectangle as it
    // was locked.
    void SetLockPlace(bool locked);
    // The whole window's alpha, of 255.
    void SetOpacity(int alpha);

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int OnCreate();
    // A press, its moves and its release, where they are the drag's.
    bool OnPointer(UINT message);
    bool OnSetCursor(LPARAM lParam);
    // The window was seen where it is now: what the user chose is stored
    // soon.
    void Seen();
    CGeometryKeeper::Port KeeperPort();
    void OnContextMenu(int x, int y, bool extended);
    void UpdateWindowRegion();
    // The window's rectangle now.
    WindowRect Current() const;
    void SaveGeometry();
    int Scaled(int length) const;

    HWND m_hWnd = nullptr;
    CPAVOLINEView m_view;
    std::function<void(int)> m_onCommand;
    std::function<void(HMENU)> m_extendMenu;
    Layer m_layer = Layer::Normal;
    bool m_bLocked = false;
    WindowRect m_users{}; // the rectangle stored as it opened
    // What of its place and size the user chose, stored as it is chosen.
    CGeometryKeeper m_keeper{WindowRect{}, false, true, {}};
    bool m_bSizeMove = false;        // in the system's move or size loop
    bool m_bSystemSizes = false;     // the loop sizes the window
    bool m_bTelling = false;         // a failure's message box is open
    bool m_menuKeyWithShift = false; // the last key pressed: the Menu key, with Shift held
    // The window follows the pointer itself: the system's move loop under
    // Wine misses a release that comes with the press (a tap).
    CFrameDrag m_drag{{[this](const WindowRect& r) {
                           SetWindowPos(m_hWnd, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
                       },
                       [](bool, DevicePoint) { return false; }, [] {}},
                      false};
    CCopyNumber m_copy{SettingsFileName()};
    CMenuPainter m_menuPainter;
};

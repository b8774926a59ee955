#pragma once
#include "frame/WindowCore.h"
#include "frame/win32/MenuPainter.h"
#include "frame/win32/Win32WindowSystem.h"
#include "platform/CopyNumber.h"
#include "settings/Options.h"
#include "settings/Settings.h"
#include "view/win32/PAVOLINEView.h"

#include <windows.h>

#include <functional>

// The program's one top-level window on Windows: the window core
// (CWindowCore), which decides how it moves, sizes, shows and stores
// itself as on Linux, told what the window's messages say, and carried out
// by its port (CWin32WindowSystem). Layered, cut to the core's rounded shape, no caption;
// its client area is the whole window, so that the face is drawn as large
// as on Linux for the same window. A tool window unless the user asked for
// a taskbar button.
class CMainFrame {
public:
    // `onCommand` receives the menu's commands; `extendMenu` adds the
    // options to the File pop-up that a right-click with Shift held opens.
    CMainFrame(std::function<void(int)> onCommand, std::function<void(HMENU)> extendMenu)
        : m_onCommand(std::move(onCommand)), m_extendMenu(std::move(extendMenu))
    {
        m_system.Serve(m_core);
    }
    bool Create();
    HWND Window() const { return m_hWnd; }
    CPAVOLINEView& View() { return m_view; }
    // What decides for the window: it takes the options that concern it
    // (a layer of three, kept at the bottom even when clicked; a lock that
    // the system menu's Move and Size obey too; the opacity).
    CWindowCore& Core() { return m_core; }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int OnCreate();
    // A press, its moves and its release, where they are the drag's.
    bool OnPointer(UINT message);
    void OnContextMenu(int x, int y, bool extended);
    void SaveGeometry();

    HWND m_hWnd = nullptr;
    CPAVOLINEView m_view;
    std::function<void(int)> m_onCommand;
    std::function<void(HMENU)> m_extendMenu;
    CWin32WindowSystem m_system{m_view};
    CWindowCore m_core{m_system, {true}};
    bool m_menuKeyWithShift = false; // the last key pressed: the Menu key, with Shift held
    CCopyNumber m_copy{SettingsFileName()};
    CMenuPainter m_menuPainter;
};

#pragma once
#include "view/win32/PAVOLINEView.h"

#include <windows.h>

#include <functional>

// The program's one top-level window: layered at alpha 192, cut to a
// rounded region, no caption, dragged by any point and sized from its
// bottom-right corner, a tool window unless the user asked for a taskbar
// button. It opens where it was closed and stores its rectangle when it is
// closed or the session ends.
class CMainFrame {
public:
    // `onCommand` receives the menu's commands.
    explicit CMainFrame(std::function<void(int)> onCommand) : m_onCommand(std::move(onCommand)) {}
    bool Create();
    HWND Window() const { return m_hWnd; }
    CPAVOLINEView& View() { return m_view; }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    int OnCreate();
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    void OnContextMenu(int x, int y);
    void UpdateWindowRegion();
    void SaveGeometry();
    int Scaled(int length) const;

    HWND m_hWnd = nullptr;
    CPAVOLINEView m_view;
    std::function<void(int)> m_onCommand;
};

#pragma once
#include "view/ClockScene.h"
#include "view/PointerRules.h"

#include <windows.h>

#include <optional>

// The clock view (PAVOLINE in its name, as in the application's and the
// document's, is the name these classes have always had, not the
// product's). It draws into the main window's client area itself (a GL
// child window is not shown by every Windows implementation) and owns the
// window's device context and the one GL context of the program, current
// on the user-interface thread for the view's whole life.
class CPAVOLINEView {
public:
    // GL start-up on `window` (a class with its own device context). Without
    // a usable pixel format it says so and the view draws nothing.
    void OnCreate(HWND window);
    // The view's share of the window's messages: paint, size, timer and the
    // pointer. nullopt: not the view's, or the window handles it too.
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the view takes the pointer now (right or middle button, Ctrl
    // or Shift down); otherwise a press moves or sizes the window.
    static bool TakesPointer();
    void ReloadColors();
    void RenderScene();
    // The starting view again: no turn, no shift.
    void ResetCamera();
    // The date instead of the time for three seconds (a tap), then the
    // time again.
    void ShowDateAWhile();
    // 24-hour time while `hour24` says so (the options the user chose).
    void ShowHours(std::function<bool()> hour24) { m_scene.SetHour24Source(std::move(hour24)); }

private:
    bool SetupPixelFormat();
    void OnDestroy();
    void StartTimer();

    HWND m_hWnd = nullptr;
    HDC m_hDC = nullptr;
    bool m_bGL = false; // a current rendering context exists
    ClientPoint m_ptLast{0, 0};
    CClockScene m_scene;
};

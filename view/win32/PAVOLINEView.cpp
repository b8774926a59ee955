/*
 * Connects the clock scene to a Win32 window: it sets up OpenGL on the window's device context,
 * turns messages into scene changes and draws the frames. OnCreate has to succeed before anything
 * is drawn; m_bGL records that, and RenderScene and WM_SIZE do nothing without it. From then on a
 * timer re-armed at each tick drives the drawing, while pointer moves, paints and the date display
 * draw at once. OnDestroy undoes the set-up when WM_DESTROY arrives.
 */
#include "view/win32/PAVOLINEView.h"

#include "platform/ProductName.h"
#include "platform/win32/DialogLayout.h"
#include "platform/win32/SystemFunction.h"
#include "view/PointerRules.h"
#include "view/TickSchedule.h"
#include "view/ViewText.h"

#include <windowsx.h>

namespace {

constexpr UINT_PTR kTimerId = 1;
// The main window's is 2.
constexpr UINT_PTR kDateTimerId = 3;

// Double-buffered RGBA with 24 colour and 32 depth bits.
constexpr PIXELFORMATDESCRIPTOR kPixelFormat = {
    sizeof(PIXELFORMATDESCRIPTOR),
    1,
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER,
    PFD_TYPE_RGBA,
    24,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    32,
    0,
    0,
    PFD_MAIN_PLANE,
    0,
    0,
    0,
    0,
};

// Where the wall clock is in its second, for a timer that wakes on the
// half seconds; to the tick of the system clock before Windows 8.
std::int64_t NanosecondsIntoSecond()
{
    // Looked up once, on the first call; null where the system lacks it, which selects the coarser
    // function below.
    static const auto precise =
        SystemFunction<void(WINAPI*)(LPFILETIME)>(L"kernel32.dll", "GetSystemTimePreciseAsFileTime");
    FILETIME now{};
    (precise != nullptr ? precise : GetSystemTimeAsFileTime)(&now);
    // FILETIME counts units of 100 ns, so 10,000,000 make a second: a remainder of 2,500,000 gives
    // 250,000,000 ns, a quarter second in.
    const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<std::int64_t>(ticks % 10'000'000) * 100;
}

} // namespace

void CPAVOLINEView::OnCreate(HWND window)
{
    m_hWnd = window;
    m_hDC = GetDC(m_hWnd);
    if (!SetupPixelFormat())
        return;
    // The context handle is not stored: OnDestroy gets it back as the thread's current context. If
    // creation fails, null is made current and m_bGL stays false.
    wglMakeCurrent(m_hDC, wglCreateContext(m_hDC));
    m_bGL = wglGetCurrentContext() != nullptr;
    if (!m_bGL)
        return;
    RECT client{};
    GetClientRect(m_hWnd, &client);
    m_scene.SetPresent([] { SwapBuffers(wglGetCurrentDC()); });
    m_scene.SetRepaintNow([this] { RenderScene(); });
    m_scene.InitGL(client.right, client.bottom);
    StartTimer();
}

std::optional<LRESULT> CPAVOLINEView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        OnDestroy();
        return std::nullopt;
    case WM_LBUTTONDOWN:
        // With the capture, moves keep arriving while a drag is outside the window; coordinates
        // can then be negative, hence the signed GET_X_LPARAM and GET_Y_LPARAM.
        SetCapture(m_hWnd);
        m_ptLast = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        return 0;
    case WM_MOUSEMOVE:
        if (m_scene.OnPointerMove(m_ptLast, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, (wParam & MK_LBUTTON) != 0,
                                  (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0))
            RenderScene();
        return 0;
    case WM_RBUTTONUP: {
        // The menu opens on the release, as the system's default does; sent
        // here so that it does not depend on that default.
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(m_hWnd, &pt);
        SendMessageW(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(pt.x, pt.y));
        return 0;
    }
    case WM_SIZE:
        if (m_bGL)
            m_scene.OnSize(LOWORD(lParam), HIWORD(lParam));
        return std::nullopt;
    case WM_ERASEBKGND:
        return 1; // every frame covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint validates the window even when RenderScene draws nothing; without it WM_PAINT
        // would be sent again and again.
        BeginPaint(m_hWnd, &ps);
        RenderScene();
        EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kDateTimerId) {
            // Win32 timers repeat, so this one is stopped at its first tick.
            KillTimer(m_hWnd, kDateTimerId);
            m_scene.ShowDate(false);
            RenderScene();
            return 0;
        }
        if (wParam != kTimerId)
            return std::nullopt;
        StartTimer();
        if (m_scene.NeedsFrame())
            RenderScene();
        return 0;
    default:
        return std::nullopt;
    }
}

void CPAVOLINEView::ShowDateAWhile()
{
    m_scene.ShowDate(true);
    // Setting a timer that is still running restarts it, so a second call shows the date for the
    // full time again.
    SetTimer(m_hWnd, kDateTimerId, kDateShownMs, nullptr);
    RenderScene();
}

bool CPAVOLINEView::TakesPointer()
{
    // The high bit of GetKeyState means the key is down; the low bit is only the toggle state.
    const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
    return ViewTakesPointer({down(VK_RBUTTON), down(VK_MBUTTON), down(VK_CONTROL), down(VK_SHIFT)});
}

bool CPAVOLINEView::SetupPixelFormat()
{
    const int format = ChoosePixelFormat(m_hDC, &kPixelFormat);
    if (format == 0) {
        ShowMessageBox(m_hWnd, L"" GL_CHOOSE_FAILED, L"" PRODUCT_NAME, MB_OK);
        return false;
    }
    // A window's pixel format can be set only once, and must be set before wglCreateContext.
    if (!SetPixelFormat(m_hDC, format, &kPixelFormat)) {
        ShowMessageBox(m_hWnd, L"" GL_SET_FAILED, L"" PRODUCT_NAME, MB_OK);
        return false;
    }
    return true;
}

void CPAVOLINEView::OnDestroy()
{
    KillTimer(m_hWnd, kTimerId);
    if (HGLRC context = wglGetCurrentContext()) {
        // Released from the thread before it is deleted, and both before the device context goes.
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
    }
    m_bGL = false;
    ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}

// Re-armed at every tick for the next half second of the wall clock; a
// tick that would draw the picture already on screen draws nothing.
void CPAVOLINEView::StartTimer()
{
    // The same id replaces the running timer, so there is only ever one tick pending.
    SetTimer(m_hWnd, kTimerId, static_cast<UINT>(MillisecondsToNextTick(NanosecondsIntoSecond())), nullptr);
}

void CPAVOLINEView::RenderScene()
{
    if (m_bGL)
        m_scene.RenderScene();
}

void CPAVOLINEView::ReloadColors()
{
    m_scene.ReloadColors();
}

void CPAVOLINEView::ResetCamera()
{
    m_scene.ResetCamera();
    RenderScene();
}

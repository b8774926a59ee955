#include "frame/win32/MainFrame.h"

#include "frame/FrameSettings.h"
#include "frame/win32/FrameResources.h"
#include "platform/ProductName.h"
#include "settings/Settings.h"
#include "settings/win32/SaveFailureBox.h"
#include "view/PointerRules.h"

#include <windowsx.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t kClassName[] = L"" PRODUCT_NAME ".Frame";

} // namespace

bool CMainFrame::Create()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_OWNDC; // the view's device context, for its GL context
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = LoadIconW(wc.hInstance, MAKEINTRESOURCEW(IDR_MAINFRAME));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    if (RegisterClassExW(&wc) == 0)
        return false;

    const StoredFrameRect stored = ReadStoredFrameRect();
    const WindowRect r =
        m_core.Open(stored, CWin32WindowSystem::ScaleAt(stored.x.value_or(0), stored.y.value_or(0)), m_copy.Number());
    const DWORD exStyle = ReadSetting(Setting::NoToolWindow) == 0 ? WS_EX_TOOLWINDOW : WS_EX_CLIENTEDGE;
    return CreateWindowExW(exStyle, kClassName, L"" PRODUCT_NAME, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_THICKFRAME,
                           r.x, r.y, r.width, r.height, nullptr, nullptr, wc.hInstance, this) != nullptr;
}

LRESULT CALLBACK CMainFrame::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* frame = static_cast<CMainFrame*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        frame->m_hWnd = hWnd;
        frame->m_system.Attach(hWnd);
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
    }
    auto* frame = reinterpret_cast<CMainFrame*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    return frame != nullptr ? frame->OnMessage(message, wParam, lParam) : DefWindowProcW(hWnd, message, wParam, lParam);
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (OnPointer(message))
        return 0;
    if (const auto handled = m_view.OnMessage(message, wParam, lParam))
        return *handled;
    if (const auto handled = m_menuPainter.OnMessage(message, wParam, lParam))
        return *handled;
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_NCCALCSIZE:
        // The border and sizing frame the styles ask for take no room: the
        // client area is the whole window, as on Linux.
        return wParam != FALSE ? 0 : DefWindowProcW(m_hWnd, message, wParam, lParam);
    case WM_NCHITTEST: {
        // All of it is the client area; the shape cuts away what is not
        // the window's, and the core decides what a press does.
        const LRESULT hit = DefWindowProcW(m_hWnd, message, wParam, lParam);
        return hit == HTNOWHERE || hit == HTTRANSPARENT || hit == HTERROR ? hit : HTCLIENT;
    }
    case WM_SETCURSOR: {
        if (LOWORD(lParam) != HTCLIENT)
            break;
        const DWORD pos = GetMessagePos();
        m_core.Hover({GET_X_LPARAM(pos), GET_Y_LPARAM(pos)}, CPAVOLINEView::TakesPointer());
        return TRUE;
    }
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {m_core.Scaled(kMinFrameWidth), m_core.Scaled(kMinFrameHeight)};
        return 0;
    }
    case WM_DPICHANGED: {
        // Moved onto a monitor of another scale: the same size there.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        m_core.Rescaled(LOWORD(wParam) / static_cast<double>(USER_DEFAULT_SCREEN_DPI),
                        CWin32WindowSystem::FromRect(*suggested));
        return 0;
    }
    case WM_SYSCOMMAND:
        // The clock is never maximised or minimised (Win+Up, Win+Down).
        if ((wParam & 0xFFF0) == SC_MAXIMIZE || (wParam & 0xFFF0) == SC_MINIMIZE || (wParam & 0xFFF0) == SC_RESTORE)
            return 0;
        break;
    case WM_CONTEXTMENU:
        // The pointer's right-click with Shift held opens the extended menu,
        // and so does the Menu key pressed with Shift held (the menu comes
        // as it is let go, maybe after Shift); Shift+F10 the File pop-up
        // alone.
        OnContextMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam),
                      lParam != -1 ? GetKeyState(VK_SHIFT) < 0 : std::exchange(m_menuKeyWithShift, false));
        return 0;
    case WM_KEYDOWN:
        if (wParam != VK_SHIFT)
            m_menuKeyWithShift =
                MenuOfKey(wParam == VK_APPS  ? MenuKey::Menu
                          : wParam == VK_F10 ? MenuKey::F10
                                             : MenuKey::Other,
                          GetKeyState(VK_SHIFT) < 0,
                          GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) == KeyMenu::Extended;
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == 0 || HIWORD(wParam) == 1)
            m_onCommand(LOWORD(wParam));
        return 0;
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        // The system menu's Move and Size.
        m_core.SystemLoop(message == WM_ENTERSIZEMOVE);
        return 0;
    case WM_SIZING:
        m_core.SystemSizes();
        break;
    case WM_SHOWWINDOW:
        if (wParam != FALSE)
            m_core.Shown();
        break;
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = DefWindowProcW(m_hWnd, message, wParam, lParam);
        if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & (SWP_NOMOVE | SWP_NOSIZE)) !=
            (SWP_NOMOVE | SWP_NOSIZE))
            m_core.Seen(m_system.State());
        return result;
    }
    case WM_TIMER:
        if (m_system.Ticked(wParam))
            return 0;
        break;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (m_core.GetLayer() == Layer::Below && (pos->flags & SWP_NOZORDER) == 0)
            pos->hwndInsertAfter = HWND_BOTTOM;
        if (m_core.KeepsStill())
            pos->flags |= SWP_NOMOVE | SWP_NOSIZE;
        break;
    }
    case WM_QUERYENDSESSION:
        // Stored as the session asks to end, too: a system slow to deliver
        // the end itself may end the program before it does.
        SaveGeometry();
        return TRUE;
    case WM_ENDSESSION:
        // The session ends without destroying the window: store now.
        if (wParam != 0)
            SaveGeometry();
        return 0;
    case WM_DESTROY:
        SaveGeometry();
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

int CMainFrame::OnCreate()
{
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    // The frame the styles ask for is gone from the client area.
    SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_core.Created();
    m_view.OnCreate(m_hWnd);
    HMENU menu = GetSystemMenu(m_hWnd, FALSE);
    RemoveMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    RemoveMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    RemoveMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
    return 0;
}

// What a press in the client area (all the shape leaves of the window)
// does is the core's to decide, as it comes.
bool CMainFrame::OnPointer(UINT message)
{
    const DWORD pos = GetMessagePos();
    const DevicePoint at{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    switch (message) {
    case WM_LBUTTONDOWN:
        if (!m_core.Press(at, CPAVOLINEView::TakesPointer()))
            return false;
        SetCapture(m_hWnd);
        return true;
    case WM_MOUSEMOVE:
        return m_core.Move(at);
    case WM_LBUTTONUP:
        if (!m_core.Release())
            return false;
        ReleaseCapture();
        return true;
    case WM_CAPTURECHANGED:
        m_core.Lost();
        return false;
    default:
        return false;
    }
}

// The File pop-up of menu 128 at the pointer, with the options added
// where asked; from the keyboard, which gives no point, at the clock's
// top-left corner.
void CMainFrame::OnContextMenu(int x, int y, bool extended)
{
    if (x == -1 && y == -1) {
        POINT origin{0, 0};
        ClientToScreen(m_hWnd, &origin);
        x = origin.x;
        y = origin.y;
    }
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME));
    if (menu == nullptr)
        return;
    HMENU popup = GetSubMenu(menu, 0);
    if (extended && m_extendMenu)
        m_extendMenu(popup);
    m_menuPainter.Take(popup);
    m_system.TrackMenu(popup, x, y);
    m_menuPainter.Release();
    DestroyMenu(menu);
}

void CMainFrame::SaveGeometry()
{
    m_core.Seen(m_system.State());
    const std::vector<SettingValue> values = m_core.Values();
    std::string reason;
    if (!values.empty() && !SaveSettings(values, &reason))
        ShowSaveFailure(nullptr, reason);
}

#include "frame/win32/MainFrame.h"

#include "frame/FrameGeometry.h"
#include "frame/FrameHitTest.h"
#include "frame/FrameSettings.h"
#include "frame/FrameStyle.h"
#include "frame/win32/FrameResources.h"
#include "platform/ProductName.h"
#include "platform/win32/SystemFunction.h"
#include "settings/Settings.h"
#include "settings/win32/SaveFailureBox.h"

#include <shellscalingapi.h>
#include <windowsx.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t kClassName[] = L"" PRODUCT_NAME ".Frame";
// The view's timers are 1 and 3.
constexpr UINT_PTR kStoreTimerId = 2;
constexpr UINT_PTR kPlacingTimerId = 4;

CGeometryKeeper::Ms Now()
{
    return static_cast<CGeometryKeeper::Ms>(GetTickCount64());
}

// A monitor's own scale comes with Windows 8.1; before it every monitor
// has the system's.
int DpiOf(HMONITOR monitor)
{
    static const auto getDpiForMonitor =
        SystemFunction<HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*)>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = USER_DEFAULT_SCREEN_DPI;
    UINT y = USER_DEFAULT_SCREEN_DPI;
    if (getDpiForMonitor != nullptr && getDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y) == S_OK)
        return static_cast<int>(x);
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : USER_DEFAULT_SCREEN_DPI;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi;
}

WindowRect FromRect(const RECT& r)
{
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The monitors, the primary one first.
std::vector<ScreenArea> Screens()
{
    std::vector<ScreenArea> screens;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (GetMonitorInfoW(monitor, &info)) {
                auto& list = *reinterpret_cast<std::vector<ScreenArea>*>(data);
                const ScreenArea area{FromRect(info.rcMonitor), FromRect(info.rcWork)};
                if (info.dwFlags & MONITORINFOF_PRIMARY)
                    list.insert(list.begin(), area);
                else
                    list.push_back(area);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&screens));
    return screens;
}

double ScaleOf(HMONITOR monitor)
{
    return static_cast<double>(DpiOf(monitor)) / USER_DEFAULT_SCREEN_DPI;
}

// The user's rectangle as stored, at the scale of the monitor of its place.
WindowRect UsersRect()
{
    const StoredFrameRect stored = ReadStoredFrameRect();
    const RECT at{stored.x.value_or(0), stored.y.value_or(0), stored.x.value_or(0) + 1, stored.y.value_or(0) + 1};
    return UsersFrameRect(stored, ScaleOf(MonitorFromRect(&at, MONITOR_DEFAULTTOPRIMARY)));
}

// Where copy `copy` of the window opens: the user's rectangle fitted to the
// screens, beside the first copy's for a later one.
WindowRect OpeningRect(const WindowRect& users, int copy)
{
    const RECT at{users.x, users.y, users.x + 1, users.y + 1};
    const double scale = ScaleOf(MonitorFromRect(&at, MONITOR_DEFAULTTOPRIMARY));
    const std::vector<ScreenArea> screens = Screens();
    return BesideFrameRect(RestoredFrameRect(users, screens, ScaledLimits(scale)), copy, screens,
                           ScaledLength(kCopyGap, scale));
}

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

    m_users = UsersRect();
    const WindowRect r = OpeningRect(m_users, m_copy.Number());
    const DWORD exStyle = ReadSetting(Setting::NoToolWindow) == 0 ? WS_EX_TOOLWINDOW : WS_EX_CLIENTEDGE;
    return CreateWindowExW(exStyle, kClassName, L"" PRODUCT_NAME, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_THICKFRAME,
                           r.x, r.y, r.width, r.height, nullptr, nullptr, wc.hInstance, this) != nullptr;
}

LRESULT CALLBACK CMainFrame::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* frame = static_cast<CMainFrame*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        frame->m_hWnd = hWnd;
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
    }
    auto* frame = reinterpret_cast<CMainFrame*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    return frame != nullptr ? frame->OnMessage(message, wParam, lParam) : DefWindowProcW(hWnd, message, wParam, lParam);
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (OnPointer(message))
        return 0;
    if (message == WM_SETCURSOR && OnSetCursor(lParam))
        return TRUE;
    if (const auto handled = m_view.OnMessage(message, wParam, lParam))
        return *handled;
    if (const auto handled = m_menuPainter.OnMessage(message, wParam, lParam))
        return *handled;
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case WM_SIZE:
        // Every change of size, the user's or the system's, gets the
        // region of the new size.
        UpdateWindowRegion();
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize = {Scaled(kMinFrameWidth), Scaled(kMinFrameHeight)};
        return 0;
    }
    case WM_DPICHANGED: {
        // Moved onto a monitor of another scale: the same size there.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        m_keeper.Rescaled(Current(), Now());
        return 0;
    }
    case WM_SYSCOMMAND:
        // The clock is never maximised or minimised (Win+Up, Win+Down).
        if ((wParam & 0xFFF0) == SC_MAXIMIZE || (wParam & 0xFFF0) == SC_MINIMIZE || (wParam & 0xFFF0) == SC_RESTORE)
            return 0;
        return DefWindowProcW(m_hWnd, message, wParam, lParam);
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
            m_menuKeyWithShift = wParam == VK_APPS && GetKeyState(VK_SHIFT) < 0;
        return DefWindowProcW(m_hWnd, message, wParam, lParam);
    case WM_COMMAND:
        if (HIWORD(wParam) == 0 || HIWORD(wParam) == 1)
            m_onCommand(LOWORD(wParam));
        return 0;
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
        // The system menu's Move and Size: the user's, stored once over.
        m_bSizeMove = message == WM_ENTERSIZEMOVE;
        m_bSystemSizes = false;
        m_keeper.Hold(m_bSizeMove, Now());
        return 0;
    case WM_SIZING:
        m_bSystemSizes = m_bSizeMove;
        return DefWindowProcW(m_hWnd, message, wParam, lParam);
    case WM_SHOWWINDOW:
        // What the window system does as it shows the window (a busy
        // window manager placing it under Wine) is not the user's.
        if (wParam != FALSE && m_keeper.Opening())
            SetTimer(m_hWnd, kPlacingTimerId, CChosenGeometry::kPlacingMs, nullptr);
        return DefWindowProcW(m_hWnd, message, wParam, lParam);
    case WM_WINDOWPOSCHANGED: {
        const LRESULT result = DefWindowProcW(m_hWnd, message, wParam, lParam);
        if ((reinterpret_cast<const WINDOWPOS*>(lParam)->flags & (SWP_NOMOVE | SWP_NOSIZE)) !=
            (SWP_NOMOVE | SWP_NOSIZE))
            Seen();
        return result;
    }
    case WM_TIMER:
        if (wParam == kStoreTimerId) {
            KillTimer(m_hWnd, kStoreTimerId);
            m_keeper.Due(Now());
            return 0;
        }
        if (wParam == kPlacingTimerId) {
            KillTimer(m_hWnd, kPlacingTimerId);
            if (m_keeper.Opening())
                m_keeper.Settled(Current());
            return 0;
        }
        return DefWindowProcW(m_hWnd, message, wParam, lParam);
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (m_layer == Layer::Below && (pos->flags & SWP_NOZORDER) == 0)
            pos->hwndInsertAfter = HWND_BOTTOM;
        if (m_bLocked && m_bSizeMove)
            pos->flags |= SWP_NOMOVE | SWP_NOSIZE;
        return DefWindowProcW(m_hWnd, message, wParam, lParam);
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
        return DefWindowProcW(m_hWnd, message, wParam, lParam);
    }
}

int CMainFrame::OnCreate()
{
    SetWindowLongW(m_hWnd, GWL_EXSTYLE, GetWindowLongW(m_hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    // Until the options apply the one chosen.
    SetOpacity(DefOf(Setting::Opacity).defaultValue);
    m_view.OnCreate(m_hWnd);
    // Fitted to the screens, the user's rectangle stays the stored one.
    m_keeper = CGeometryKeeper(m_users, m_copy.Number() > 0, true, KeeperPort());
    HMENU menu = GetSystemMenu(m_hWnd, FALSE);
    RemoveMenu(menu, SC_RESTORE, MF_BYCOMMAND);
    RemoveMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    RemoveMenu(menu, SC_MINIMIZE, MF_BYCOMMAND);
    UpdateWindowRegion();
    return 0;
}

int CMainFrame::Scaled(int length) const
{
    return ScaledLength(length, ScaleOf(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST)));
}

// The client area less a margin, with rounded corners, in window
// coordinates: the border and sizing frame are cut away.
void CMainFrame::UpdateWindowRegion()
{
    RECT client{};
    GetClientRect(m_hWnd, &client);
    POINT a{client.left + kRegionInset, client.top + kRegionInset};
    POINT b{client.right - kRegionInset, client.bottom - kRegionInset};
    RECT window{};
    GetWindowRect(m_hWnd, &window);
    ClientToScreen(m_hWnd, &a);
    ClientToScreen(m_hWnd, &b);
    SetWindowRgn(m_hWnd,
                 CreateRoundRectRgn(a.x - window.left, a.y - window.top, b.x - window.left, b.y - window.top,
                                    kCornerEllipse, kCornerEllipse),
                 TRUE);
}

// What a press in the client area (all the region leaves of the window)
// does is decided as it comes.
bool CMainFrame::OnPointer(UINT message)
{
    const DWORD pos = GetMessagePos();
    const DevicePoint at{GET_X_LPARAM(pos), GET_Y_LPARAM(pos)};
    switch (message) {
    case WM_LBUTTONDOWN: {
        // A press the view takes (Ctrl, Shift, another button held) is the
        // view's; a locked window's moves and sizes nothing.
        if (CPAVOLINEView::TakesPointer())
            return false;
        SetCapture(m_hWnd);
        const WindowRect start = Current();
        m_keeper.Pressed(start);
        m_drag.Press(start, at, Scaled(kCornerZone), m_bLocked);
        return true;
    }
    case WM_MOUSEMOVE:
        if (!m_drag.Holds())
            return false;
        m_drag.Move(at, Scaled(kDragThreshold),
                    ScaledLimits(ScaleOf(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST))));
        m_keeper.Hold(m_drag.MovesItself(), Now());
        return true;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        if (!m_drag.Holds())
            return false;
        const bool tap = m_drag.Release();
        if (message == WM_LBUTTONUP)
            ReleaseCapture();
        m_keeper.Hold(false, Now());
        if (tap && message == WM_LBUTTONUP)
            m_view.ShowDateAWhile();
        return true;
    }
    default:
        return false;
    }
}

// The size cursor over the corner that sizes the window.
bool CMainFrame::OnSetCursor(LPARAM lParam)
{
    if (LOWORD(lParam) != HTCLIENT || m_bLocked || CPAVOLINEView::TakesPointer())
        return false;
    const DWORD pos = GetMessagePos();
    if (!m_drag.Holds() ? !PressSizes(Current(), {GET_X_LPARAM(pos), GET_Y_LPARAM(pos)}, Scaled(kCornerZone))
                        : !m_drag.Sizes())
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_SIZENWSE));
    return true;
}

void CMainFrame::Seen()
{
    const bool sizes = m_drag.Holds() ? m_drag.Sizes() : m_bSystemSizes;
    m_keeper.Seen(Current(), IsZoomed(m_hWnd) || IsIconic(m_hWnd) ? WindowState::Maximised : WindowState::Normal,
                  sizes ? Change::UsersSize : Change::Any, Now());
}

CGeometryKeeper::Port CMainFrame::KeeperPort()
{
    const auto save = [this](std::vector<SettingValue> values) {
        std::string reason;
        const bool saved = SaveSettings(values, &reason, Telling::ToCaller);
        m_keeper.Saved(saved, reason, Now());
    };
    // One box, the clock's: the stores tried meanwhile say nothing more.
    const auto tell = [this](const std::string& reason) {
        if (std::exchange(m_bTelling, true))
            return;
        ShowSaveFailure(m_hWnd, reason);
        m_bTelling = false;
    };
    const auto arm = [this](std::optional<CGeometryKeeper::Ms> ms) {
        if (ms)
            SetTimer(m_hWnd, kStoreTimerId, static_cast<UINT>(*ms), nullptr);
        else
            KillTimer(m_hWnd, kStoreTimerId);
    };
    return {save, tell, arm};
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
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, 0, m_hWnd, nullptr);
    m_menuPainter.Release();
    DestroyMenu(menu);
}

void CMainFrame::SetLayer(Layer layer)
{
    m_layer = layer;
    constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(m_hWnd, layer == Layer::OnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kKeep);
    if (layer == Layer::Below)
        SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, kKeep);
}

void CMainFrame::SetOpacity(int alpha)
{
    SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

void CMainFrame::SetLockPlace(bool locked)
{
    m_bLocked = locked;
    m_keeper.Lock(locked);
}

WindowRect CMainFrame::Current() const
{
    RECT r{};
    GetWindowRect(m_hWnd, &r);
    return FromRect(r);
}

void CMainFrame::SaveGeometry()
{
    KillTimer(m_hWnd, kStoreTimerId);
    Seen();
    const std::vector<SettingValue> values = m_keeper.Values();
    std::string reason;
    if (!values.empty() && !SaveSettings(values, &reason))
        ShowSaveFailure(nullptr, reason);
}

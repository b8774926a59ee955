#include "frame/win32/Win32WindowSystem.h"

#include "frame/WindowCore.h"
#include "platform/win32/SystemFunction.h"
#include "settings/win32/SaveFailureBox.h"

#include <shellscalingapi.h>

#include <utility>

namespace {

// The core's timers, by CoreTimer; the view's are 1 and 3.
constexpr UINT_PTR kCoreTimerIds[] = {2, 4, 5};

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

// The monitors, the primary one first.
std::vector<ScreenArea> AllScreens()
{
    std::vector<ScreenArea> screens;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT, LPARAM data) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (GetMonitorInfoW(monitor, &info)) {
                auto& list = *reinterpret_cast<std::vector<ScreenArea>*>(data);
                const ScreenArea area{CWin32WindowSystem::FromRect(info.rcMonitor),
                                      CWin32WindowSystem::FromRect(info.rcWork)};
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

} // namespace

WindowRect CWin32WindowSystem::FromRect(const RECT& r)
{
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

double CWin32WindowSystem::ScaleAt(int x, int y)
{
    const RECT at{x, y, x + 1, y + 1};
    return ScaleOf(MonitorFromRect(&at, MONITOR_DEFAULTTOPRIMARY));
}

bool CWin32WindowSystem::Ticked(UINT_PTR id)
{
    for (std::size_t i = 0; i < std::size(kCoreTimerIds); ++i)
        if (id == kCoreTimerIds[i]) {
            KillTimer(m_hWnd, id);
            m_core->Due(static_cast<CoreTimer>(i));
            return true;
        }
    return false;
}

WindowState CWin32WindowSystem::State() const
{
    return IsZoomed(m_hWnd) || IsIconic(m_hWnd) ? WindowState::Maximised : WindowState::Normal;
}

CWindowPort::Ms CWin32WindowSystem::Now() const
{
    return static_cast<Ms>(GetTickCount64());
}

WindowRect CWin32WindowSystem::Geometry() const
{
    RECT r{};
    GetWindowRect(m_hWnd, &r);
    return FromRect(r);
}

std::vector<ScreenArea> CWin32WindowSystem::Screens() const
{
    return AllScreens();
}

void CWin32WindowSystem::Place(const WindowRect& r)
{
    SetWindowPos(m_hWnd, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CWin32WindowSystem::HandOver(bool /*sizes*/, DevicePoint /*at*/)
{
    // Never to the system's move loop: under Wine it misses a release that
    // comes with the press (a tap), and moves by its own threshold. The
    // window follows the pointer itself.
    return false;
}

bool CWin32WindowSystem::ButtonHeld() const
{
    return GetAsyncKeyState(VK_LBUTTON) < 0;
}

void CWin32WindowSystem::Shape(const std::vector<WindowRect>& rects)
{
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    for (const WindowRect& r : rects) {
        HRGN band = CreateRectRgn(r.x, r.y, r.x + r.width, r.y + r.height);
        CombineRgn(shape, shape, band, RGN_OR);
        DeleteObject(band);
    }
    // From here on the region is the system's.
    SetWindowRgn(m_hWnd, shape, TRUE);
}

void CWin32WindowSystem::Opacity(int alpha)
{
    SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

void CWin32WindowSystem::TrackMenu(HMENU popup, int x, int y)
{
    SetForegroundWindow(m_hWnd);
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, 0, m_hWnd, nullptr);
    // So that the next menu too closes when clicked beside.
    PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

void CWin32WindowSystem::PutInLayer(Layer layer)
{
    constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(m_hWnd, layer == Layer::OnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kKeep);
    if (layer == Layer::Below)
        SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, kKeep);
}

void CWin32WindowSystem::Fixed(bool fixed)
{
    // The system menu offers no Move and Size for a fixed window.
    HMENU menu = GetSystemMenu(m_hWnd, FALSE);
    for (const UINT item : {SC_MOVE, SC_SIZE})
        EnableMenuItem(menu, item, MF_BYCOMMAND | (fixed ? MF_GRAYED : MF_ENABLED));
}

void CWin32WindowSystem::CornerCursor(bool corner)
{
    SetCursor(LoadCursorW(nullptr, corner ? IDC_SIZENWSE : IDC_ARROW));
}

void CWin32WindowSystem::Arm(CoreTimer timer, std::optional<Ms> ms)
{
    const UINT_PTR id = kCoreTimerIds[static_cast<std::size_t>(timer)];
    if (ms)
        SetTimer(m_hWnd, id, static_cast<UINT>(*ms), nullptr);
    else
        KillTimer(m_hWnd, id);
}

void CWin32WindowSystem::Save(std::vector<SettingValue> values)
{
    std::string reason;
    const bool saved = SaveSettings(values, &reason, Telling::ToCaller);
    m_core->Saved(saved, reason);
}

void CWin32WindowSystem::Tell(const std::string& reason)
{
    // One box, the clock's: the stores tried meanwhile say nothing more.
    if (std::exchange(m_bTelling, true))
        return;
    ShowSaveFailure(m_hWnd, reason);
    m_bTelling = false;
}

// A plain Win32 window of the tests' own, for what Wine itself does with
// one where the clock cannot do better:
//   PlainWindow.exe [--tool] [--box] [--bottom]
// shows a captionless window at (100, 100), 400 x 200, captioned
// "PlainWindow 0"; each key it is sent counts in its caption ("PlainWindow
// 1", ...). A right-button press brings it to the front (SetForegroundWindow,
// as a program does before its menu).
//   --tool    a tool window (WS_EX_TOOLWINDOW), off the taskbar, as the clock
//   --box     a message box of its own over it at once, captioned "PlainBox"
//   --bottom  put behind every other window once shown (HWND_BOTTOM); then
//             captioned "PlainWindow bottom"
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

int g_keys = 0;

void ShowCount(HWND window)
{
    SetWindowTextW(window, (L"PlainWindow " + std::to_wstring(g_keys)).c_str());
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        ++g_keys;
        ShowCount(window);
        return 0;
    case WM_RBUTTONDOWN:
        SetForegroundWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool Has(int argc, wchar_t** argv, const wchar_t* option)
{
    for (int i = 1; i < argc; ++i)
        if (std::wcscmp(argv[i], option) == 0)
            return true;
    return false;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"PlainWindow";
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(Has(argc, argv, L"--tool") ? WS_EX_TOOLWINDOW : 0, L"PlainWindow", L"PlainWindow 0",
                                  WS_POPUP, 100, 100, 400, 200, nullptr, nullptr, wc.hInstance, nullptr);
    if (window == nullptr)
        return 1;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    if (Has(argc, argv, L"--bottom")) {
        SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowTextW(window, L"PlainWindow bottom");
    }
    if (Has(argc, argv, L"--box"))
        MessageBoxW(window, L"box", L"PlainBox", MB_OK);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

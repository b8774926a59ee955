// Reads a live window for the Wine tests, as the system's own accessibility
// tools would:
//   DialogProbe.exe CAPTION          prints, in UTF-8, the window's caption,
//                                    then "ID|CLASS|TEXT" for each of its
//                                    controls in creation order
//   DialogProbe.exe --client CAPTION prints its client area on the screen
//                                    as "X Y WIDTH HEIGHT"
// Exit code 1 when no window has that caption within 5 s.
#include "platform/win32/WideText.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const bool client = argc == 3 && std::wstring(argv[1]) == L"--client";
    if (argc != 2 && !client)
        return 2;
    HWND dialog = nullptr;
    for (int i = 0; i < 50 && dialog == nullptr; ++i) {
        dialog = FindWindowW(nullptr, argv[argc - 1]);
        if (dialog == nullptr)
            Sleep(100);
    }
    if (dialog == nullptr)
        return 1;
    if (client) {
        RECT r{};
        GetClientRect(dialog, &r);
        POINT origin{0, 0};
        ClientToScreen(dialog, &origin);
        std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, r.right, r.bottom);
        return 0;
    }
    std::printf("%s\n", Narrow(TextOf(dialog)).c_str());
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[64] = {};
        GetClassNameW(child, className, 64);
        std::printf("%d|%s|%s\n", GetDlgCtrlID(child), Narrow(className).c_str(), Narrow(TextOf(child)).c_str());
    }
    return 0;
}

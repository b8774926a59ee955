// Reads a live window for the Wine tests, as the system's own accessibility
// tools would:
//   DialogProbe.exe CAPTION          prints, in UTF-8, the window's caption,
//                                    then "ID|CLASS|TEXT" for each of its
//                                    controls in creation order
//   DialogProbe.exe --client CAPTION prints its client area on the screen
//                                    as "X Y WIDTH HEIGHT"
//   DialogProbe.exe --window CAPTION the same of its window rectangle
//   DialogProbe.exe --room CAPTION FONT POINTS
//                                    prints "ID|NEEDED|WIDTH" for each
//                                    control with a text: the width its
//                                    text takes in that font (the one its
//                                    template names; with a check box's
//                                    box), and its width
//   DialogProbe.exe --rects CAPTION  prints "ID|X|Y|WIDTH|HEIGHT" for each
//                                    control, on the screen
//   DialogProbe.exe --click CAPTION ID
//                                    presses the window's button ID
//   DialogProbe.exe --exstyle CAPTION prints the window's extended style
//                                    in hexadecimal (topmost: 0x8)
//   DialogProbe.exe --region CAPTION prints the window's size, then each
//                                    rectangle of its region in window
//                                    coordinates, one a line, as
//                                    "X Y WIDTH HEIGHT"
//   DialogProbe.exe --windows CAPTION prints the window rectangle of every
//                                    window so captioned, one a line, as
//                                    "X Y WIDTH HEIGHT"
//   DialogProbe.exe --menu           prints the open pop-up menu's window
//                                    rectangle as "X Y WIDTH HEIGHT"
//   DialogProbe.exe --owners CAPTION prints "CLASS|OWNER'S CLASS" for every
//                                    window so captioned ("-" for none)
//   DialogProbe.exe --box CAPTION    the same of the dialog box (a message
//                                    box too) so captioned
//   DialogProbe.exe --writable KEY 0|1
//                                    lets no one write the values of the key
//                                    HKEY_CURRENT_USER\KEY, or everyone again
// A CAPTION ending in '*' stands for every caption that begins with what
// comes before it (a caption in another language than the probe's).
// Exit code 1 when no window has that caption within 5 s.
#include "platform/win32/WideText.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// "X Y WIDTH HEIGHT" of the window's rectangle on the screen, a line.
void PrintWindowRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
}

HWND FindCaptioned(const std::wstring& caption)
{
    if (!caption.ends_with(L'*'))
        return FindWindowW(nullptr, caption.c_str());
    struct Search {
        std::wstring prefix;
        HWND found = nullptr;
    } search{caption.substr(0, caption.size() - 1)};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (!TextOf(window).starts_with(s->prefix))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Calls `each` for every top-level window captioned `caption`.
void ForEachCaptioned(const std::wstring& caption, void (*each)(HWND))
{
    struct Search {
        const std::wstring& caption;
        void (*each)(HWND);
    } search{caption, each};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            const auto* s = reinterpret_cast<const Search*>(data);
            if (TextOf(window) == s->caption)
                s->each(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
}

// The window `find` finds, once it does within 5 s; nullptr if it never
// does.
template <typename Find>
HWND WithinFiveSeconds(Find find)
{
    for (int i = 0; i < 50; ++i) {
        if (HWND window = find())
            return window;
        Sleep(100);
    }
    return nullptr;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 2 && std::wstring(argv[1]) == L"--menu") {
        HWND menu = WithinFiveSeconds([] {
            HWND shown = FindWindowW(L"#32768", nullptr);
            return shown != nullptr && IsWindowVisible(shown) ? shown : nullptr;
        });
        if (menu == nullptr)
            return 1;
        PrintWindowRect(menu);
        return 0;
    }
    if (argc == 3 && std::wstring(argv[1]) == L"--windows") {
        ForEachCaptioned(argv[2], PrintWindowRect);
        return 0;
    }
    if (argc == 3 && std::wstring(argv[1]) == L"--owners") {
        ForEachCaptioned(argv[2], [](HWND window) {
            const auto className = [](HWND w) {
                wchar_t name[256] = L"-";
                if (w != nullptr)
                    GetClassNameW(w, name, 256);
                return Narrow(name);
            };
            std::printf("%s|%s\n", className(window).c_str(), className(GetWindow(window, GW_OWNER)).c_str());
        });
        return 0;
    }
    if (argc == 3 && std::wstring(argv[1]) == L"--box") {
        HWND box = WithinFiveSeconds([&] { return FindWindowW(L"#32770", argv[2]); });
        if (box == nullptr)
            return 1;
        PrintWindowRect(box);
        return 0;
    }
    if (argc == 4 && std::wstring(argv[1]) == L"--writable") {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, argv[2], 0, WRITE_DAC, &key) != ERROR_SUCCESS)
            return 1;
        // Everyone may read the key; with "1", change it too.
        const DWORD access = std::wstring(argv[3]) == L"1" ? KEY_ALL_ACCESS : KEY_READ;
        SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
        PSID everyone = nullptr;
        AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone);
        alignas(ACL) unsigned char aclBytes[256] = {};
        auto* acl = reinterpret_cast<PACL>(aclBytes);
        SECURITY_DESCRIPTOR descriptor{};
        const bool done = InitializeAcl(acl, sizeof aclBytes, ACL_REVISION) &&
                          AddAccessAllowedAce(acl, ACL_REVISION, access, everyone) &&
                          InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
                          SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) &&
                          RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
        FreeSid(everyone);
        RegCloseKey(key);
        return done ? 0 : 1;
    }
    const std::wstring mode = argc > 2 ? argv[1] : L"";
    if (argc != 2 &&
        !((mode == L"--client" || mode == L"--window" || mode == L"--rects" || mode == L"--exstyle" ||
           mode == L"--region") &&
          argc == 3) &&
        !(mode == L"--room" && argc == 5) && !(mode == L"--click" && argc == 4))
        return 2;
    const wchar_t* caption = argc == 2 ? argv[1] : argv[2];
    HWND dialog = WithinFiveSeconds([&] { return FindCaptioned(caption); });
    if (dialog == nullptr)
        return 1;
    if (mode == L"--click") {
        HWND button = GetDlgItem(dialog, _wtoi(argv[3]));
        if (button == nullptr)
            return 1;
        PostMessageW(button, BM_CLICK, 0, 0);
        return 0;
    }
    if (mode == L"--room") {
        // A font handle belongs to its process: the probe makes its own.
        HDC dc = GetDC(dialog);
        HFONT font = CreateFontW(-MulDiv(_wtoi(argv[4]), GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, FALSE,
                                 FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, argv[3]);
        HGDIOBJ old = SelectObject(dc, font);
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            std::wstring text = TextOf(child);
            std::erase(text, L'&');
            if (text.empty())
                continue;
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            wchar_t className[16] = {};
            GetClassNameW(child, className, 16);
            if (std::wstring(className) == L"Button" &&
                (GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX)
                size.cx += GetSystemMetrics(SM_CXMENUCHECK);
            RECT r{};
            GetWindowRect(child, &r);
            std::printf("%d|%ld|%ld\n", GetDlgCtrlID(child), size.cx, r.right - r.left);
        }
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(dialog, dc);
        return 0;
    }
    if (mode == L"--exstyle") {
        std::printf("%lx\n", static_cast<unsigned long>(GetWindowLongW(dialog, GWL_EXSTYLE)));
        return 0;
    }
    if (mode == L"--region") {
        HRGN actual = CreateRectRgn(0, 0, 0, 0);
        if (GetWindowRgn(dialog, actual) == ERROR)
            return 1;
        RECT window{};
        GetWindowRect(dialog, &window);
        std::printf("%ld %ld\n", window.right - window.left, window.bottom - window.top);
        std::vector<char> data(GetRegionData(actual, 0, nullptr));
        auto* region = reinterpret_cast<RGNDATA*>(data.data());
        if (!data.empty() && GetRegionData(actual, static_cast<DWORD>(data.size()), region) != 0) {
            const auto* rects = reinterpret_cast<const RECT*>(region->Buffer);
            for (DWORD i = 0; i < region->rdh.nCount; ++i)
                std::printf("%ld %ld %ld %ld\n", rects[i].left, rects[i].top, rects[i].right - rects[i].left,
                            rects[i].bottom - rects[i].top);
        }
        DeleteObject(actual);
        return 0;
    }
    if (mode == L"--rects") {
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            RECT r{};
            GetWindowRect(child, &r);
            std::printf("%d|%ld|%ld|%ld|%ld\n", GetDlgCtrlID(child), r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
        return 0;
    }
    if (mode == L"--window") {
        PrintWindowRect(dialog);
        return 0;
    }
    if (mode == L"--client") {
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

#include "platform/win32/DialogLayout.h"

#include "platform/win32/JapaneseFont.h"

#include <algorithm>
#include <string>

namespace {

// The room a control's text needs beside the text itself: a check box's
// box and gap, a push button's edges.
int Extra(HWND dialog, HWND control)
{
    wchar_t className[16] = {};
    GetClassNameW(control, className, 16);
    if (std::wstring(className) != L"Button")
        return 0;
    RECT units{0, 0, 12, 0}; // dialog units
    MapDialogRect(dialog, &units);
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX)
        return GetSystemMetrics(SM_CXMENUCHECK) + units.right / 2;
    return units.right;
}

std::wstring TextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The dialog and its controls in a font that holds all their texts, where
// the template's does not.
void UseFontHoldingTexts(HWND dialog)
{
    std::wstring texts = TextOf(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        texts += TextOf(child);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    HFONT holding = FontForText(font, texts);
    if (holding == font)
        return;
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(holding), FALSE);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(holding), FALSE);
}

} // namespace

void FitAndCenterDialog(HWND dialog)
{
    UseFontHoldingTexts(dialog);
    HDC dc = GetDC(dialog);
    HGDIOBJ oldFont = GetCurrentObject(dc, OBJ_FONT);
    RECT margin{0, 0, 7, 7}; // dialog units, as templates leave
    MapDialogRect(dialog, &margin);
    RECT client{};
    GetClientRect(dialog, &client);
    LONG right = client.right;
    LONG bottom = client.bottom;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        const std::wstring text = TextOf(child);
        if (!text.empty()) {
            // In the control's own font, which the dialog's need not tell.
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
            RECT need{0, 0, 0, 0};
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need, DT_CALCRECT | DT_SINGLELINE);
            const LONG width = std::max(r.right - r.left, need.right + Extra(dialog, child));
            const LONG height = std::max(r.bottom - r.top, need.bottom);
            if (width != r.right - r.left || height != r.bottom - r.top) {
                SetWindowPos(child, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                r.right = r.left + width;
                r.bottom = r.top + height;
            }
        }
        right = std::max(right, r.right + margin.right);
        bottom = std::max(bottom, r.bottom + margin.bottom);
    }
    SelectObject(dc, oldFont);
    ReleaseDC(dialog, dc);

    RECT frame{0, 0, right, bottom};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT over{};
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner == nullptr || !GetWindowRect(owner, &over))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    SetWindowPos(dialog, nullptr, (over.left + over.right - width) / 2, (over.top + over.bottom - height) / 2, width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
}

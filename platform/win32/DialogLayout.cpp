/*
 * Makes a window's font and size suit its texts: a font that lacks glyphs is replaced first, then
 * controls and window grow. FitAndCenterDialog does this directly for a dialog that already
 * exists. MessageBoxW builds its box itself, so ShowMessageBox sets a hook on the thread, and
 * OnBoxActivated does the work as the box is activated. On both paths the font change comes before
 * the measuring, which uses the font each control then has.
 */
#include "platform/win32/DialogLayout.h"

#include "platform/win32/JapaneseFont.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

std::wstring ClassOf(HWND window)
{
    // A longer class name is cut to 15 characters, which cannot make it equal to the short names
    // compared with here.
    wchar_t name[16] = {};
    return GetClassNameW(window, name, 16) != 0 ? name : L"";
}

// The room a control's text needs beside the text itself: a check box's
// box and gap, a push button's edges.
int Extra(HWND dialog, HWND control)
{
    if (ClassOf(control) != L"Button")
        return 0;
    // Dialog units follow the dialog's font: with an average character 8 pixels wide, 12 units
    // become 12 * 8 / 4 = 24 pixels.
    RECT units{0, 0, 12, 0}; // dialog units
    MapDialogRect(dialog, &units);
    // The button type is a number in the low style bits, not a set of flags, so it is masked out
    // and compared whole.
    const LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX)
        return GetSystemMetrics(SM_CXMENUCHECK) + units.right / 2;
    return units.right;
}

std::wstring TextOf(HWND window)
{
    // The extra character is for the terminating null that GetWindowTextW writes; the resize then
    // drops it, along with any overestimate of the length.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The dialog and its controls in a font that holds all their texts, where
// `like` (the template's, a message box's) does not; whether it changed.
bool UseFontHoldingTexts(HWND dialog, HFONT like)
{
    // All the texts are joined so that a single font is chosen for the whole window.
    std::wstring texts = TextOf(dialog);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        texts += TextOf(child);
    HFONT holding = FontForText(like, texts);
    // The same handle back means nothing to do. A null `like` never compares equal, as FontForText
    // puts a stock font in its place.
    if (holding == like)
        return false;
    // WM_SETFONT does not hand over ownership: the font stays with FontForText, and nothing here
    // may delete it.
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(holding), TRUE);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(holding), TRUE);
    return true;
}

} // namespace

void FitAndCenterDialog(HWND dialog)
{
    UseFontHoldingTexts(dialog, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    HDC dc = GetDC(dialog);
    HGDIOBJ oldFont = GetCurrentObject(dc, OBJ_FONT);
    RECT margin{0, 0, 7, 7}; // dialog units, as templates leave
    MapDialogRect(dialog, &margin);
    RECT client{};
    GetClientRect(dialog, &client);
    // Starting from the present client size means the dialog can grow but never shrink.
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
            // DT_CALCRECT only measures: it sets `need` and draws nothing.
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &need, DT_CALCRECT | DT_SINGLELINE);
            // A push button 50 pixels wide whose text takes 48, with 24 for its edges, grows to
            // 72; one already 100 wide stays so.
            const LONG width = std::max(r.right - r.left, need.right + Extra(dialog, child));
            const LONG height = std::max(r.bottom - r.top, need.bottom);
            if (width != r.right - r.left || height != r.bottom - r.top) {
                SetWindowPos(child, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                // The new edges must be in `r` before the dialog's own extent is worked out from
                // it below.
                r.right = r.left + width;
                r.bottom = r.top + height;
            }
        }
        right = std::max(right, r.right + margin.right);
        bottom = std::max(bottom, r.bottom + margin.bottom);
    }
    // The controls' fonts are not this function's, so the DC gets its first font back before
    // release.
    SelectObject(dc, oldFont);
    ReleaseDC(dialog, dc);

    // From here on sizes are of the whole window: the client area plus the borders and caption its
    // styles call for.
    RECT frame{0, 0, right, bottom};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT over{};
    HWND owner = GetWindow(dialog, GW_OWNER);
    // Without an owner the dialog is centred in the primary monitor's work area.
    if (owner == nullptr || !GetWindowRect(owner, &over))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    // With an owner from 100 to 900 and a width of 300, the left edge is (1000 - 300) / 2 = 350,
    // leaving 250 on either side.
    SetWindowPos(dialog, nullptr, (over.left + over.right - width) / 2, (over.top + over.bottom - height) / 2, width,
                 height, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// A hook procedure gets no pointer of the caller's, so the handle is shared through this variable.
// Null means no hook is waiting.
thread_local HHOOK t_boxHook = nullptr;

// The text of a message box, grown to what it needs in its new font; the
// controls below it moved down as much, the box grown to hold them.
void FitMessageBoxText(HWND box, HWND text)
{
    RECT r{};
    GetWindowRect(text, &r);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
    const std::wstring words = TextOf(text);
    HDC dc = GetDC(text);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
    // The width is given so that the text wraps within it; DrawTextW widens the rectangle only for
    // a word that does not fit, hence `wider`.
    RECT need{0, 0, r.right - r.left, 0};
    DrawTextW(dc, words.c_str(), static_cast<int>(words.size()), &need,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    ReleaseDC(text, dc);
    const LONG wider = std::max(0L, need.right - (r.right - r.left));
    const LONG taller = std::max(0L, need.bottom - (r.bottom - r.top));
    if (wider == 0 && taller == 0)
        return;
    SetWindowPos(text, nullptr, 0, 0, r.right - r.left + wider, r.bottom - r.top + taller,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT c{};
        GetWindowRect(child, &c);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&c), 2);
        // `r` still holds the text's old rectangle, so this picks what lay wholly below it, the
        // buttons, and leaves an icon beside it alone. Half the added width keeps a centred row
        // centred.
        if (child != text && c.top >= r.bottom)
            SetWindowPos(child, nullptr, c.left + wider / 2, c.top + taller, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT frame{};
    GetWindowRect(box, &frame);
    // Only the difference is added, so the frame needs no separate reckoning; moving back by half
    // of it keeps the box's centre in place.
    SetWindowPos(box, nullptr, frame.left - wider / 2, frame.top - taller / 2, frame.right - frame.left + wider,
                 frame.bottom - frame.top + taller, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Once, as the box comes up: its laid-out controls in a font that holds
// their texts.
LRESULT CALLBACK OnBoxActivated(int code, WPARAM wParam, LPARAM lParam)
{
    auto* box = reinterpret_cast<HWND>(wParam);
    // The code is tested first, since wParam is the window only for some codes. Other windows
    // activated meanwhile pass through and leave the hook set.
    if (code != HCBT_ACTIVATE || ClassOf(box) != L"#32770")
        return CallNextHookEx(nullptr, code, wParam, lParam);
    // Clearing the handle tells ShowMessageBox that the hook is already gone.
    UnhookWindowsHookEx(std::exchange(t_boxHook, nullptr));
    // Its text: the static control with a text (the icon's has none).
    HWND message = nullptr;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == L"Static" && !TextOf(child).empty())
            message = child;
    const auto font = reinterpret_cast<HFONT>(SendMessageW(message != nullptr ? message : box, WM_GETFONT, 0, 0));
    if (UseFontHoldingTexts(box, font) && message != nullptr)
        FitMessageBoxText(box, message);
    // The result matters: a nonzero one would stop the activation.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type)
{
    t_boxHook = SetWindowsHookExW(WH_CBT, OnBoxActivated, nullptr, GetCurrentThreadId());
    const int result = MessageBoxW(owner, text.c_str(), caption.c_str(), type);
    // Still set when no box was activated, as when MessageBoxW fails; left in place, it would
    // catch a later dialog of this thread.
    if (t_boxHook != nullptr)
        UnhookWindowsHookEx(std::exchange(t_boxHook, nullptr));
    return result;
}

#pragma once
#include <windows.h>

#include <string>

// Readies a dialog made from a template: where the template's font does
// not hold its texts, it and its controls take one that does (see
// platform/win32/JapaneseFont.h); a control whose text needs more
// room than its cell (another font than the template's, a longer text)
// grows to fit it from the same top-left corner, the dialog grows to hold
// its controls, and it is centred over its owner.
void FitAndCenterDialog(HWND dialog);

// MessageBoxW, its texts drawn in a font that holds them where the system's
// message font does not (the box is laid out in that font first: its text
// then grows to fit, and the buttons move down with it).
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

#pragma once
#include <windows.h>

// Readies a dialog made from a template: where the template's font does
// not hold its texts, it and its controls take one that does (see
// platform/win32/JapaneseFont.h); a control whose text needs more
// room than its cell (another font than the template's, a longer text)
// grows to fit it from the same top-left corner, the dialog grows to hold
// its controls, and it is centred over its owner.
void FitAndCenterDialog(HWND dialog);

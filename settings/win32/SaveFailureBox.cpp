/*
 * Puts the text SaveFailureText makes from the reason in a warning box and waits until it is
 * dismissed.
 */
#include "settings/win32/SaveFailureBox.h"

#include "platform/ProductName.h"
#include "platform/win32/WideText.h"
#include "settings/Settings.h"

void ShowSaveFailure(HWND owner, const std::string& reason)
{
    MessageBoxW(owner, Widen(SaveFailureText(reason)).c_str(), L"" PRODUCT_NAME, MB_OK | MB_ICONWARNING);
}

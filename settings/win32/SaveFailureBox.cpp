/*
 * Words a failed save's reason through SaveFailureText and shows it as a warning.
 */
#include "settings/win32/SaveFailureBox.h"

#include "platform/ProductName.h"
#include "platform/win32/DialogLayout.h"
#include "platform/win32/WideText.h"
#include "settings/Settings.h"

void ShowSaveFailure(HWND owner, const std::string& reason)
{
    // Joining L"" makes the narrow literal PRODUCT_NAME wide.
    ShowMessageBox(owner, Widen(SaveFailureText(reason)), L"" PRODUCT_NAME, MB_OK | MB_ICONWARNING);
}

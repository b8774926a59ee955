/*
 * Runs a modal dialog from a template in the program's own resources; its procedure fits and
 * centers it once at the start and ends it with the pressed button's id, which DoModal returns.
 */
#include "app/win32/AboutDlg.h"

#include "app/CommandIds.h"
#include "platform/win32/DialogLayout.h"

namespace {

INT_PTR CALLBACK AboutProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        FitAndCenterDialog(hDlg);
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

} // namespace

INT_PTR CAboutDlg::DoModal(HWND owner)
{
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ABOUTBOX), owner, AboutProc, 0);
}

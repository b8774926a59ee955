#pragma once
#include <windows.h>

// The About box, resource 100: the icon, the version line, the rights line
// and OK (Enter and Escape close it too).
class CAboutDlg {
public:
    INT_PTR DoModal(HWND owner);
};

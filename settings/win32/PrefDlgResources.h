#pragma once
// The preferences dialog's template and controls. Plain macros, for the
// resource compiler too.
#define IDD_PREFDLG 130
#define IDC_CHECK_SHADOW 1000
#define IDC_BUTTON_SEGCOLOR 1001
#define IDC_SWATCH_SEGCOLOR 1002
#define IDC_BUTTON_BOARDCOLOR 1003
#define IDC_SWATCH_BOARDCOLOR 1004
#define IDC_CHECK_TASKBAR 1005

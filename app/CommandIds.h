#pragma once
// Command and resource identifiers, plain macros so that the Windows
// resource compiler reads the same file as the C++ code.

// IDR_MAINFRAME (128): frame/win32/FrameResources.h
#define IDI_SMALL 129 // the 32 x 32 and 16 x 16 icons
#define IDD_ABOUTBOX 100
#define IDS_APP_TITLE 57344
#define IDS_IDLEMESSAGE 57345

// Commands of the File pop-up.
#define ID_APP_ABOUT 57664
#define ID_APP_PREFERENCE 32777
#define ID_APP_EXIT 57665
// The extended menu's options.
#define ID_OPTION_ON_TOP 32800
#define ID_OPTION_BELOW 32801
#define ID_OPTION_HOUR24 32802
#define ID_OPTION_LOCK_PLACE 32803
#define ID_OPTION_START_AT_SIGN_IN 32804
#define ID_OPTION_RESET_VIEW 32805
// The opacity pop-up (no command itself) and its choices.
#define ID_OPTION_OPACITY 32806
#define ID_OPTION_OPACITY_100 32807
#define ID_OPTION_OPACITY_88 32808
#define ID_OPTION_OPACITY_75 32809
#define ID_OPTION_OPACITY_50 32810
#define ID_OPTION_OPACITY_25 32811
#define ID_OPTION_LAYER_NORMAL 32812
// F6 and Shift+F6: the pane commands of a window with a single pane, which
// find no other pane and do nothing.
#define ID_NEXT_PANE 57680
#define ID_PREV_PANE 57681

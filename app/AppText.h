#pragma once
// Every text of the program's own windows, and the About box's layout in
// dialog units (x, y, width, height): one source for both platforms.
// Plain defines, for the Windows resource compiler too. UTF-8.
#include "app/Version.h"
#include "platform/ProductName.h"

#define APP_TITLE PRODUCT_NAME
#define APP_COMPANY "uTorvel"
#define APP_RIGHTS "Copyright (C) 2026 uTorvel"

#define MENU_FILE "ファイル(&F)"
#define MENU_ABOUT "バージョン情報 QUORVANDE(&A)..."
#define MENU_PREFERENCES "環境設定(&,)..."
#define MENU_EXIT "アプリケーションの終了(&X)"

// The extended menu (a right-click with Shift held): these options, a
// separator, then the File pop-up's items.
#define MENU_ON_TOP "常に手前に表示(&T)"
#define MENU_LAYER_NORMAL "通常の重なり順(&N)"
#define MENU_BELOW "常に奥に表示(&B)"
#define MENU_HOUR24 "24 時間表示(&H)"
#define MENU_LOCK_PLACE "位置とサイズを固定(&L)"
#define MENU_START_AT_LOGIN "ログイン時に起動(&S)"     // Linux
#define MENU_START_AT_SIGN_IN "サインイン時に起動(&S)" // Windows
#define MENU_RESET_VIEW "表示を元に戻す(&R)"
#define MENU_OPACITY "不透明度(&O)"

#define ABOUT_CAPTION "バージョン情報 QUORVANDE"
#define ABOUT_SIZE 235, 55
#define ABOUT_ICON_RECT 11, 17, 20, 20
#define ABOUT_VERSION_RECT 40, 10, 119, 8
#define ABOUT_RIGHTS_RECT 40, 25, 119, 8
#define ABOUT_OK_RECT 178, 7, 50, 16

#define TEXT_OK "OK"
// Before ": " and the reason.
#define TEXT_CANNOT_OPEN "ファイルを開けません"

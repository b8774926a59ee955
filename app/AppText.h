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

#define ABOUT_CAPTION "バージョン情報 QUORVANDE"
#define ABOUT_SIZE 235, 55
#define ABOUT_ICON_RECT 11, 17, 20, 20
#define ABOUT_VERSION_RECT 40, 10, 119, 8
#define ABOUT_RIGHTS_RECT 40, 25, 119, 8
#define ABOUT_OK_RECT 178, 7, 50, 16

#define TEXT_OK "OK"
// Before ": " and the reason.
#define TEXT_CANNOT_OPEN "ファイルを開けません"

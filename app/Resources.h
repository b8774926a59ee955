#pragma once
#include "app/CommandIds.h"
#include "app/Version.h"

// The program's texts; the identifiers are in app/CommandIds.h.

inline constexpr const char* kAppTitle = "QUORVANDE";
inline constexpr const char* kCompany = "uTorvel";
inline constexpr const char* kVersionLine = QUORVANDE_VERSION_LINE;
inline constexpr const char* kRightsLine = "Copyright (C) 2026 uTorvel";

struct MenuItem {
    int command; // 0: a separator
    const char* text;
};

inline constexpr const char* kFileMenuTitle = "ファイル(&F)";
inline constexpr MenuItem kFileMenu[] = {
    {ID_APP_ABOUT, "バージョン情報 QUORVANDE(&A)..."},
    {ID_APP_PREFERENCE, "環境設定(&,)..."},
    {0, nullptr},
    {ID_APP_EXIT, "アプリケーションの終了(&X)"},
};

inline constexpr const char* kAboutCaption = "バージョン情報 QUORVANDE";

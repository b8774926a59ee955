#pragma once

// The program's texts and command identifiers.

inline constexpr const char* kAppTitle = "QUORVANDE";
inline constexpr const char* kCompany = "uTorvel";
inline constexpr const char* kVersionLine = "QUORVANDE Version 1.1.0";
inline constexpr const char* kRightsLine = "Copyright (C) 2026 uTorvel";

// Commands of the File pop-up.
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_PREFERENCE = 32777;
inline constexpr int ID_APP_EXIT = 57665;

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

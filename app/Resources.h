#pragma once
#include "app/AppText.h"
#include "app/CommandIds.h"

// The program's texts (from app/AppText.h, which the Windows resources
// take them from too); the identifiers are in app/CommandIds.h.

inline constexpr const char* kAppTitle = APP_TITLE;
inline constexpr const char* kCompany = APP_COMPANY;
inline constexpr const char* kVersionLine = QUORVANDE_VERSION_LINE;
inline constexpr const char* kRightsLine = APP_RIGHTS;

struct MenuItem {
    int command; // 0: a separator
    const char* text;
};

inline constexpr const char* kFileMenuTitle = MENU_FILE;
inline constexpr MenuItem kFileMenu[] = {
    {ID_APP_ABOUT, MENU_ABOUT},
    {ID_APP_PREFERENCE, MENU_PREFERENCES},
    {0, nullptr},
    {ID_APP_EXIT, MENU_EXIT},
};

// The extended menu: the options (app/OptionTable.h), a separator, then
// the File pop-up's items, so that Exit stays last.

inline constexpr const char* kAboutCaption = ABOUT_CAPTION;

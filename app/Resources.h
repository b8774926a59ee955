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

// The extended menu: these options, a separator, then the File pop-up's
// items, so that Exit stays last. A run of choices reads as one choice
// (one of them checked); a switch shows its state with a check mark.
enum class OptionMark { None, Switch, Choice };
struct OptionItem {
    int command; // 0: a separator
    const char* text;
    OptionMark mark;
};
inline constexpr OptionItem kOptionsMenu[] = {
    {ID_OPTION_ON_TOP, MENU_ON_TOP, OptionMark::Choice},
    {ID_OPTION_LAYER_NORMAL, MENU_LAYER_NORMAL, OptionMark::Choice},
    {ID_OPTION_BELOW, MENU_BELOW, OptionMark::Choice},
    {0, nullptr, OptionMark::None},
    {ID_OPTION_HOUR24, MENU_HOUR24, OptionMark::Switch},
    {ID_OPTION_LOCK_PLACE, MENU_LOCK_PLACE, OptionMark::Switch},
    {ID_OPTION_OPACITY, MENU_OPACITY, OptionMark::None}, // the pop-up of kOpacityChoices
#ifdef _WIN32
    {ID_OPTION_START_AT_SIGN_IN, MENU_START_AT_SIGN_IN, OptionMark::Switch},
#else
    {ID_OPTION_START_AT_SIGN_IN, MENU_START_AT_LOGIN, OptionMark::Switch},
#endif
    {ID_OPTION_RESET_VIEW, MENU_RESET_VIEW, OptionMark::None},
};

// The opacity pop-up's choices, one checked (a run of choices): the whole
// window's alpha.
struct OpacityChoice {
    int command;
    int alpha; // of 255
    const char* text;
};
inline constexpr OpacityChoice kOpacityChoices[] = {
    {ID_OPTION_OPACITY_100, 255, "100 %"}, {ID_OPTION_OPACITY_88, 224, "88 %"}, {ID_OPTION_OPACITY_75, 192, "75 %"},
    {ID_OPTION_OPACITY_50, 128, "50 %"},   {ID_OPTION_OPACITY_25, 64, "25 %"},
};

inline constexpr const char* kAboutCaption = ABOUT_CAPTION;

// The extended menu's option items as the Windows program makes them:
// every switch and choice checked as the stored options say, a choice's
// items with the round mark of one choice, the opacity's in a pop-up.
#include "app/win32/OptionsMenu.h"
#include "tests/support/FakeApp.h"
#include "tests/support/StoredOptionMarks.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Must end in the same name the test passes to SetRegistryKey, so the deletes reach the settings
// that were saved.
constexpr wchar_t kCompanyKey[] = L"Software\\uTorvelMenuTest";

struct Item {
    bool checked;
    bool radio;
    bool inPopup;
};

// The items of `menu` and its pop-ups by command.
void Collect(HMENU menu, bool inPopup, std::map<int, Item>& items)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        // MIIM_FTYPE is needed for the round mark and MIIM_STATE for the check; a field whose flag
        // is not asked for stays zero and would read as unmarked.
        info.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_SUBMENU;
        ASSERT_TRUE(GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info));
        // A pop-up's own entry is not recorded, just the items inside it. Items without a command,
        // such as separators, have id 0 and are skipped.
        if (info.hSubMenu != nullptr)
            Collect(info.hSubMenu, true, items);
        else if (info.wID != 0)
            items[static_cast<int>(info.wID)] = {(info.fState & MFS_CHECKED) != 0, (info.fType & MFT_RADIOCHECK) != 0,
                                                 inPopup};
    }
}

TEST(OptionsMenu, SwitchesAndChoicesShowTheStoredOptions)
{
    for (const StoredOptionMarks& row : kStoredOptionMarks) {
        SCOPED_TRACE(row.values.empty() ? "nothing stored" : "all stored");
        // Clears what an earlier row or an aborted run left, so the row with nothing stored really
        // sees the defaults.
        RegDeleteTreeW(HKEY_CURRENT_USER, kCompanyKey);
        SetRegistryKey("uTorvelMenuTest");
        if (!row.values.empty()) {
            ASSERT_TRUE(SaveSettings(row.values, nullptr));
        }
        FakeApp app;
        // This one mark comes from the app object, so it is set from the expected value by hand.
        app.startsAtSignIn = row.checked.at(ID_OPTION_START_AT_SIGN_IN);
        HMENU menu = CreatePopupMenu();
        InsertOptions(menu, app.commands);
        std::map<int, Item> items;
        Collect(menu, false, items);
        DestroyMenu(menu);
        for (const auto& [command, checked] : row.checked) {
            SCOPED_TRACE(command);
            // The assert stops the test before at() would throw on a missing command.
            ASSERT_TRUE(items.contains(command)) << "no item";
            EXPECT_EQ(items.at(command).checked, checked);
        }
        for (const int command : {ID_OPTION_ON_TOP, ID_OPTION_LAYER_NORMAL, ID_OPTION_BELOW, ID_OPTION_OPACITY_50})
            EXPECT_TRUE(items.at(command).radio) << command << ": no round mark";
        for (const int command : {ID_OPTION_HOUR24, ID_OPTION_LOCK_PLACE, ID_OPTION_RESET_VIEW})
            EXPECT_FALSE(items.at(command).radio) << command;
        EXPECT_TRUE(items.at(ID_OPTION_OPACITY_50).inPopup);
        EXPECT_FALSE(items.at(ID_OPTION_LOCK_PLACE).inPopup);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kCompanyKey);
}

} // namespace

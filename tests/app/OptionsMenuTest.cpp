// The extended menu's option items as the Linux program makes them: every
// switch checkable and checked as the stored option says, every choice one
// of an exclusive group with the one in force checked, the opacity's in a
// pop-up of its own.
#include "app/linux/OptionsMenu.h"
#include "tests/support/FakeApp.h"
#include "tests/support/StoredOptionMarks.h"
#include "tests/support/TempSettings.h"

#include <QActionGroup>
#include <QMenu>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// The items of `menu` and its pop-ups by command, as shown once it opens.
std::map<int, QAction*> ItemsOf(QMenu& menu, const std::map<QString, int>& commandOf)
{
    emit menu.aboutToShow();
    std::map<int, QAction*> items;
    for (QAction* action : menu.actions()) {
        if (QMenu* popup = action->menu()) {
            emit popup->aboutToShow();
            for (QAction* inner : popup->actions())
                if (commandOf.contains(inner->text()))
                    items[commandOf.at(inner->text())] = inner;
        } else if (commandOf.contains(action->text())) {
            items[commandOf.at(action->text())] = action;
        }
    }
    return items;
}

TEST(OptionsMenu, SwitchesAndChoicesShowTheStoredOptions)
{
    for (const StoredOptionMarks& row : kStoredOptionMarks) {
        SCOPED_TRACE(row.values.empty() ? "nothing stored" : "all stored");
        TempSettings home;
        if (!row.values.empty()) {
            ASSERT_TRUE(SaveSettings(row.values, nullptr));
        }
        FakeApp app;
        app.startsAtSignIn = row.checked.at(ID_OPTION_START_AT_SIGN_IN);
        std::map<QString, int> commandOf;
        for (const OptionRow& option : OptionRows()) {
            if (option.command != 0 && option.choices.empty())
                commandOf[QString::fromUtf8(option.text)] = option.command;
            for (const OptionChoice& choice : option.choices)
                commandOf[QString::fromUtf8(choice.text)] = choice.command;
        }
        QMenu menu;
        AddOptions(&menu, app.commands);
        const std::map<int, QAction*> items = ItemsOf(menu, commandOf);
        for (const auto& [command, checked] : row.checked) {
            SCOPED_TRACE(command);
            ASSERT_TRUE(items.contains(command)) << "no item";
            EXPECT_TRUE(items.at(command)->isCheckable()) << "shows no check box";
            EXPECT_EQ(items.at(command)->isChecked(), checked);
        }
        // A choice is one of a group that lets one be checked at a time.
        for (const int command : {ID_OPTION_ON_TOP, ID_OPTION_BELOW, ID_OPTION_OPACITY_50}) {
            const QActionGroup* group = items.at(command)->actionGroup();
            ASSERT_NE(group, nullptr) << command;
            EXPECT_TRUE(group->isExclusive());
        }
        EXPECT_NE(items.at(ID_OPTION_OPACITY_50)->parent(), &menu) << "the opacities in the menu itself";
        EXPECT_FALSE(items.at(ID_OPTION_RESET_VIEW)->isCheckable()) << "an action with a check box";
    }
}

} // namespace

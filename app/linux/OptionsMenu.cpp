/*
 * Builds menu items from the option rows and ties each to its command id. The items keep a
 * reference to `commands`, which must outlive the menu, and hold no option state of their own.
 */
#include "app/linux/OptionsMenu.h"

#include "app/AppCommands.h"

#include <QActionGroup>
#include <QMenu>

void AddOptions(QMenu* menu, CAppCommands& commands)
{
    const auto add = [&commands](QMenu* to, int id, const char* text, bool checkable) {
        QAction* action = to->addAction(QString::fromUtf8(text), to, [&commands, id] { commands.OnCommand(id); });
        action->setCheckable(checkable);
        // Tied to the menu that holds the item, so a pop-up refreshes as it opens itself.
        // setChecked does not emit triggered, so no command runs.
        QObject::connect(to, &QMenu::aboutToShow, action, [&commands, action, id] {
            action->setEnabled(commands.OptionAvailable(id));
            action->setChecked(commands.OptionChecked(id));
        });
        return action;
    };
    for (const OptionRow& row : OptionRows()) {
        // Tested before the separator: a choice row with command 0 puts its items straight into
        // `menu`.
        if (row.mark == OptionMark::Choice) {
            // A run of choices shares a group, which the style draws as one
            // choice.
            QMenu* to = row.command != 0 ? menu->addMenu(QString::fromUtf8(row.text)) : menu;
            QActionGroup* run = nullptr; // the menu's
            for (const OptionChoice& choice : row.choices) {
                if (run == nullptr)
                    run = new QActionGroup(to);
                run->addAction(add(to, choice.command, choice.text, true));
            }
        } else if (row.command == 0) {
            menu->addSeparator();
        } else {
            add(menu, row.command, row.text, row.mark == OptionMark::Switch);
        }
    }
}

#include "app/win32/OptionsMenu.h"

#include "app/AppCommands.h"
#include "platform/win32/WideText.h"

void InsertOptions(HMENU menu, const CAppCommands& commands)
{
    const auto insert = [&commands](HMENU to, UINT position, int id, const char* text, bool choice) {
        const UINT state = (commands.OptionChecked(id) ? MF_CHECKED : MF_UNCHECKED) |
                           (commands.OptionAvailable(id) ? MF_ENABLED : MF_GRAYED);
        InsertMenuW(to, position, MF_BYPOSITION | MF_STRING | state, static_cast<UINT_PTR>(id), Widen(text).c_str());
        if (!choice)
            return;
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        info.fType = MFT_STRING | MFT_RADIOCHECK;
        SetMenuItemInfoW(to, position, TRUE, &info);
    };
    UINT at = 0;
    for (const OptionRow& row : OptionRows()) {
        if (row.mark == OptionMark::Choice) {
            // In a pop-up of its own where the row names one, destroyed
            // with the menu it is in.
            HMENU to = row.command != 0 ? CreatePopupMenu() : menu;
            UINT position = row.command != 0 ? 0 : at;
            for (const OptionChoice& c : row.choices)
                insert(to, position++, c.command, c.text, true);
            if (row.command != 0)
                InsertMenuW(menu, at++, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(to),
                            Widen(row.text).c_str());
            else
                at = position;
        } else if (row.command == 0) {
            InsertMenuW(menu, at++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        } else {
            insert(menu, at++, row.command, row.text, false);
        }
    }
    InsertMenuW(menu, at, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

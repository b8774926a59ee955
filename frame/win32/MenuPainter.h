#pragma once
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The clock's pop-up menus, drawn here where the system's menu font holds
// not their texts (Windows in another language, Wine with no Japanese font
// mapped): in an installed font that does, with the marks, the greyed
// state, the highlight and the mnemonic keys of the system's own.
class CMenuPainter {
public:
    // Before `menu` opens: its items, and those of its pop-ups, are drawn
    // here if they need to be.
    void Take(HMENU menu);
    // Once it has closed.
    void Release();
    // The owner window's menu messages (measure, draw, a typed letter);
    // nullopt for any other.
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    struct Item {
        std::wstring text; // with its '&'
        bool choice;       // a round mark rather than a check
    };
    void TakeItems(HMENU menu);
    LRESULT OnMenuChar(wchar_t letter, HMENU menu) const;

    HFONT m_font = nullptr; // while it draws
    std::vector<std::unique_ptr<Item>> m_items;
};

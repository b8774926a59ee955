#pragma once
#include <windows.h>

#include <string_view>

// Fonts for the program's Japanese texts. A system without a Japanese
// interface font for menus and dialogs (Windows in another language with
// fonts of its own, Wine with none mapped) would draw them as boxes: the
// program picks an installed font that holds them instead.

// `like` where it has a glyph of its own for every character of `text`;
// else an installed face that does (the system's Japanese interface faces
// first, then any installed face, Japanese ones first), at like's height
// and weight, made once and kept for the program's life; `like` where no
// face holds it.
HFONT FontForText(HFONT like, std::wstring_view text);

#pragma once
#include <windows.h>

#include <string>
#include <string_view>

// Fonts for the program's Japanese texts. A system without a Japanese
// interface font for menus and dialogs (Windows in another language with
// fonts of its own, Wine with none mapped) would draw them as boxes: the
// program picks an installed font that holds them instead.

// Whether `font` has a glyph of its own for every character of `text`.
bool FontHoldsText(HFONT font, std::wstring_view text);

// An installed face that holds `text`: the system's Japanese interface
// faces first, then any installed face that holds it (Japanese ones
// first); empty where none does.
std::wstring FaceHoldingText(std::wstring_view text);

// `like` where it holds `text`; else the face that does, at like's
// height and weight, made once and kept for the program's life; `like`
// where there is none.
HFONT FontForText(HFONT like, std::wstring_view text);
